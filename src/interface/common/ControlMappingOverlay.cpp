/*
 * Paints the cover of a mappable control and tracks control-mapping learning for it.
 * setControlMappingMode, called from outside, decides which of the key, MIDI and DMX labels show
 * and, through paintedKind, which colour tints the control. Left clicks and the context menu make
 * the overlay the learning target, by the selected signal or by a press sent to itself. They also
 * post mode changes and clear requests on the event bus, and a learn dialog runs modally between
 * two mode posts. The blink timer and setSelected share the labels' texts and fonts: the timer
 * marks the current learning mode's label until deselection or mode NONE stops it.
 */
#include "common/ControlMappingOverlay.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>

#include "common/GuiThreadListener.h"
#include "common/ModalDialogs.h"
#include "core/EventBus.h"
#include "dialog/DmxMappingDialog.h"
#include "dialog/KeyboardMappingDialog.h"
#include "dialog/MidiMappingDialog.h"
#include "model/ControlMapping.h"
#include "model/ControlMappingId.h"
#include "model/Message.h"
#include "ui_ControlMappingOverlay.h"

namespace {

EventBus& bus() { return T_StaticSingleton<EventBus>::Instance(); }

const int kBlinkIntervalMs = 500;
const int kFramePen = 4;
// Half of full opacity, so the control stays visible under the tint.
const int kTintAlpha = 128;

QColor colourOf(int red, int green, int blue, int alpha) { return QColor(red, green, blue, alpha); }
const QColor kKeyboardColour = colourOf(255, 153, 0, 255);
const QColor kMidiColour = colourOf(0, 85, 255, 255);
const QColor kDmxColour = colourOf(0, 255, 0, 255);

void postMode(ControlMappingMode mode) {
    bus().postEvent(new GenericEvent<ControlMappingMode>(SetControlMappingMode, mode));
}

bool isDialogMode(ControlMappingMode mode) {
    return mode == CONTROL_MAPPING_MODE_KEYBOARD_DIALOG || mode == CONTROL_MAPPING_MODE_MIDI_DIALOG ||
           mode == CONTROL_MAPPING_MODE_DMX_DIALOG;
}

// A label holding nothing a user could read: hidden when the overlay is unmarked.
bool blankText(const QString& text) { return text.isEmpty() || text.startsWith(' '); }

}  // namespace

ControlMappingOverlay::ControlMappingOverlay(ControlMappableComponent component, QWidget* control)
    : QWidget(control), component(component), ui(new Ui::controlMappingOverlay) {
    // Registration runs only for the first overlay built; later calls return at once.
    registerControlMappingMetaTypes();
    ui->setupUi(this);
    if (control) setFixedSize(control->size());
    // Mode NONE, with no kept modes, hides all three labels.
    setControlMappingMode(CONTROL_MAPPING_MODE_NONE);
    // Shown explicitly, since a child added to an already visible control otherwise stays hidden.
    show();
}

ControlMappingOverlay::~ControlMappingOverlay() { stopBlinker(); }

QLabel* ControlMappingOverlay::keyLabel() const { return ui->mappedKey; }
QLabel* ControlMappingOverlay::midiLabel() const { return ui->mappedMidi; }
QLabel* ControlMappingOverlay::dmxLabel() const { return ui->mappedDmx; }

ControlMappingIdGroup ControlMappingOverlay::getControlMappingIdGroup() const {
    return ControlMappingIdGroup(component);
}

QFont ControlMappingOverlay::fitLabelFont(QFont font, const QString& text) {
    // Six or more characters get 8 points and fewer get 9: "Ctrl+A" is set at 8, "F5" at 9.
    font.setPointSize(text.size() >= 6 ? 8 : 9);
    return font;
}

void ControlMappingOverlay::fitLabel(QLabel* label) { label->setFont(fitLabelFont(label->font(), label->text())); }

