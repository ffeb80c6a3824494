/*
 * Edits one control's keyboard key by learning it. Learn shows the prompt strips and sets
 * learning. keyPressEvent then posts the pressed combination to the bus, and receiveEvent takes
 * the answer: accepted, refused or cleared. workingMapping holds the shown key, and
 * committedMapping holds the key given by setMapping or last applied. The cleared and applied
 * flags decide what apply posts and whether OK must post before closing. The three strips are
 * created hidden once, in the constructor, and are only shown or hidden after that.
 */
#include "dialog/KeyboardMappingDialog.h"

#include <QFrame>
#include <QKeyEvent>

#include "common/FontAdjust.h"
#include "core/EventBus.h"
#include "dialog/LearnStrip.h"
#include "model/ControlMapping.h"
#include "ui_KeyboardMappingDialog.h"

namespace {

EventBus& bus() { return T_StaticSingleton<EventBus>::Instance(); }

// These are the answers the dialog listens for. It posts KeyMappingKeyPressed itself and does not
// subscribe to it. The count of 3 in getSubscribedSignals must match the length of this array.
Signal dialogSignals[] = {KeyMappingKeyAccepted, KeyMappingKeyRejected, KeyMappingKeyCleared};

typedef GenericPairEvent<int, int> KeyPairEvent;

}  // namespace

KeyboardMappingDialog::KeyboardMappingDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint), ui(new Ui::KeyboardMappingDialog) {
    ui->setupUi(this);
    T_StaticSingleton<FontAdjust>::Instance().adjust(this);
    setFixedSize(size());
    createLearnFrames();
    connect(ui->learnButton, &QPushButton::pressed, this, &KeyboardMappingDialog::startLearn);
    connect(ui->applyButton, &QPushButton::pressed, this, &KeyboardMappingDialog::apply);
    connect(ui->okButton, &QPushButton::pressed, this, &KeyboardMappingDialog::accept);
    connect(ui->cancelButton, &QPushButton::pressed, this, &KeyboardMappingDialog::reject);
    connect(ui->forgetButton, &QPushButton::pressed, this, &KeyboardMappingDialog::forget);
    ui->keyText->setEnabled(false);
    ui->okButton->setFocus(Qt::OtherFocusReason);
}

KeyboardMappingDialog::~KeyboardMappingDialog() = default;

void KeyboardMappingDialog::createLearnFrames() {
    // Centres the 253-pixel strips. On a 400-pixel dialog, left is 74, so a strip spans 74 to 327.
    // Each strip starts where the one above ends (2+20=22, 22+25=47).
    const int left = width() / 2 - 126;
    const int stripWidth = 253;
    promptFrame = makeLearnStrip(this, tr("Please press a key on your Keyboard or"), QRect(left, 2, stripWidth, 20),
                                 5, false);
    abortFrame = makeLearnStrip(this, tr("Press ESC to abort"), QRect(left, 22, stripWidth, 25), 2, false);
    takenFrame = makeLearnStrip(this, tr("Key already taken"), QRect(left, 47, stripWidth, 25), 5, true);
}

Signal* KeyboardMappingDialog::getSubscribedSignals() {
    subscribedSignalsCount = 3;
    return dialogSignals;
}

void KeyboardMappingDialog::showKey(const MappingKey& key) { ui->keyText->setPlainText(keyTextConverter.keyText(key)); }

// Both copies start from the given key, so pressing the control's own key while learning is
// accepted at once in keyPressEvent.
void KeyboardMappingDialog::setMapping(MappingKey key, ControlMappingId id) {
    mappingId = id;
    workingMapping = key;
    committedMapping = key;
    showKey(key);
    takenFrame->hide();
}

void KeyboardMappingDialog::enableButtons(bool enabled) {
    ui->applyButton->setEnabled(enabled);
    ui->okButton->setEnabled(enabled);
    ui->learnButton->setEnabled(enabled);
    (enabled ? ui->okButton : ui->cancelButton)->setFocus(Qt::OtherFocusReason);
}

void KeyboardMappingDialog::startLearn() {
    enableButtons(false);
    learning = true;
    promptFrame->show();
    abortFrame->show();
}

void KeyboardMappingDialog::stopLearning() {
    enableButtons(true);
    learning = false;
    promptFrame->hide();
    abortFrame->hide();
    takenFrame->hide();
}

void KeyboardMappingDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (!learning || event->isAutoRepeat()) return;
    const int key = event->key();
    const int modifiers = static_cast<int>(event->modifiers());
    if (key == committedMapping.getKey() && modifiers == committedMapping.getModifiers()) {
        // The control's own key is taken back without asking.
        bus().postEvent(new KeyPairEvent(KeyMappingKeyAccepted, key, modifiers));
    } else if (!event->text().isEmpty()) {
        // Any other combination with text goes to the bus. The dialog changes only when an
        // accepted, refused or cleared answer comes back through receiveEvent.
        bus().postEvent(new KeyPairEvent(KeyMappingKeyPressed, key, modifiers));
    }
    // A modifier key alone is no combination.
}

void KeyboardMappingDialog::receiveEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    auto pair = std::dynamic_pointer_cast<KeyPairEvent>(event);
    switch (event->getSignal()) {
    case KeyMappingKeyAccepted:
        // An acceptance that arrives outside learning, or that carries no key pair, is dropped.
        if (!learning || !pair) return;
        workingMapping = MappingKey(pair->getFirst(), pair->getSecond());
        showKey(workingMapping);
        cleared = applied = false;
        clearedByKey = false;
        stopLearning();
        break;
    case KeyMappingKeyCleared:
        // The empty box means no key: that is what OK then applies.
        ui->keyText->clear();
        workingMapping.clear();
        applied = false;
        clearedByKey = true;
        stopLearning();
        break;
    case KeyMappingKeyRejected:
        // Ignores exactly one refusal after a clear, then shows refusals again. A refusal leaves
        // learning on, so another key can be tried.
        if (clearedByKey) {
            clearedByKey = false;
            return;
        }
        takenFrame->show();
        break;
    default:
        break;
    }
}

void KeyboardMappingDialog::apply() {
    if (cleared)
        bus().postSignal(ClearSelectedKeyboardMapping);
    else
        bus().postEvent(new GenericPairEvent<ControlMappingId, ControlMapping>(ApplyControlMapping, mappingId,
                                                                               ControlMapping(workingMapping)));
    // From now on the applied key counts as the control's own in keyPressEvent. The applied flag
    // stops OK from posting it a second time.
    committedMapping = workingMapping;
    applied = true;
}

void KeyboardMappingDialog::accept() {
    if (!applied) apply();
    // While the abort strip shows, learning is still on, so the dialog stays open.
    if (!abortFrame->isHidden()) return;
    QDialog::done(Accepted);
}

void KeyboardMappingDialog::reject() {
    // Escape and Cancel first end a learn in progress; only a second press closes the dialog.
    if (learning) {
        stopLearning();
        return;
    }
    QDialog::done(Rejected);
}

void KeyboardMappingDialog::forget() {
    // Only marks the clear. Nothing is posted until Apply or OK calls apply, which then sends
    // ClearSelectedKeyboardMapping.
    cleared = true;
    ui->keyText->clear();
    applied = false;
    abortFrame->hide();
    promptFrame->hide();
    takenFrame->hide();
}
