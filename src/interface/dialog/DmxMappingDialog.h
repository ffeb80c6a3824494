#pragma once

#include <memory>

#include "dialog/HardwareLearnDialog.h"
#include "model/ControlMappingId.h"
#include "model/MappingDmx.h"

namespace Ui {
class DMXMappingDialog;
}

class QFrame;

// Edits the DMX part of one control's assignment: the channel, 1 to 512, typed
// in or learned from a DMX controller. A channel another assignment uses is
// refused, as is one outside the range. The result leaves as
// ApplyControlMapping, or after Clear as ClearSelectedDmxMapping. While the
// dialog is open the decks ignore DMX input.
class DmxMappingDialog : public HardwareLearnDialog {
    Q_OBJECT
public:
    explicit DmxMappingDialog(QWidget* parent);
    ~DmxMappingDialog() override;

    void setMapping(MappingDmx mapping, ControlMappingId id);

signals:
    void callMappingNotAllowed();
    void callMappingAllowed(std::shared_ptr<DmxEvent> event);

public slots:
    void setMappedDmxIndex(int channel, int universe);
    void accept() override;
    void reject() override;
    void startLearn();
    void apply();
    void forget();
    void channelChanged(int value);
    void universeChanged(int value);
    void mappingNotAllowed();
    void mappingAllowed(std::shared_ptr<DmxEvent> event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void checkPress(std::shared_ptr<Event> event) override;

private:
    void createLearnFrames();
    bool checkMapping();
    void setControlsEnabled(bool enabled);
    void stopLearning();
    void hideLearnStrips();
    bool allowed(const MappingDmx& mapping) const;

    std::unique_ptr<Ui::DMXMappingDialog> ui;
    MappingDmx workingMapping;
    MappingDmx committedMapping;
    bool cleared = false;
    bool applied = false;
    ControlMappingId mappingId;
    QFrame* promptFrame = nullptr;
    QFrame* abortFrame = nullptr;
    QFrame* takenFrame = nullptr;
    QFrame* rangeFrame = nullptr;
};
