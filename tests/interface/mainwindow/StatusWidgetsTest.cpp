/*
 * Tests the performance, network and microphone status widgets: the CPU and frame readings, the
 * network and activity lamps, hover help and the input level meter. Each test gets a fresh widget
 * of each kind, with its event listener registered with the world. It then posts events, from this
 * thread or from a joined one, and reads back what the widgets show. Events posted from another
 * thread reach the widgets only when the GUI thread handles its queue, which settle and deliver
 * make happen. The widgets are destroyed before the world is torn down.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "InterfaceWorld.h"
#include "Patience.h"
#include "deck/PerformanceResources.h"
#include "mapping/MappingResources.h"
#include "mainwindow/MicControlWidget.h"
#include "mainwindow/PerformanceStatusWidget.h"
#include "mainwindow/TrellNetStatusWidget.h"
#include "mainwindow/VUMeterWidget.h"
#include "model/MappingDmx.h"
#include "model/MappingMidi.h"
#include "services/TrellNetServiceWrapper.h"

namespace {

class StatusWidgetsTest : public InterfaceWorld {
protected:
    void SetUp() override {
        InterfaceWorld::SetUp();
        performance = std::make_unique<PerformanceStatusWidget>();
        trellNet = std::make_unique<TrellNetStatusWidget>();
        mic = std::make_unique<MicControlWidget>();
        listen(performance->getEventListener());
        listen(trellNet->getEventListener());
        listen(mic->getEventListener());
    }
    void TearDown() override {
        mic.reset();
        trellNet.reset();
        performance.reset();
        InterfaceWorld::TearDown();
    }
    // Posts from a thread of its own, as the engine and the hardware do.
    void postFromAnotherThread(Event* event) {
        // Joining before returning means the event is already queued for the GUI thread when the
        // caller checks, but has not been handled yet.
        std::thread poster([this, event] { post(event); });
        poster.join();
    }
    // Handles the queued events and any timers that are due, so a pulse may end during this call.
    void settle() { QCoreApplication::processEvents(); }
    // Hands the widgets what other threads queued, without running timers:
    // however long the machine keeps us from it, no pulse can end meanwhile.
    void deliver() { QCoreApplication::sendPostedEvents(); }

    std::unique_ptr<PerformanceStatusWidget> performance;
    std::unique_ptr<TrellNetStatusWidget> trellNet;
    std::unique_ptr<MicControlWidget> mic;
};

TEST_F(StatusWidgetsTest, ReadingsAreClampedAndShownOnTheGuiThread) {
    EXPECT_EQ(performance->cpuText(), "0 %");
    EXPECT_EQ(performance->fpsText(), "40");
    struct Case {
        Signal signal;
        int value;
        const char* shown;
    };
    // Readings outside 0 to 100 are clamped: 150 shows as 100 %, -5 as 0 %, a frame rate of 250 as
    // 100 and -1 as 0.
    const Case cases[] = {
        {CpuUsage, 150, "100 %"}, {CpuUsage, -5, "0 %"}, {CpuUsage, 37, "37 %"},
        {FramesPerSecond, 40, "40"}, {FramesPerSecond, 250, "100"}, {FramesPerSecond, -1, "0"},
    };
    for (const Case& c : cases) {
        const QString before = c.signal == CpuUsage ? performance->cpuText() : performance->fpsText();
        postFromAnotherThread(new GenericEvent<int>(c.signal, c.value));
        // Nothing changes until the GUI thread takes the reading.
        EXPECT_EQ(c.signal == CpuUsage ? performance->cpuText() : performance->fpsText(), before);
        settle();
        EXPECT_EQ(c.signal == CpuUsage ? performance->cpuText() : performance->fpsText(), c.shown)
            << c.signal << " " << c.value;
    }
    post(new GenericEvent<double>(CpuUsage, 12.0));  // another payload: ignored
    settle();
    // 37 is the last CpuUsage reading in the case list, so the double payload changed nothing.
    EXPECT_EQ(performance->cpuText(), "37 %");
}

TEST_F(StatusWidgetsTest, LanguageChangePutsBackTheFormTexts) {
    // These are posted on the GUI thread and checked without settle, so each one takes effect
    // before post returns.
    post(new GenericEvent<int>(CpuUsage, 20));
    post(new GenericPairEvent<NetworkColor, int>(TrellNetStatus, NetworkColorRed, 1));
    // The language change puts back the form texts: the CPU reading of 20 and the red status tool
    // tip give way to the form's own texts, while the red lamp picture stays.
    post(LanguageChanged);
    EXPECT_EQ(performance->cpuText(), "40%");
    EXPECT_EQ(performance->fpsText(), "40");
    EXPECT_EQ(trellNet->networkToolTip(), "Status of devices");
    EXPECT_EQ(trellNet->networkLamp(), ":/Icons/Icons/Common/trell-net-red.png");
}

// The forms' labels are as wide as their texts at the forms' font sizes.
TEST_F(StatusWidgetsTest, LabelsShowTheirWholeTexts) {
    // Only the performance and network widgets are checked. Every label with text must be at least
    // as wide as that text at its own font.
    for (QWidget* widget : {static_cast<QWidget*>(performance.get()), static_cast<QWidget*>(trellNet.get())}) {
        for (QLabel* label : widget->findChildren<QLabel*>()) {
            if (label->text().isEmpty()) continue;
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << label->objectName().toStdString() << " \"" << label->text().toStdString() << "\"";
        }
    }
}

TEST_F(StatusWidgetsTest, NetworkLampAndToolTipFollowTheStatus) {
    EXPECT_EQ(trellNet->networkLamp(), TrellNetStatusWidget::kGreenLamp);
    struct Case {
        int colour;
        int server;
        const char* lamp;
        const char* tip;
    };
    // With colour 2 the lamp is yellow and a server value of 0 or 1 picks the tip. Colour 1 is
    // red. Colour 0 is green whatever the server value. Colour 7 keeps the green lamp left by the
    // case before it and shows the general tip.
    const Case cases[] = {
        {2, 0, ":/Icons/Icons/Common/trell-net-yellow.png", "Another Trell-Net server is \ncurrently active on network"},
        {2, 1, ":/Icons/Icons/Common/trell-net-yellow.png", "Connection to some Trell-Net devices is lost"},
        {1, 0, ":/Icons/Icons/Common/trell-net-red.png", "Trell-Net devices are not detected on network"},
        {0, 5, ":/Icons/Icons/Common/trell-net-green.png", "All detected Trell-Net devices are working"},
        {7, 0, ":/Icons/Icons/Common/trell-net-green.png", "Status of devices"},  // the lamp stays
    };
    for (const Case& c : cases) {
        post(new GenericPairEvent<NetworkColor, int>(TrellNetStatus, static_cast<NetworkColor>(c.colour), c.server));
        EXPECT_EQ(trellNet->networkLamp(), c.lamp) << c.colour << "/" << c.server;
        EXPECT_EQ(trellNet->networkToolTip(), c.tip) << c.colour << "/" << c.server;
        // Every status, the unknown colour included, leaves a picture on the label.
        EXPECT_FALSE(trellNet->findChild<QLabel*>("trellStatusLabel")->pixmap().isNull());
    }
}

TEST_F(StatusWidgetsTest, ActivityLampPulsesFromHardwareThreads) {
    const QString green = TrellNetStatusWidget::kGreenLamp;
    const QString grey = TrellNetStatusWidget::kGreyLamp;
    EXPECT_EQ(trellNet->activityLamp(), grey);
    EXPECT_FALSE(trellNet->findChild<QLabel*>("midiDmxStatusLabel")->pixmap().isNull());
    // The first QTimer child found on the widget is taken as the pulse timer.
    QTimer* pulse = trellNet->findChild<QTimer*>();
    ASSERT_TRUE(pulse);

    // A note stays lit until its release.
    postFromAnotherThread(
        new GenericEvent<MappingMidi>(MidiPressed, MappingMidi(MIDI_CONTROL_NOTE, MIDI_CHANNEL_1, 60, 127)));
    // Nothing shows until the GUI thread handles the queued event.
    EXPECT_EQ(trellNet->activityLamp(), grey);
    settle();
    EXPECT_EQ(trellNet->activityLamp(), green);
    // A note press lights the lamp without starting the pulse, so the lamp is still lit after
    // waiting two pulses, until MidiReleased arrives.
    EXPECT_FALSE(pulse->isActive());
    QTest::qWait(2 * TrellNetStatusWidget::kPulseMilliseconds);
    EXPECT_EQ(trellNet->activityLamp(), green);
    // A default MappingMidi serves as the release. The lamp turns grey as soon as the release is
    // handled, not after a pulse.
    postFromAnotherThread(new GenericEvent<MappingMidi>(MidiReleased, MappingMidi()));
    settle();
    EXPECT_EQ(trellNet->activityLamp(), grey);

    // A controller message and DMX input each light the lamp for a pulse.
    for (Event* event : std::initializer_list<Event*>{
             new GenericEvent<MappingMidi>(MidiPressed, MappingMidi(MIDI_CONTROL_CONTROLLER, MIDI_CHANNEL_1, 7, 64)),
             new GenericEvent<MappingDmx>(DmxPressed, MappingDmx())}) {
        postFromAnotherThread(event);
        // deliver runs no timers, so the green lamp and the running timer are read before the
        // pulse can end.
        deliver();
        EXPECT_EQ(trellNet->activityLamp(), green);
        EXPECT_TRUE(pulse->isActive());
        EXPECT_TRUE(QTest::qWaitFor([&] { return trellNet->activityLamp() == grey; }, patience::scaled(2000)));
    }

    // A new pulse restarts the time: the first one is overdue when the second
    // comes (no timer runs while this thread sleeps), yet the lamp stays lit
    // for a whole pulse after the second. A wait can only get longer on a busy
    // machine, never shorter. (A coarse timer may end up to 5 % early.)
    postFromAnotherThread(new GenericEvent<MappingDmx>(DmxPressed, MappingDmx()));
    deliver();
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * TrellNetStatusWidget::kPulseMilliseconds));
    // The lit time is measured from just before the second post.
    const auto second = std::chrono::steady_clock::now();
    postFromAnotherThread(new GenericEvent<MappingDmx>(DmxPressed, MappingDmx()));
    deliver();
    EXPECT_EQ(trellNet->activityLamp(), green);
    ASSERT_TRUE(QTest::qWaitFor([&] { return trellNet->activityLamp() == grey; }, patience::scaled(2000)));
    const auto lit = std::chrono::steady_clock::now() - second;
    // The lower bound is 95 % of one pulse in whole milliseconds, cut down by integer division.
    EXPECT_GE(lit, std::chrono::milliseconds(TrellNetStatusWidget::kPulseMilliseconds * 95 / 100))
        << std::chrono::duration_cast<std::chrono::milliseconds>(lit).count() << " ms lit after the second pulse";
}

// The idle lamp is one picture, whichever resource sets are registered and in
// what order: the toolbar and the LED output rows show the same grey lamp.
TEST_F(StatusWidgetsTest, TheIdleLampIsOnePictureWhateverIsRegistered) {
    // The picture is read before the other resource sets are registered, so the later reads can be
    // compared with it.
    const QImage before = QPixmap(TrellNetStatusWidget::kGreyLamp).toImage();
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(before.size(), QSize(16, 16));
    // Registering the mapping and performance resources must not change what the grey lamp path
    // yields.
    MappingResources::init();
    ensurePerformanceResources();
    EXPECT_EQ(QPixmap(TrellNetStatusWidget::kGreyLamp).toImage(), before);
    // The label built in SetUp shows that same picture.
    EXPECT_EQ(trellNet->findChild<QLabel*>("midiDmxStatusLabel")->pixmap().toImage(), before);
    // The microphone beside the lamps comes with the program's own pictures too.
    EXPECT_EQ(QPixmap(":/Icons/Icons/Toolbar/mic-icon.png").size(), QSize(20, 26));
}

TEST_F(StatusWidgetsTest, ListenersGoWithTheirWidgets) {
    // The weak pointer watches the listener without keeping it alive.
    std::weak_ptr<EventListener> listener = trellNet->getEventListener();
    std::thread poster([this] {
        // 200 DMX events are posted while the widget is destroyed on this thread, so some of them
        // may still be queued for it.
        for (int i = 0; i < 200; ++i) post(new GenericEvent<MappingDmx>(DmxPressed, MappingDmx()));
    });
    trellNet.reset();
    poster.join();
    // settle handles whatever was still queued; after that, nothing may hold the listener.
    settle();
    EXPECT_TRUE(listener.expired());
}

TEST_F(StatusWidgetsTest, MeterDrawsOneBarLessThanTheLevel) {
    VUMeterWidget* meter = mic->meter();
    // The meter is 130 by 12 pixels, and row 5 of that height is the one sampled below.
    ASSERT_EQ(meter->size(), QSize(130, 12));
    EXPECT_EQ(VUMeterWidget::colourEntry(0), 0x00FA00u);
    EXPECT_EQ(VUMeterWidget::colourEntry(50), 0xFAFA00u);
    EXPECT_EQ(VUMeterWidget::colourEntry(99), 0xFA0500u);
    // The whole meter is grabbed again for each pixel, so every read sees the latest painting.
    auto pixel = [&](int x) { return meter->grab().toImage().pixelColor(x, 5); };

    postFromAnotherThread(new GenericEvent<int>(AudioInputLevel, 2));
    settle();
    // The level is stored as given, 2, even though one bar fewer is drawn.
    EXPECT_EQ(meter->volumeLevel(), 2u);
    EXPECT_EQ(pixel(1), QColor(0, 250, 0));
    EXPECT_EQ(pixel(2), QColor(0, 250, 0));  // bar width 2 at this size
    // Column 4 lies past the first bar and must not be painted in this colour, so level 2 draws a
    // single bar.
    EXPECT_NE(pixel(4), QColor(5, 250, 0));

    post(new GenericEvent<int>(AudioInputLevel, 1));
    settle();
    // Level 1 draws no bar, so column 1 loses the first colour.
    EXPECT_NE(pixel(1), QColor(0, 250, 0));

    post(new GenericEvent<int>(AudioInputLevel, 101));
    settle();
    EXPECT_EQ(pixel(1), QColor(0, 250, 0));
    // int(99 * 1.28 + 1) is column 127 of the 130. Level 101 must paint it in the colour of
    // colourEntry(99).
    EXPECT_EQ(pixel(int(99 * 1.28 + 1)), QColor(250, 5, 0));

    // A huge level costs no more than a full meter.
    post(new GenericEvent<int>(AudioInputLevel, 2000000000));
    settle();
    // This is the same column as for level 101, so the huge level draws no further than a full
    // meter.
    EXPECT_EQ(pixel(int(99 * 1.28 + 1)), QColor(250, 5, 0));
}

TEST_F(StatusWidgetsTest, HoverHelpOfTheIndicators) {
    struct Case {
        QObject* watched;
        const char* text;
    };
    const Case cases[] = {
        {performance->findChild<QLineEdit*>("cpuValue"), "Real-time CPU usage."},
        {performance->findChild<QLineEdit*>("fpsValue"), "Real-time frames per second."},
        {trellNet->findChild<QLabel*>("midiDmxStatusLabel"), "MIDI/DMX activity indicator."},
        {mic->meter(), "Indicating audio input volume"},
    };
    for (const Case& c : cases) {
        // findChild yields null when no child has the name, so each watched object is checked
        // before events are sent to it.
        ASSERT_TRUE(c.watched);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(c.watched, &enter);
        // The Enter event posts ShowHelpText with the indicator's text, and the last such event
        // recorded is read.
        auto shown = recorder->last<GenericEvent<std::string>>(ShowHelpText);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->getData(), c.text);
        // A HoverLeave posts an empty help text.
        QEvent leave(QEvent::HoverLeave);
        QApplication::sendEvent(c.watched, &leave);
        EXPECT_EQ(recorder->last<GenericEvent<std::string>>(ShowHelpText)->getData(), "");
    }
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(trellNet->findChild<QLabel*>("trellStatusLabel"), &enter);
    // rfind at position 0 checks only that the help text starts with this prefix.
    EXPECT_EQ(recorder->last<GenericEvent<std::string>>(ShowHelpText)->getData().rfind("TrellNet devices status", 0), 0u);
}

}  // namespace
