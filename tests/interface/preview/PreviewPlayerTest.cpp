// The preview player over its widgets: frames from any thread painted at their
// own size, the slider and the time label following the frames, transport,
// seeking and size requests posted under the preview's own signals, and the
// play-state feedback that checks a button without posting.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include "InterfaceWorld.h"
#include "Patience.h"
#include "controllers/ControllerEvents.h"
#include "playback/FrameReadyEvent.h"
#include "preview/VideoControls.h"
#include "preview/VideoPlayer.h"
#include "preview/VideoPlayerEventListener.h"
#include "preview/VideoSurface.h"
#include "preview/VideoSurfaceArea.h"

namespace {

// Play-state events carry a state and a short. The transport test expects that short to be -1 on
// commands, while the feedback helper sends 0.
typedef GenericPairEvent<PlayStates, short> PlayStateEvent;

// A 32-bit frame whose pixel (x, y) is 0xFF000000 | (y << 8) | x, with rows
// padded to rowBytes.
std::shared_ptr<CBitMap> frame(int width, int height, int rowBytes = -1) {
    // A negative rowBytes means tightly packed rows. For example, width 40 gives 160 bytes per
    // row, and the first painting test passes 172 to put 12 bytes of padding after each row.
    if (rowBytes < 0) rowBytes = width * 4;
    // The buffer is value-initialised, so padding and the one spare byte at the end are zero. For
    // 40 x 30 with 172-byte rows it holds 172 * 30 + 1 = 5161 bytes.
    auto* pixels = new uint8_t[static_cast<size_t>(rowBytes) * height + 1]();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Only the low byte of each coordinate is kept, so the row lands in green and the
            // column in blue. Pixel (9, 7) becomes 0xFF000709, which the painting test reads back
            // as qRgb(0, 7, 9).
            uint32_t value = 0xFF000000u | (static_cast<uint32_t>(y & 0xFF) << 8) | static_cast<uint32_t>(x & 0xFF);
            std::memcpy(pixels + y * rowBytes + x * 4, &value, 4);
        }
    auto* bitmap = new CBitMap();
    bitmap->data = pixels;
    bitmap->bitsPerPixel = 32;
    // The extents are cast to int16_t, so a side must fit in 32767. The tests treat bounds.bottom
    // as the height and bounds.right as the width when they break a frame.
    bitmap->bounds = CRect{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    bitmap->rowBytes = rowBytes;
    bitmap->pixelFormat = 3;
    // CBitMap holds its pixels through a raw pointer, so the deleter frees both the array and the
    // bitmap. The no-pixel case restores data before this runs.
    return std::shared_ptr<CBitMap>(bitmap, [](CBitMap* b) {
        delete[] static_cast<uint8_t*>(b->data);
        delete b;
    });
}

// The programming output preview as the main window builds it, with a time label as the decks have.
class PreviewPlayerTest : public InterfaceWorld {
protected:
    // Every widget is parented to page and freed with it; the member pointers do not own them. The
    // 306 x 206 area is what the size test expects to turn into a 300 x 200 request.
    void SetUp() override {
        InterfaceWorld::SetUp();
        auto* layout = new QVBoxLayout(&page);
        area = new VideoSurfaceArea(&page);
        surface = new VideoSurface(area);
        controls = new VideoControls(&page);
        slider = new QSlider(Qt::Horizontal, &page);
        label = new QLabel(&page);
        layout->addWidget(area);
        layout->addWidget(controls);
        layout->addWidget(slider);
        layout->addWidget(label);
        area->setFixedSize(306, 206);
        // The last argument is this player's component. Frames and feedback for other components,
        // such as -1 or 0 in the tests, leave it untouched.
        player = std::make_unique<VideoPlayer>(area, surface, controls, slider, label, 1);
        player->setFrameReadySignal(OutputPreviewFrame);
        player->setPlayStateSignal(OutputPreviewPlayCommand);
        player->setPlayStateChangedSignal(OutputPreviewPlayState);
        player->setSeekStartSignal(OutputPreviewSeekStart);
        player->setSeekSignal(OutputPreviewSeek);
        player->setSeekEndSignal(OutputPreviewSeekEnd);
        player->setResizeSignal(OutputPreviewResized);
        // The player listens only for frames, play-state feedback and mode entry. Commands, seeks
        // and size requests it posts reach the recorder instead, and the count 3 must match this
        // array.
        Signal delivered[] = {OutputPreviewFrame, OutputPreviewPlayState, ProgrammingModeEntered};
        T_StaticSingleton<EventBus>::Instance().addListener(player->getEventListener(), 3, delivered);
        page.show();
        // Painting and the size request depend on a shown, exposed window, so the page must be on
        // screen before any test posts.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
        // Clearing here lets each test count only the posts caused by its own actions, not those
        // made while building the page.
        recorder->clear();
    }

