#pragma once

#include <memory>

#include <QDialog>

#include "common/KeyMapperValueConverter.h"
#include "core/EventListener.h"
#include "model/ControlMappingId.h"
#include "model/MappingKey.h"

namespace Ui {
class KeyboardMappingDialog;
}

class QFrame;

// Edits the keyboard part of one control's assignment. The key is learned, not
// typed: after Learn the next key combination is offered to the input
// controller, which accepts it or refuses a combination used elsewhere. The
// result leaves as ApplyControlMapping, or after Clear as
// ClearSelectedKeyboardMapping. Everything runs on the GUI thread.
class KeyboardMappingDialog : public QDialog, public EventListener {
    Q_OBJECT
public:
    explicit KeyboardMappingDialog(QWidget* parent);
    ~KeyboardMappingDialog() override;

    void setMapping(MappingKey key, ControlMappingId id);

    Signal* getSubscribedSignals() override;
    void receiveEvent(std::shared_ptr<Event> event) override;

public slots:
    void accept() override;
    void reject() override;
    void startLearn();
    void apply();
    void forget();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createLearnFrames();
    void stopLearning();
    // Apply, OK and Learn; the focus goes to OK, or to Cancel while they are off.
    void enableButtons(bool enabled);
    void showKey(const MappingKey& key);

    std::unique_ptr<Ui::KeyboardMappingDialog> ui;
    bool learning = false;
    MappingKey workingMapping;
    MappingKey committedMapping;
    bool cleared = false;
    bool applied = false;
    // Backspace or Delete cleared the key; the rejection that follows is no refusal.
    bool clearedByKey = false;
    ControlMappingId mappingId;
    KeyMapperValueConverter keyTextConverter;
    QFrame* promptFrame = nullptr;
    QFrame* abortFrame = nullptr;
    QFrame* takenFrame = nullptr;
};
