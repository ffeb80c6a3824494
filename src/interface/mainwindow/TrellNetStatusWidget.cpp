/*
 * Shows two lamps and keeps them in step with engine events. The network lamp takes its picture
 * and tool tip from TrellNetStatus events. The activity lamp is lit by MIDI and DMX events, which
 * receiveEvent turns into the callMidiDmxTrigger signal; the connected slot lights the lamp and,
 * for a pulse, restarts a single-shot timer whose timeout greys it again. Both lamps are drawn
 * through showLamp, which caches pictures by path and records the path shown in the field passed
 * to it, so the accessors report what is on screen. Hover help for the three labels is given in
 * eventFilter.
 */
#include "mainwindow/TrellNetStatusWidget.h"

#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include "common/EnumTranslator.h"
#include "common/FontAdjust.h"
#include "common/HoverHelp.h"
#include "model/Device.h"
#include "model/MappingDmx.h"
#include "model/MappingMidi.h"
#include "services/TrellNetServiceWrapper.h"
#include "ui_TrellNetStatusWidget.h"

// The green picture is both the network lamp at start and the lit activity lamp; the grey one is
// the unlit activity lamp.
const char* const TrellNetStatusWidget::kGreenLamp = ":/Icons/Icons/Common/trell-net-green.png";
const char* const TrellNetStatusWidget::kGreyLamp = ":/Icons/Icons/Common/trell-net-grey.png";

// The signal list matches the cases receiveEvent switches on.
TrellNetStatusWidgetEventListener::TrellNetStatusWidgetEventListener(TrellNetStatusWidget* widget)
    : GuiThreadListener<TrellNetStatusWidget>(widget,
                                              {TrellNetStatus, LanguageChanged, MidiPressed, MidiReleased, DmxPressed}) {}

TrellNetStatusWidget::TrellNetStatusWidget(QWidget* parent)
    : QWidget(parent), pulseTimer(new QTimer(this)), ui(std::make_unique<Ui::trellStatus>()) {
    // Must run first: every later step reaches the labels through ui.
    ui->setupUi(this);
    T_StaticSingleton<FontAdjust>::Instance().adjust(this);
    ui->midiDmxLabel->installEventFilter(this);
    eventListener = std::make_shared<TrellNetStatusWidgetEventListener>(this);
    // The network lamp shows green until the first status event. The path fields start empty, so
    // this call and the next are never skipped as already shown.
    showLamp(ui->trellStatusLabel, networkLampPath, kGreenLamp);
    offMidi();
    ui->trellStatusLabel->installEventFilter(this);
    ui->midiDmxStatusLabel->installEventFilter(this);
    // receiveEvent emits rather than calling the slot. With the default connection the slot runs
    // at once when the signal is emitted on the widget's own thread, and is queued otherwise.
    connect(this, &TrellNetStatusWidget::callMidiDmxTrigger, this, &TrellNetStatusWidget::midiDmxTrigger);
    // Single shot: one pulse greys the lamp once.
    pulseTimer->setSingleShot(true);
    connect(pulseTimer, &QTimer::timeout, this, &TrellNetStatusWidget::offMidi);
}

TrellNetStatusWidget::~TrellNetStatusWidget() {
    // The listener was handed this widget when it was built, so it is detached before the rest of
    // the teardown.
    eventListener->detach();
    ui->midiDmxLabel->removeEventFilter(this);
    ui->trellStatusLabel->removeEventFilter(this);
    ui->midiDmxStatusLabel->removeEventFilter(this);
}

void TrellNetStatusWidget::receiveEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    switch (event->getSignal()) {
    case TrellNetStatus:
        // An event of the wrong payload type is ignored, not reported.
        if (auto status = std::dynamic_pointer_cast<GenericPairEvent<NetworkColor, int>>(event))
            showNetworkStatus(status->getFirst(), status->getSecond());
        break;
    case MidiPressed:
        if (auto pressed = std::dynamic_pointer_cast<GenericEvent<MappingMidi>>(event))
            emit callMidiDmxTrigger(true, pressed->getData().getControl() == MIDI_CONTROL_CONTROLLER);
        break;
    case MidiReleased:
        // A release greys the lamp at once, whatever lit it.
        emit callMidiDmxTrigger(false, false);
        break;
    case DmxPressed:
        if (std::dynamic_pointer_cast<GenericEvent<MappingDmx>>(event)) emit callMidiDmxTrigger(true, true);
        break;
    case LanguageChanged:
        ui->retranslateUi(this);
        break;
    default:
        break;
    }
}

// If no icon is found for the colour, the previous picture stays, but the tool tip is still
// replaced. For example, yellow with serverStatus 3 reads "connection lost", and yellow with 0
// reads "another server".
void TrellNetStatusWidget::showNetworkStatus(int color, int serverStatus) {
    QString lamp = EnumTranslator().getTrellNetStatusIcon(color);
    if (!lamp.isEmpty()) showLamp(ui->trellStatusLabel, networkLampPath, lamp);
    QString tip;
    switch (color) {
    case NetworkColorGreen:
        tip = tr("All detected Trell-Net devices are working");
        break;
    case NetworkColorRed:
        tip = tr("Trell-Net devices are not detected on network");
        break;
    case NetworkColorYellow:
        tip = serverStatus != 0 ? tr("Connection to some Trell-Net devices is lost")
                                : tr("Another Trell-Net server is \ncurrently active on network");
        break;
    default:
        tip = tr("Status of devices");
        break;
    }
    ui->trellStatusLabel->setToolTip(tip);
}

QString TrellNetStatusWidget::networkToolTip() const { return ui->trellStatusLabel->toolTip(); }

void TrellNetStatusWidget::midiDmxTrigger(bool on, bool pulse) {
    if (!on) {
        offMidi();
        return;
    }
    showLamp(ui->midiDmxStatusLabel, activityLampPath, kGreenLamp);
    // Each pulse restarts the 100 ms count. A stream of controller messages therefore keeps the
    // lamp lit until 100 ms after the last one.
    if (pulse) {
        pulseTimer->stop();
        pulseTimer->start(kPulseMilliseconds);
    }
}

void TrellNetStatusWidget::offMidi() { showLamp(ui->midiDmxStatusLabel, activityLampPath, kGreyLamp); }

void TrellNetStatusWidget::showLamp(QLabel* label, QString& shownPath, const QString& path) {
    // MIDI and DMX input flicker the activity lamp many times a second: each
    // picture is decoded once, and a label is only touched when its lamp changes.
    if (path == shownPath) return;
    // A path that does not load is cached as a null pixmap and is not retried.
    auto found = lampPictures.constFind(path);
    if (found == lampPictures.constEnd()) found = lampPictures.insert(path, QPixmap(path));
    label->setPixmap(*found);
    shownPath = path;
}

// Always returns false, so the labels still receive every event they are sent.
bool TrellNetStatusWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->trellStatusLabel)
        HoverHelp::follow(event, tr("TrellNet devices status indicator. Red: No Trell-Net devices detected. Yellow: "
                                    "Trell-Net devices are missing or another server is detected on network. "
                                    "Green: All Trell-Net devices are detected."));
    else if (watched == ui->midiDmxStatusLabel)
        HoverHelp::follow(event, tr("MIDI/DMX activity indicator."));
    else if (watched == ui->midiDmxLabel)
        HoverHelp::follow(event, QString());
    return false;
}