    void TearDown() override {
        // The player is reset before the base class tears down its world, while its widgets still
        // exist under page.
        player.reset();
        InterfaceWorld::TearDown();
    }

    void postFrame(std::shared_ptr<CBitMap> bitmap, int position, int duration, int component = 1,
                   TimesInBeats times = TimesInBeats()) {
        // The position is passed twice and the component defaults to 1. Processing events
        // afterwards lets anything the player queued to the GUI thread be painted before the test
        // looks.
        post(new FrameReadyEvent(OutputPreviewFrame, bitmap, position, duration, 0, position, component, times));
        QCoreApplication::processEvents();
    }

    void feedback(PlayStates state, int component) {
        // Feedback goes straight to the event bus wrapped for a component, so the player sees it
        // as state reported by the engine rather than as a command.
        std::shared_ptr<Event> event =
            ControllerEvents::forComponent(std::make_shared<PlayStateEvent>(OutputPreviewPlayState, state, 0), component);
        T_StaticSingleton<EventBus>::Instance().postEvent(event);
    }

    std::shared_ptr<GenericPairEvent<int, int>> lastSize() {
        // This returns the newest recorded size request, or an empty pointer when there is none.
        // That is why the size test asserts it before dereferencing.
        return recorder->last<GenericPairEvent<int, int>>(OutputPreviewResized);
    }

