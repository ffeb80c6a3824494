/*
 * Shows one output's state and reports edits to its LED count. updateOutputState writes the state
 * to the form without raising an edit. When the state is nonzero, it also parses the fault counts
 * from the state description and refreshes the tooltip if that tooltip is showing. A hover filter
 * on the warnings icon shows and hides the tooltip and records whether it is up.
 */
#include "mapping/TrellForceLEDOutputWidget.h"

#include <QEvent>
#include <QToolTip>

#include "mapping/MappingResources.h"
#include "model/TrellForceNodeOutputState.h"
#include "ui_TrellForceLEDOutput.h"

namespace {

// A part of the state description such as "Dr12" with its tag taken out.
int countIn(QString part, const char* tag) { return part.remove(tag, Qt::CaseInsensitive).toInt(); }

}  // namespace

TrellForceLEDOutputWidget::TrellForceLEDOutputWidget(QWidget* parent, unsigned int groupKey,
                                                     const TrellForceNodeOutputState* state)
    : QWidget(parent), form(new Ui::TrellForceLEDOutput), outputNumber(state ? state->getOutputNumber() : 0),
      groupKey(groupKey) {
    // Registers the icon resources before the form loads them.
    MappingResources::init();
    form->setupUi(this);
    // Outputs are shown counting from 1.
    form->LEDStripTitle->setText(tr("LED Strip ") + QString::number(outputNumber + 1));
    // Runs before the length connect, so the first value raises no edit.
    updateOutputState(state);
    connect(form->LEDStripLength, &QSpinBox::valueChanged, this, &TrellForceLEDOutputWidget::outputLengthChanged);
    form->PoweWarningsIcon->installEventFilter(this);
    // The hover attribute makes the icon receive the HoverEnter and HoverLeave events the filter
    // reacts to.
    form->PoweWarningsIcon->setAttribute(Qt::WA_Hover);
}

TrellForceLEDOutputWidget::~TrellForceLEDOutputWidget() { form->PoweWarningsIcon->removeEventFilter(this); }

void TrellForceLEDOutputWidget::updateOutputState(const TrellForceNodeOutputState* state) {
    if (!state) return;
    form->LEDStripPower->setText(QString::number(state->getPeakPower()));
    const bool blocked = form->LEDStripLength->blockSignals(true);
    form->LEDStripLength->setValue(static_cast<int>(state->getWidth()));
    form->LEDStripLength->blockSignals(blocked);
    // Green lamp for a nonzero width, grey for zero.
    form->LEDStripStatus->setPixmap(QPixmap(state->getWidth() != 0 ? ":/Icons/Icons/Common/trell-net-green.png"
                                                                   : ":/Icons/Icons/Common/trell-net-grey.png"));
    form->powerErrorPanel->setVisible(state->getState() != 0);
    // Without a fault the last counts stay, hidden with the panel.
    if (state->getState() == 0) return;
    // The description is split on spaces. A part containing "Dr" sets the dropped-frame count;
    // otherwise a part containing "Sh" sets the short circuits. For example, "Dr3 Sh2" shows 5. A
    // tag that is absent keeps its old count.
    for (const QString& part : QString::fromStdString(state->getStateDescription()).split(' ')) {
        if (part.contains("Dr", Qt::CaseInsensitive))
            droppedFrames = countIn(part, "Dr");
        else if (part.contains("Sh", Qt::CaseInsensitive))
            shortCircuits = countIn(part, "Sh");
    }
    form->PowerWarningsCount->setText(QString("%1").arg(droppedFrames + shortCircuits));
    if (toolTipShown) showErrorToolTip();
}

QString TrellForceLEDOutputWidget::errorToolTip() const {
    return tr("Short-circuit: %1\nTotal dropped frame: %2").arg(shortCircuits).arg(droppedFrames);
}

void TrellForceLEDOutputWidget::showErrorToolTip() {
    QToolTip::showText(form->PoweWarningsIcon->mapToGlobal(QPoint(0, 0)), errorToolTip(), form->PoweWarningsIcon);
}

bool TrellForceLEDOutputWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::HoverEnter) {
        showErrorToolTip();
        toolTipShown = true;
    } else if (event->type() == QEvent::HoverLeave) {
        // Showing empty text hides the tooltip.
        QToolTip::showText(QPoint(), QString());
        toolTipShown = false;
    }
    return QWidget::eventFilter(watched, event);
}

void TrellForceLEDOutputWidget::outputLengthChanged(int length) {
    emit notifyOutputLengthChanged(groupKey, outputNumber, static_cast<uint>(length));
}