void ControlMappingOverlay::setControlMappingMode(ControlMappingMode mode) {
    // A dialog mode never counts as the previous mode, so going from one dialog mode straight to
    // another keeps no learning look.
    ControlMappingMode previous = isDialogMode(mappingMode) ? CONTROL_MAPPING_MODE_NONE : mappingMode;
    mappingMode = mode;
    dialogMode = isDialogMode(mode);
    // A dialog opened from another overlay keeps the learning mode's look here.
    keptKeyboardMode = dialogMode && previous == CONTROL_MAPPING_MODE_KEYBOARD;
    keptMidiMode = dialogMode && previous == CONTROL_MAPPING_MODE_MIDI;
    keptDmxMode = dialogMode && previous == CONTROL_MAPPING_MODE_DMX;
    // Example: during MIDI learning a MIDI_DIALOG opened on another overlay finds MIDI as the
    // previous mode, so keptMidiMode is set and the MIDI label stays shown.
    keyLabel()->setVisible(mode == CONTROL_MAPPING_MODE_KEYBOARD || keptKeyboardMode);
    midiLabel()->setVisible(mode == CONTROL_MAPPING_MODE_MIDI || keptMidiMode);
    dmxLabel()->setVisible(mode == CONTROL_MAPPING_MODE_DMX || keptDmxMode);
    fitLabel(keyLabel());
    fitLabel(midiLabel());
    fitLabel(dmxLabel());
    // Leaving learning ends any blink; the timer is not started again here.
    if (mode == CONTROL_MAPPING_MODE_NONE) stopBlinker();
    update();
}

ControlMappingOverlay::Kind ControlMappingOverlay::paintedKind() const {
    // During a dialog the selected overlay paints the dialog's kind, and any other overlay paints
    // the learning mode it kept, or nothing.
    switch (mappingMode) {
    case CONTROL_MAPPING_MODE_KEYBOARD:
        return Kind::Keyboard;
    case CONTROL_MAPPING_MODE_MIDI:
        return Kind::Midi;
    case CONTROL_MAPPING_MODE_DMX:
        return Kind::Dmx;
    case CONTROL_MAPPING_MODE_KEYBOARD_DIALOG:
        if (isSelected || keptKeyboardMode) return Kind::Keyboard;
        if (keptMidiMode) return Kind::Midi;
        return keptDmxMode ? Kind::Dmx : Kind::None;
    case CONTROL_MAPPING_MODE_MIDI_DIALOG:
        if (isSelected || keptMidiMode) return Kind::Midi;
        // Reached by an overlay that kept the keyboard mode while another overlay's MIDI dialog is
        // open.
        if (keptKeyboardMode) return Kind::Keyboard;
        return keptDmxMode ? Kind::Dmx : Kind::None;
    case CONTROL_MAPPING_MODE_DMX_DIALOG:
        if (isSelected || keptDmxMode) return Kind::Dmx;
        if (keptKeyboardMode) return Kind::Keyboard;
        return keptMidiMode ? Kind::Midi : Kind::None;
    default:
        return Kind::None;
    }
}

void ControlMappingOverlay::paintEvent(QPaintEvent*) {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // Lets a style sheet set on the overlay paint its background, which a plain QWidget subclass
    // otherwise skips.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    // The overlay follows the covered control's size.
    if (parentWidget() && size() != parentWidget()->size()) setFixedSize(parentWidget()->size());

    QColor colour;
    switch (paintedKind()) {
    case Kind::Keyboard:
        colour = kKeyboardColour;
        break;
    case Kind::Midi:
        colour = kMidiColour;
        break;
    case Kind::Dmx:
        colour = kDmxColour;
        break;
    case Kind::None:
        // With no learning look, only the styled background is drawn.
        return;
    }
    QRect area(0, 0, width(), height());
    QColor tint = colour;
    tint.setAlpha(kTintAlpha);
    // The whole area gets the half-transparent tint; the selected overlay adds a 4-pixel frame in
    // the solid colour.
    painter.fillRect(area, tint);
    if (isSelected) {
        painter.setPen(QPen(colour, kFramePen));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area);
    }
}