    QWidget page;
    VideoSurfaceArea* area = nullptr;
    VideoSurface* surface = nullptr;
    VideoControls* controls = nullptr;
    QSlider* slider = nullptr;
    QLabel* label = nullptr;
    std::unique_ptr<VideoPlayer> player;
};

TEST_F(PreviewPlayerTest, AFrameIsPaintedPixelForPixelAtItsOwnSize) {
    // The 172-byte rows carry padding. If rows were read 160 bytes apart, pixel (9, 7) would come
    // from the wrong place.
    postFrame(frame(40, 30, 40 * 4 + 12), 5, 32);
    ASSERT_FALSE(surface->getPicture().isNull());
    EXPECT_EQ(QSize(40, 30), surface->size());
    QImage shown = surface->getPicture().toImage();
    // Alpha is masked off so only the colour is compared.
    EXPECT_EQ(qRgb(0, 7, 9) & 0xFFFFFF, shown.pixel(9, 7) & 0xFFFFFF) << "rows are read rowBytes apart";
    EXPECT_EQ(qRgb(0, 29, 39) & 0xFFFFFF, shown.pixel(39, 29) & 0xFFFFFF);

    postFrame(frame(80, 20), 6, 32);
    EXPECT_EQ(QSize(80, 20), surface->size()) << "the surface takes each new frame's size";
}

TEST_F(PreviewPlayerTest, UnreadableFramesAreDroppedAndThePictureStays) {
    postFrame(frame(10, 10), 0, 8);
    // The pixmap's cache key identifies the current picture, so an unchanged key means no dropped
    // frame replaced it.
    const qint64 shown = surface->getPicture().cacheKey();
    struct Case {
        const char* name;
        std::shared_ptr<CBitMap> bitmap;
    };
    auto otherFormat = frame(10, 10);
    otherFormat->pixelFormat = 1;
    auto narrowRows = frame(10, 10);
    // 39 bytes is less than the 40 that ten 32-bit pixels need, so successive rows would overlap.
    narrowRows->rowBytes = 39;
    auto negativeRows = frame(10, 10);
    negativeRows->rowBytes = -40;
    auto empty = frame(10, 10);
    // Setting right equal to left leaves zero columns.
    empty->bounds.right = empty->bounds.left;
    auto upsideDown = frame(10, 10);
    upsideDown->bounds.bottom = -5;
    auto sixteenBits = frame(10, 10);
    sixteenBits->bitsPerPixel = 16;
    auto noPixels = frame(10, 10);
    // The no-pixels frame is kept out of the table because its data must be nulled only around its
    // own post.
    const Case cases[] = {{"no bitmap", nullptr},          {"pixel format 1", otherFormat},
                          {"rows overlap", narrowRows},    {"negative row bytes", negativeRows},
                          {"no columns", empty},           {"negative height", upsideDown},
                          {"16 bits per pixel", sixteenBits}};
    for (const Case& c : cases) {
        postFrame(c.bitmap, 1, 8);
        EXPECT_EQ(shown, surface->getPicture().cacheKey()) << c.name;
        EXPECT_EQ(QSize(10, 10), surface->size()) << c.name;
    }
    // The pointer is restored before the frame is released, so the deleter frees the real buffer.
    void* pixels = noPixels->data;
    noPixels->data = nullptr;
    postFrame(noPixels, 1, 8);
    noPixels->data = pixels;
    EXPECT_EQ(shown, surface->getPicture().cacheKey()) << "no pixel data";
}

TEST_F(PreviewPlayerTest, FramesOfOtherComponentsOrClassesAreIgnored) {
    // Component -1 differs from the player's 1. The next post uses the frame signal with a
    // different event class, and neither may set a picture or move the slider.
    postFrame(frame(10, 10), 3, 8, -1);
    post(new GenericEvent<int>(OutputPreviewFrame, 3));
    QCoreApplication::processEvents();
    EXPECT_TRUE(surface->getPicture().isNull());
    EXPECT_EQ(0, slider->value());
}

TEST_F(PreviewPlayerTest, TheSliderAndTimeFollowTheFramesUnlessHeld) {
    // A duration of 64 gives a slider maximum of 63. TimesInBeats(5, 2, 3) is shown as "3:2:05":
    // the third value, then the second, then the first padded to two digits.
    postFrame(frame(4, 4), 12, 64, 1, TimesInBeats(5, 2, 3));
    EXPECT_EQ(63, slider->maximum());
    EXPECT_EQ(12, slider->value());
    EXPECT_EQ("3:2:05", label->text().toStdString());

    // While seekStart holds the slider, frame positions do not move it. seek(40) posts exactly one
    // seek carrying 40 for component 1.
    player->seekStart();
    postFrame(frame(4, 4), 20, 64);
    EXPECT_EQ(12, slider->value()) << "a held slider stays under the hand";
    player->seek(40);
    player->seekEnd();
    postFrame(frame(4, 4), 41, 64);
    EXPECT_EQ(41, slider->value()) << "released, it follows the engine again";

    auto seeks = recorder->of(OutputPreviewSeek);
    ASSERT_EQ(1u, seeks.size());
    EXPECT_EQ(40, std::dynamic_pointer_cast<GenericEvent<int>>(seeks[0])->getData());
    EXPECT_EQ(1, seeks[0]->getComponentId());
    EXPECT_EQ((std::vector<int>{OutputPreviewSeekStart, OutputPreviewSeek, OutputPreviewSeekEnd}),
              [&] {
                  std::vector<int> list;
                  // Only signals numbered from seek start to seek end are kept, so the start,
                  // seek, end order is checked apart from any other posts.
                  for (int s : recorder->signalList())
                      if (s >= OutputPreviewSeekStart && s <= OutputPreviewSeekEnd) list.push_back(s);
                  return list;
              }());

    // The black frames of a stopped engine.
    postFrame(frame(4, 4), 0, 0);
    EXPECT_EQ(-1, slider->minimum());
    EXPECT_EQ(-1, slider->maximum());
}

TEST_F(PreviewPlayerTest, TheAreaAsksForFramesThatFitInsideIt) {
    // Each side of the request is the area's side less 6. Width 4 would give -2, which is raised
    // to 1, while height 200 gives 194.
    player->resize();
    ASSERT_TRUE(lastSize());
    EXPECT_EQ(300, lastSize()->getFirst());
    EXPECT_EQ(200, lastSize()->getSecond());
    EXPECT_EQ(1, lastSize()->getComponentId());

    area->setFixedSize(406, 306);
    QCoreApplication::processEvents();
    EXPECT_EQ(400, lastSize()->getFirst()) << "a resized area posts at once";
    EXPECT_EQ(300, lastSize()->getSecond());

    area->setFixedSize(4, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(1, lastSize()->getFirst()) << "never a size below one pixel";
    EXPECT_EQ(194, lastSize()->getSecond());

    recorder->clear();
    post(ProgrammingModeEntered);
    EXPECT_EQ(1, recorder->count(OutputPreviewResized)) << "entering the mode posts the size again";
}

// Each button is clicked twice. The second click still posts and leaves the button checked, so
// clicking never unchecks a button.
TEST_F(PreviewPlayerTest, TransportButtonsPostTheirStatesAndFeedbackChecksWithoutPosting) {
    struct Case {
        QPushButton* button;
        PlayStates state;
    };
    const Case cases[] = {{controls->getStopButton(), PLAY_STATE_STOP},
                          {controls->getPauseButton(), PLAY_STATE_PAUSE},
                          {controls->getPlayButton(), PLAY_STATE_PLAY},
                          {controls->getPlayUntillLastFrameButton(), PLAY_STATE_PLAY_TO_LAST_FRAME},
                          {controls->getLoopButton(), PLAY_STATE_LOOP}};
    for (const Case& c : cases) {
        for (int click = 0; click < 2; ++click) {
            recorder->clear();
            QTest::mouseClick(c.button, Qt::LeftButton);
            auto command = recorder->last<PlayStateEvent>(OutputPreviewPlayCommand);
            ASSERT_TRUE(command) << c.state << " click " << click;
            EXPECT_EQ(c.state, command->getFirst());
            EXPECT_EQ(-1, command->getSecond());
            EXPECT_EQ(1, command->getComponentId());
            EXPECT_TRUE(c.button->isChecked());
        }
    }

    for (const Case& c : cases) {
        recorder->clear();
        // Feedback checks exactly one button, unchecks the other four and posts no command back.
        feedback(c.state, 1);
        EXPECT_TRUE(c.button->isChecked()) << c.state;
        EXPECT_EQ(0, recorder->count(OutputPreviewPlayCommand)) << c.state;
        for (const Case& other : cases) {
            if (other.button != c.button) {
                EXPECT_FALSE(other.button->isChecked()) << c.state;
            }
        }
    }
    // Component 0 is not this player's, so the play button stays unchecked.
    feedback(PLAY_STATE_PLAY, 0);
    EXPECT_FALSE(controls->getPlayButton()->isChecked()) << "another preview's feedback";
}

TEST_F(PreviewPlayerTest, TransportButtonsExplainThemselves) {
    // Entering a button posts its help text and leaving posts an empty string. A hover-enter event
    // on another button posts that button's text too.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(controls->getPauseButton(), &enter);
    auto help = recorder->last<GenericEvent<std::string>>(ShowHelpText);
    ASSERT_TRUE(help);
    EXPECT_EQ("Pause the selected visual or sequence.", help->getData());
    QApplication::sendEvent(controls->getPauseButton(), &leave);
    EXPECT_EQ("", recorder->last<GenericEvent<std::string>>(ShowHelpText)->getData());
    QHoverEvent hover(QEvent::HoverEnter, QPointF(1, 1), QPointF(1, 1), QPointF(-1, -1));
    QApplication::sendEvent(controls->getLoopButton(), &hover);
    EXPECT_EQ("Play the selected visual or sequence in the loop.",
              recorder->last<GenericEvent<std::string>>(ShowHelpText)->getData());
}

TEST_F(PreviewPlayerTest, FramesFromAnEngineThreadArePaintedOnTheGuiThread) {
    // Five frames are posted from a thread other than the GUI thread. Until events are processed,
    // at most kMaxPendingFrames of them wait.
    std::thread engine([this] {
        for (int i = 0; i < 5; ++i)
            post(new FrameReadyEvent(OutputPreviewFrame, frame(30, 20), i, 10, 0, i, 1, TimesInBeats(i, 1, 1)));
    });
    engine.join();
    EXPECT_LE(surface->getPendingFrames(), VideoSurface::kMaxPendingFrames) << "a busy GUI thread skips frames";
    QCoreApplication::processEvents();
    EXPECT_EQ(0, surface->getPendingFrames());
    EXPECT_EQ(QSize(30, 20), surface->size());
    // The last frame, i = 4, wins: position 4 and TimesInBeats(4, 1, 1) shown as "1:1:04".
    EXPECT_EQ(4, slider->value());
    EXPECT_EQ("1:1:04", label->text().toStdString());
}

TEST_F(PreviewPlayerTest, AHiddenSurfaceKeepsItsLastPicture) {
    postFrame(frame(10, 10), 0, 8);
    // A hidden surface ignores frames and keeps 10 x 10. Once shown, it takes the next frame's 20
    // x 20.
    surface->hide();
    postFrame(frame(20, 20), 1, 8);
    EXPECT_EQ(QSize(10, 10), surface->size());
    surface->show();
    postFrame(frame(20, 20), 2, 8);
    EXPECT_EQ(QSize(20, 20), surface->size());
}

TEST_F(PreviewPlayerTest, APlayerDeletedWhileFramesArriveStopsTakingThem) {
    std::atomic<bool> running{true};
    std::thread engine([&] {
        while (running.load())
            post(new FrameReadyEvent(OutputPreviewFrame, frame(16, 16), 1, 10, 0, 1, 1, TimesInBeats()));
    });
    // Frames keep arriving while the player and then the label are deleted. Frames processed
    // afterwards must not reach either, and the test passes by not crashing.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    player.reset();
    delete label;
    label = nullptr;
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    running.store(false);
    engine.join();
    QCoreApplication::processEvents();
    SUCCEED();
}

// An engine holds its controller's lock while it posts a frame; the size
// request of a mode entry goes to that controller. Neither may wait for the other.
class LockedEngine : public EventListener {
public:
    // Receiving a size request blocks until the engine's lock is free, the same lock the frames
    // thread holds while it posts.
    void receiveEvent(std::shared_ptr<Event>) override { std::lock_guard<std::mutex> guard(lock); }
    std::mutex lock;
};

TEST_F(PreviewPlayerTest, AModeEntryAndAnEngineFrameNeverWaitForEachOther) {
    auto engine = std::make_shared<LockedEngine>();
    Signal resized[] = {OutputPreviewResized};
    T_StaticSingleton<EventBus>::Instance().addListener(engine, 1, resized);
    std::atomic<bool> running{true};
    std::atomic<int> sent{0};
    // Each frame is posted under the engine lock. If that post waited on the GUI thread while the
    // GUI thread's mode entry waited on the lock, both would stop.
    std::thread frames([&] {
        for (int i = 0; i < 400 && running.load(); ++i, ++sent) {
            std::lock_guard<std::mutex> guard(engine->lock);
            // The engine's tick takes its time before the frame goes out.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            post(new FrameReadyEvent(OutputPreviewFrame, frame(8, 8), i, 10, 0, i, 1, TimesInBeats()));
        }
    });
    // A deadlock ends the run rather than hanging it.
    std::atomic<bool> finished{false};
    std::thread watchdog([&] {
        // patience::scaled(600) waits of 100 ms each make a 60-second limit before scaling. Only
        // an unfinished run reaches the abort.
        for (int waited = 0; waited < patience::scaled(600) && !finished.load(); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!finished.load()) {
            std::fprintf(stderr, "the mode entry and the engine's frame wait for each other\n");
            std::abort();
        }
    });
    // The entries are made while the frames go out, not before they start.
    while (sent.load() == 0) std::this_thread::yield();
    int entries = 0;
    // Entries stop at 4000 or once all 400 frames are sent. Each entry on this thread must post
    // exactly one size request, checked below.
    for (; entries < 4000 && sent.load() < 400; ++entries) post(ProgrammingModeEntered);
    running.store(false);
    frames.join();
    finished.store(true);
    watchdog.join();
    EXPECT_EQ(entries, recorder->count(OutputPreviewResized));

    recorder->clear();
    // A mode entry from another thread posts nothing until the GUI thread processes its queue.
    std::thread([this] { post(ProgrammingModeEntered); }).join();
    EXPECT_EQ(0, recorder->count(OutputPreviewResized)) << "from another thread it is queued to the GUI thread";
    QCoreApplication::processEvents();
    EXPECT_EQ(1, recorder->count(OutputPreviewResized));
}

TEST_F(PreviewPlayerTest, APlayerWithoutWidgetsOnlyPosts) {
    // This player has no area, surface, controls, slider or label, and its component is -1. Frames
    // it receives paint nothing, and resize posts no size.
    VideoPlayer bare(nullptr, nullptr, nullptr, nullptr, nullptr, -1);
    bare.setFrameReadySignal(SelectedDevicePreviewFrame);
    bare.setResizeSignal(SelectedDevicePreviewResized);
    Signal delivered[] = {SelectedDevicePreviewFrame};
    T_StaticSingleton<EventBus>::Instance().addListener(bare.getEventListener(), 1, delivered);
    post(new FrameReadyEvent(SelectedDevicePreviewFrame, frame(4, 4), 0, 1, 0, 0, -1, TimesInBeats()));
    bare.resize();
    bare.play();
    EXPECT_EQ(0, recorder->count(SelectedDevicePreviewResized)) << "no area, no size";
    // Its play-state signal was never set, so play() posts once under NoSignal.
    EXPECT_EQ(1, recorder->count(NoSignal)) << "a command signal never set stays 0";
}

}  // namespace
