#pragma once

#include <atomic>
#include <memory>

#include <QDialog>

#include "common/ControlMappingMetaTypes.h"
#include "core/EventListener.h"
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
class DmxMappingDialog : public QDialog, public EventListener {
    Q_OBJECT
public:
    explicit DmxMappingDialog(QWidget* parent);
    ~DmxMappingDialog() override;

    void setMapping(MappingDmx mapping, ControlMappingId id);

    Signal* getSubscribedSignals() override;
    // Runs on the hardware-events thread: only hands the press to the GUI thread.
    void receiveEvent(std::shared_ptr<Event> event) override;

signals:
    void callMappingNotAllowed();
    void callMappingAllowed(std::shared_ptr<DmxEvent> event);
    void callCheckPress(std::shared_ptr<DmxEvent> event);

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
    // The availability test of a learned press, on the GUI thread where the model is used.
    void checkPress(std::shared_ptr<DmxEvent> event);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createLearnFrames();
    bool checkMapping();
    void setControlsEnabled(bool enabled);
    void stopLearning();
    void hideLearnStrips();
    bool allowed(const MappingDmx& mapping) const;
    void postLearnMode(bool on);

    std::unique_ptr<Ui::DMXMappingDialog> ui;
    std::atomic<bool> learning{false};
    MappingDmx workingMapping;
    MappingDmx committedMapping;
    bool cleared = false;
    bool applied = false;
    ControlMappingId mappingId;
    QFrame* promptFrame = nullptr;
    QFrame* abortFrame = nullptr;
    QFrame* takenFrame = nullptr;
    QFrame* rangeFrame = nullptr;
    bool learnModeOn = false;
};