void ControlMappingOverlay::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Selection and the signal happen in every mode, including NONE; the blinker starts only
        // while learning.
        setSelected(true);
        emit selected(component, mappingMode);
        startBlinker();
    } else if (event->button() == Qt::RightButton) {
        openContextMenu(event);
    }
    // Outside learning the press belongs to the covered control.
    if (mappingMode == CONTROL_MAPPING_MODE_NONE)
        QWidget::mousePressEvent(event);
    else
        event->accept();
}

void ControlMappingOverlay::openContextMenu(QMouseEvent* event) {
    QMenu menu;
    QAction* keyboard = menu.addAction(tr("Keyboard mapping..."));
    QAction* midi = menu.addAction(tr("MIDI mapping..."));
    QAction* dmx = menu.addAction(tr("DMX mapping..."));
    QAction* clear = menu.addAction(tr("Clear mapping"));
    // The menu is shown at the overlay's centre, not at the press point; a null answer changes
    // nothing.
    QAction* chosen = ModalDialogs::execMenu(&menu, mapToGlobal(QPoint(width() / 2, height() / 2)));
    if (!chosen) return;
    if (chosen == keyboard) {
        runLearnDialog(keyboardDialog, CONTROL_MAPPING_MODE_KEYBOARD_DIALOG, keyMapping, MAPPING_TYPE_KEY, keyLabel(),
                       event);
    } else if (chosen == midi) {
        runLearnDialog(midiDialog, CONTROL_MAPPING_MODE_MIDI_DIALOG, midiMapping, MAPPING_TYPE_MIDI, midiLabel(),
                       event);
    } else if (chosen == dmx) {
        runLearnDialog(dmxDialog, CONTROL_MAPPING_MODE_DMX_DIALOG, dmxMapping, MAPPING_TYPE_DMX, dmxLabel(), event);
    } else if (chosen == clear) {
        // Selected first, so the controller clears this control.
        setSelected(true);
        notifySelection(event);
        bus().postSignal(ClearSelectedControlMappings);
        startBlinker();
    }
}

template <class Dialog, class Mapping>
void ControlMappingOverlay::runLearnDialog(std::shared_ptr<Dialog>& holder, ControlMappingMode dialogModeValue,
                                           const Mapping& mapping, MappingType type, QLabel* label,
                                           QMouseEvent* event) {
    // Posted back after the dialog, so learning resumes in the mode it was in.
    ControlMappingMode remembered = mappingMode;
    // A child of the window, not of this overlay: style sheets reach every
    // descendant of the widget that holds them, and the deck's sheets above
    // the overlay would outrank the dialogs' own look.
    holder = makeGuiShared<Dialog>(window());
    // The dialog listens on the bus only for its own lifetime; it is removed and released once the
    // exec call returns.
    bus().addListener(holder);
    // Set here first: when the change comes back this overlay finds a dialog
    // mode as its previous one and keeps no learning mode's look.
    mappingMode = dialogModeValue;
    postMode(dialogModeValue);
    // Makes this control the target before the dialog receives the current mapping.
    notifySelection(event);
    holder->setMapping(mapping, ControlMappingId(getControlMappingIdGroup(), type));
    // An unmapped label stays hidden during the dialog.
    label->setVisible(mapping.mapped());
    ModalDialogs::exec(holder.get());
    bus().removeListener(holder);
    holder.reset();
    postMode(remembered);
    // Afterwards the overlay is selected and announced again, as after a left click.
    setSelected(true);
    notifySelection(event);
    startBlinker();
}

