/*
 * Turns clicks on three buttons, and control-key shortcuts from the event bus, into calls on
 * whichever list was set as the action listener. The bus listener made in the constructor hands
 * language changes and key presses to receiveEvent. receiveEvent either retranslates the buttons
 * or picks an action by key. Each button also has this widget as its event filter, which feeds its
 * hover text to HoverHelp; the destructor removes those filters again.
 */
#include "visuallistwidget/VisualActionsWidget.h"


#include "common/HoverHelp.h"
#include "ui_VisualActionsWidget.h"
#include "visuallistwidget/VisualActionListener.h"
#include "visuallistwidget/VisualActionsWidgetEventListener.h"
#include "preview/StyledBackground.h"

VisualActionsWidget::VisualActionsWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::VisualActions), listener(std::make_shared<VisualActionsWidgetEventListener>(this)) {
    ui->setupUi(this);
    connect(ui->pmAddAtCursorPositionButton, &QPushButton::clicked, this,
            &VisualActionsWidget::addAtTheCursorPositionClicked);
    connect(ui->pmAddAfterSelectedCueButton, &QPushButton::clicked, this, &VisualActionsWidget::addAfterSelectedClicked);
    connect(ui->pmAddAtFirstAvailableLayerButton, &QPushButton::clicked, this,
            &VisualActionsWidget::addAtFirstAvailableLayerClicked);
    // Hover help reaches eventFilter only because each button is watched from here.
    for (QWidget* button :
         {ui->pmAddAtCursorPositionButton, ui->pmAddAfterSelectedCueButton, ui->pmAddAtFirstAvailableLayerButton})
        button->installEventFilter(this);
}

VisualActionsWidget::~VisualActionsWidget() {
    for (QWidget* button :
         {ui->pmAddAtCursorPositionButton, ui->pmAddAfterSelectedCueButton, ui->pmAddAtFirstAvailableLayerButton})
        button->removeEventFilter(this);
}

// Until setVisualActionListener gives a list, clicks and shortcuts do nothing.
void VisualActionsWidget::addAfterSelectedClicked() {
    if (list) list->addAfterSelected();
}

void VisualActionsWidget::addAtTheCursorPositionClicked() {
    if (list) list->addAtCursorPosition();
}

void VisualActionsWidget::addAtFirstAvailableLayerClicked() {
    if (list) list->addAtFirstAvailableLayer();
}

void VisualActionsWidget::receiveEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    if (event->getSignal() == LanguageChanged) {
        ui->retranslateUi(this);
        return;
    }
    // The pair holds the key code first and the modifiers second. Any other signal, or a payload
    // of another type, leaves key null.
    auto key = event->getSignal() == KeyControlPressed ? std::dynamic_pointer_cast<GenericPairEvent<int, int>>(event)
                                                       : nullptr;
    // The control key alone, no other modifier.
    if (!key || key->getSecond() != static_cast<int>(Qt::ControlModifier)) return;
    // For example, control with A runs the after-selected action, as its button does. Control with
    // shift and A is ignored, because the modifiers must equal control alone.
    switch (key->getFirst()) {
    case Qt::Key_A:
        addAfterSelectedClicked();
        break;
    case Qt::Key_P:
        addAtTheCursorPositionClicked();
        break;
    case Qt::Key_F:
        addAtFirstAvailableLayerClicked();
        break;
    default:
        break;
    }
}

// Any other object gets a null string, so eventFilter shows no help for it.
QString VisualActionsWidget::helpText(QObject* button) const {
    if (button == ui->pmAddAtCursorPositionButton)
        return tr("Click to add selected visual at the cursor position in the first available layer.");
    if (button == ui->pmAddAfterSelectedCueButton)
        return tr("Click to add selected visual after the selected cue in the sequence grid.");
    if (button == ui->pmAddAtFirstAvailableLayerButton)
        return tr("Click to add selected visual to be repeated in the first empty layer.");
    return QString();
}

// Never consumes an event: after any help is shown, the event always goes on to QWidget.
bool VisualActionsWidget::eventFilter(QObject* watched, QEvent* event) {
    const QString text = helpText(watched);
    if (!text.isNull()) HoverHelp::follow(event, text);
    return QWidget::eventFilter(watched, event);
}

// All painting is left to StyledBackground; the event's region is not used.
void VisualActionsWidget::paintEvent(QPaintEvent*) { StyledBackground::paint(this); }
