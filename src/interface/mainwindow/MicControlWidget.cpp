/*
 * Shows the audio input level on a meter. A GUI-thread listener subscribed to AudioInputLevel and
 * LanguageChanged hands events to receiveEvent, which turns an int reading into newVolumeLevel;
 * that signal drives the meter's setVolumeLevel. The event filter gives the meter its hover help.
 */
#include "mainwindow/MicControlWidget.h"

#include "common/HoverHelp.h"
#include "mainwindow/VUMeterWidget.h"
#include "ui_MicControlWidget.h"

MicControlWidgetEventListener::MicControlWidgetEventListener(MicControlWidget* widget)
    : GuiThreadListener<MicControlWidget>(widget, {AudioInputLevel, LanguageChanged}) {}

MicControlWidget::MicControlWidget(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::micControl>()) {
    ui->setupUi(this);
    eventListener = std::make_shared<MicControlWidgetEventListener>(this);
    ui->vuMeter->installEventFilter(this);
    connect(this, &MicControlWidget::newVolumeLevel, ui->vuMeter, &VUMeterWidget::setVolumeLevel);
}

MicControlWidget::~MicControlWidget() {
    eventListener->detach();
    ui->vuMeter->removeEventFilter(this);
}

VUMeterWidget* MicControlWidget::meter() const { return ui->vuMeter; }

void MicControlWidget::receiveEvent(std::shared_ptr<Event> event) {
    // Acts only on an AudioInputLevel event carrying an int: a reading of 42 reaches the meter as
    // 42, while -5 becomes 0.
    if (!event || event->getSignal() != AudioInputLevel) return;
    // A negative reading cannot come from the level formula; it shows as silence.
    if (auto level = std::dynamic_pointer_cast<GenericEvent<int>>(event))
        emit newVolumeLevel(level->getData() > 0 ? static_cast<unsigned int>(level->getData()) : 0u);
}

bool MicControlWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->vuMeter) HoverHelp::follow(event, tr("Indicating audio input volume"));
    return false;
}
