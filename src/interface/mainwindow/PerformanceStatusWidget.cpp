/*
 * Shows CPU load and output frame rate as two read-out fields. Readings arrive through a
 * GUI-thread listener subscribed to CpuUsage, FramesPerSecond and LanguageChanged. receiveEvent
 * re-emits each int reading through a signal connected to this widget's own slot, which clamps the
 * value and writes the field text. cpuText and fpsText return that text, and the event filter
 * supplies hover help for both fields.
 */
#include "mainwindow/PerformanceStatusWidget.h"

#include <algorithm>

#include "common/FontAdjust.h"
#include "common/HoverHelp.h"
#include "ui_PerformanceStatusWidget.h"

PerformanceStatusWidgetEventListener::PerformanceStatusWidgetEventListener(PerformanceStatusWidget* widget)
    : GuiThreadListener<PerformanceStatusWidget>(widget, {CpuUsage, LanguageChanged, FramesPerSecond}) {}

PerformanceStatusWidget::PerformanceStatusWidget(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::performanceStatus>()) {
    ui->setupUi(this);
    T_StaticSingleton<FontAdjust>::Instance().adjust(this);
    eventListener = std::make_shared<PerformanceStatusWidgetEventListener>(this);
    // Starts at 0 %; five characters fit the widest text the clamp allows, "100 %".
    ui->cpuValue->setText("0 %");
    ui->cpuValue->setMaxLength(5);
    ui->cpuValue->setAlignment(Qt::AlignRight);
    ui->cpuValue->setFrame(false);
    ui->cpuValue->setEnabled(false);
    ui->cpuValue->setReadOnly(false);
    ui->cpuValue->installEventFilter(this);
    ui->fpsValue->installEventFilter(this);
    connect(this, &PerformanceStatusWidget::callUpdateCPUValue, this, &PerformanceStatusWidget::updateCPUValue);
    connect(this, &PerformanceStatusWidget::callUpdateFPSValue, this, &PerformanceStatusWidget::updateFPSValue);
}

PerformanceStatusWidget::~PerformanceStatusWidget() {
    eventListener->detach();
    ui->cpuValue->removeEventFilter(this);
    ui->fpsValue->removeEventFilter(this);
}

// A reading whose event is not a GenericEvent<int> is dropped; LanguageChanged re-applies the
// form's translated texts.
void PerformanceStatusWidget::receiveEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    switch (event->getSignal()) {
    case CpuUsage:
        if (auto reading = std::dynamic_pointer_cast<GenericEvent<int>>(event))
            emit callUpdateCPUValue(reading->getData());
        break;
    case FramesPerSecond:
        if (auto reading = std::dynamic_pointer_cast<GenericEvent<int>>(event))
            emit callUpdateFPSValue(reading->getData());
        break;
    case LanguageChanged:
        ui->retranslateUi(this);
        break;
    default:
        break;
    }
}

// Clamped to 0..100: 130 shows as "100 %" and -3 as "0 %".
void PerformanceStatusWidget::updateCPUValue(int value) {
    ui->cpuValue->setText(QString::asprintf("%d %%", std::clamp(value, 0, 100)));
}

// Clamped the same way and shown without a unit: 144 shows as 100, and 60 as 60.
void PerformanceStatusWidget::updateFPSValue(int value) {
    ui->fpsValue->setText(QString::asprintf("%d", std::clamp(value, 0, 100)));
}

QString PerformanceStatusWidget::cpuText() const { return ui->cpuValue->text(); }
QString PerformanceStatusWidget::fpsText() const { return ui->fpsValue->text(); }

bool PerformanceStatusWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->fpsValue)
        HoverHelp::follow(event, tr("Real-time frames per second."));
    else if (watched == ui->cpuValue)
        HoverHelp::follow(event, tr("Real-time CPU usage."));
    // Returning false lets the fields still receive every event.
    return false;
}