void ControlMappingOverlay::notifySelection(QMouseEvent* event) {
    if (component == CMC_CELL || component == CMC_DECK_A_TABS || component == CMC_DECK_B_TABS) {
        // These pick their target in their own press handling.
        QMouseEvent press(event->type(), event->position(), event->globalPosition(), Qt::LeftButton, event->buttons(),
                          event->modifiers());
        QApplication::sendEvent(this, &press);
    } else {
        emit selected(component, mappingMode);
    }
}

void ControlMappingOverlay::setSelected(bool on) {
    // Only a real change hides the feedback message and repaints; deselecting also stops the
    // blink.
    if (on != isSelected) {
        bus().postEvent(new GenericEvent<FeedbackMessage>(ShowFeedbackMessage, FEEDBACK_MESSAGE_HIDE));
        isSelected = on;
        if (!on) stopBlinker();
        update();
    }
    // On any deselection, even a repeated one, underlines are removed and labels without readable
    // text are hidden.
    if (!on) {
        for (QLabel* label : {keyLabel(), midiLabel(), dmxLabel()}) {
            QFont font = label->font();
            font.setUnderline(false);
            label->setFont(font);
            label->update();
        }
        // The blink's two-space placeholder counts as blank, so a label left mid-blink is hidden
        // as well.
        for (QLabel* label : {keyLabel(), midiLabel(), dmxLabel()})
            if (blankText(label->text())) label->hide();
    }
}

void ControlMappingOverlay::startBlinker() {
    // There is no blinking outside learning, and at most one timer at a time.
    if (mappingMode == CONTROL_MAPPING_MODE_NONE || blinkTimer) return;
    blinkTimer = new QTimer(this);
    connect(blinkTimer, &QTimer::timeout, this, &ControlMappingOverlay::switchBlinker);
    blinkTimer->setInterval(kBlinkIntervalMs);
    blinkTimer->start();
}

void ControlMappingOverlay::stopBlinker() {
    if (!blinkTimer) return;
    blinkTimer->stop();
    // Deleted and nulled so isBlinking turns false and a later startBlinker builds a fresh timer.
    delete blinkTimer;
    blinkTimer = nullptr;
}

void ControlMappingOverlay::switchBlinker() {
    QLabel* label = nullptr;
    bool mapped = false;
    // Dialog modes and NONE blink nothing.
    switch (mappingMode) {
    case CONTROL_MAPPING_MODE_KEYBOARD:
        label = keyLabel();
        mapped = keyMapping.mapped();
        break;
    case CONTROL_MAPPING_MODE_MIDI:
        label = midiLabel();
        mapped = midiMapping.mapped();
        break;
    case CONTROL_MAPPING_MODE_DMX:
        label = dmxLabel();
        mapped = dmxMapping.mapped();
        break;
    default:
        return;
    }
    // The font is refitted on each tick, since the text may have changed since the last one.
    QFont font = fitLabelFont(label->font(), label->text());
    if (mapped) {
        // A mapped label keeps its text and flips its underline on each 500 ms tick, one full
        // blink per second.
        font.setUnderline(!font.underline());
        label->setFont(font);
        return;
    }
    // An underlined gap blinks where the assignment will show.
    font.setUnderline(true);
    label->setFont(font);
    // An unmapped label alternates between two underlined spaces and an empty text on each tick.
    blinkPhase = !blinkPhase;
    label->show();
    label->setText(blinkPhase ? "  " : "");
}

void ControlMappingOverlay::setKeyMapping(const MappingKey& key) {
    QString text = converter.keyText(key);
    keyMapping = key;
    keyLabel()->setText(text);
    // Shown in keyboard learning, in a keyboard dialog only for a mapped key on the selected
    // overlay, or while the keyboard look is kept.
    keyLabel()->setVisible(mappingMode == CONTROL_MAPPING_MODE_KEYBOARD ||
                           (mappingMode == CONTROL_MAPPING_MODE_KEYBOARD_DIALOG && key.mapped() && isSelected) ||
                           keptKeyboardMode);
}

void ControlMappingOverlay::setMidiMapping(const MappingMidi& midi) {
    QString text = converter.midiText(midi);
    midiLabel()->setText(text);
    // Same rule as for keys, applied to the MIDI modes; the label is then refitted to its new
    // text.
    midiLabel()->setVisible(mappingMode == CONTROL_MAPPING_MODE_MIDI ||
                            (mappingMode == CONTROL_MAPPING_MODE_MIDI_DIALOG && midi.mapped() && isSelected) ||
                            keptMidiMode);
    fitLabel(midiLabel());
    midiMapping = midi;
    update();
}

void ControlMappingOverlay::setDmxMapping(const MappingDmx& dmx) {
    QString text = converter.dmxText(dmx);
    dmxLabel()->setText(text);
    dmxLabel()->setVisible(mappingMode == CONTROL_MAPPING_MODE_DMX ||
                           (mappingMode == CONTROL_MAPPING_MODE_DMX_DIALOG && dmx.mapped() && isSelected) ||
                           keptDmxMode);
    dmxMapping = dmx;
    update();
}

// Empties and hides a label; the mapping itself is cleared by the caller.
void ControlMappingOverlay::clearLabel(QLabel* label) {
    label->setText(QString());
    label->hide();
    update();
}

void ControlMappingOverlay::clearKeyMapping() {
    keyMapping.clear();
    clearLabel(keyLabel());
}

void ControlMappingOverlay::clearMidiMapping() {
    midiMapping.clear();
    clearLabel(midiLabel());
}

void ControlMappingOverlay::clearDmxMapping() {
    dmxMapping.clear();
    clearLabel(dmxLabel());
}

void ControlMappingOverlay::showMapping(const ControlMapping& mapping) {
    // Each part is set or cleared on its own, so a part missing from the new mapping also leaves
    // the display.
    if (mapping.getMappingKey().mapped())
        setKeyMapping(mapping.getMappingKey());
    else
        clearKeyMapping();
    if (mapping.getMappingMidi().mapped())
        setMidiMapping(mapping.getMappingMidi());
    else
        clearMidiMapping();
    if (mapping.getMappingDmx().mapped())
        setDmxMapping(mapping.getMappingDmx());
    else
        clearDmxMapping();
}

void ControlMappingOverlay::refreshLabels() {
    // A label stays only for a mapped input, and only in its own learning mode or if it was
    // already shown during a dialog; the others are hidden.
    keyLabel()->setVisible(keyMapping.mapped() && (mappingMode == CONTROL_MAPPING_MODE_KEYBOARD ||
                                                   (keyLabel()->isVisibleTo(this) && dialogMode)));
    midiLabel()->setVisible(midiMapping.mapped() && (mappingMode == CONTROL_MAPPING_MODE_MIDI ||
                                                     (midiLabel()->isVisibleTo(this) && dialogMode)));
    dmxLabel()->setVisible(dmxMapping.mapped() && (mappingMode == CONTROL_MAPPING_MODE_DMX ||
                                                   (dmxLabel()->isVisibleTo(this) && dialogMode)));
    // Sizes are refitted and underlines dropped, ending any blink marking left on a label.
    for (QLabel* label : {keyLabel(), midiLabel(), dmxLabel()}) {
        QFont font = fitLabelFont(label->font(), label->text());
        font.setUnderline(false);
        label->setFont(font);
        label->update();
    }
    update();
}

void ControlMappingOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Moves the key label to the bottom-left corner and the DMX label to the top-right; the MIDI
    // label keeps the place the form gives it.
    keyLabel()->move(0, height() - keyLabel()->height());
    dmxLabel()->move(width() - dmxLabel()->width(), 0);
}

void ControlMappingOverlay::focusOutEvent(QFocusEvent* event) {
    QString text = keyLabel()->text();
    if (text.isEmpty() || text == " ") keyLabel()->hide();
    QWidget::focusOutEvent(event);
}
