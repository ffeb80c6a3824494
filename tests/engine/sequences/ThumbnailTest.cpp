/*
 * Tests the sequence thumbnail manager with two fixtures. The first fixture swaps in a persistence
 * service that only counts and delays each requested thumbnail. That lets the tests check which
 * changed sequences get drawn, how many workers are held, how synchronous, asynchronous and
 * watched updates wait for each other, and that stop may run from another thread. The second
 * fixture loads the real blitter and image plug-ins once per process and feeds them scripts that
 * paint a known two-tone picture. It reads the written thumbnail files back with Qt to check their
 * size and orientation, and that a failed drawing leaves the previous file untouched.
 */
#include <QColor>
#include <QImage>
#include <QImageReader>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "BlitterServices.h"
#include "FileContents.h"
#include "ImageServices.h"
#include "Patience.h"
#include "SequenceFixture.h"
#include "PluginSandbox.h"
#include "core/CEffectRegistry.h"
#include "core/HostFunctions.h"
#include "services.h"
#include "services/BlitterServiceImpl.h"
#include "services/ImageServiceImpl.h"
#include "services/SequenceThumbnailManager.h"

// The plug-ins keep what they allocate at start for the life of the process:
// the registry unloads them at exit without an end command.
extern "C" const char* __lsan_default_suppressions() { return "leak:CServiceProvider::initServiceProvider\n"; }

namespace {

// Counts the thumbnails asked for, per sequence name, from any thread.
class CountingPersistence : public PersistanceServiceImpl {
public:
    explicit CountingPersistence(const std::shared_ptr<Application>& application)
        : PersistanceServiceImpl(application) {}
    // Each call is counted twice under the mutex: in drawn as soon as it starts and in finished
    // after the delay, so a test can tell a thumbnail asked for from one whose drawing is over. A
    // null sequence is counted under the empty name.
    void saveSequenceThumbnail(Sequence* sequence) override {
        {
            std::lock_guard<std::mutex> guard(mutex);
            drawn[sequence ? sequence->getName() : std::string()]++;
        }
        // A thumbnail takes a moment to draw.
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds));
        // The lock is taken again only after the sleep, so other workers can record their own
        // starts while this one waits.
        std::lock_guard<std::mutex> guard(mutex);
        finished[sequence ? sequence->getName() : std::string()]++;
    }
    // Returns a copy made under the lock, so a test can read it while workers keep writing.
    std::map<std::string, int> done() {
        std::lock_guard<std::mutex> guard(mutex);
        return finished;
    }
    // Read by workers without the mutex; the tests shown set it only before starting any work.
    int delayMicroseconds = 300;
    // Like done, but for the calls that have started rather than finished.
    std::map<std::string, int> counts() {
        std::lock_guard<std::mutex> guard(mutex);
        return drawn;
    }

private:
    std::mutex mutex;
    std::map<std::string, int> drawn;
    std::map<std::string, int> finished;
};

class ThumbnailManagerTest : public SequenceFixture {
protected:
    // The manager member is already built when this runs, but it saves only through the service
    // installed here.
    void SetUp() override {
        SequenceFixture::SetUp();
        persistence = std::make_shared<CountingPersistence>(application);
        T_StaticSingleton<ServiceManager>::Instance().setPersistanceService(persistence);
    }
    std::shared_ptr<CountingPersistence> persistence;
    SequenceThumbnailManager manager;
};

// A sequence that is not marked changed gives no drawing and no event, yet the three requested
// workers are still held until stop drops them.
TEST_F(ThumbnailManagerTest, NothingChangedNothingDrawn) {
    addSequence("Calm")->setUpdated(false);
    manager.updateThumbnails(false, 3);
    EXPECT_EQ(manager.getCreatorCount(), 3) << "finished workers stay until the next update";
    EXPECT_TRUE(persistence->counts().empty());
    EXPECT_TRUE(recorder->all().empty());
    manager.stop();
    EXPECT_EQ(manager.getCreatorCount(), 0);
}

// Five changed sequences shared by three workers must each be drawn exactly once and have their
// flags cleared. The deck-ready event is accepted anywhere from once to three times, the worker
// count.
TEST_F(ThumbnailManagerTest, EveryChangedSequenceIsDrawnOnce) {
    for (int i = 0; i < 5; ++i) addSequence("Changed " + std::to_string(i))->setUpdated(true);
    addSequence("Unchanged");
    manager.updateThumbnails(false, 3);

    auto counts = persistence->counts();
    EXPECT_EQ(counts.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(counts["Changed " + std::to_string(i)], 1) << "sequence " << i;
    EXPECT_EQ(counts.count("Unchanged"), 0u);
    for (const auto& sequence : application->getSequences()) EXPECT_FALSE(sequence->isUpdated());
    int ready = recorder->count(DeckThumbnailsReady);
    EXPECT_GE(ready, 1);
    EXPECT_LE(ready, 3);
    // After the update there is no changed sequence left to hand out.
    EXPECT_EQ(manager.getNextUpdatedSquence(), nullptr);
}

// Forty asynchronous requests alternate between two sequences. The manager may hold at most one
// worker per sequence, yet every request is drawn, so each name is counted 20 times and 40 ready
// events arrive.
TEST_F(ThumbnailManagerTest, AsyncThumbnailsDrawACopyOneWorkerPerSequence) {
    Sequence* a = addSequence("A");
    Sequence* b = addSequence("B");
    for (int i = 0; i < 20; ++i) {
        manager.updateAsyncThumbnails(*a);
        manager.updateAsyncThumbnails(*b);
        EXPECT_LE(manager.getCreatorCount(), 2) << "round " << i;
    }
    // The counts are checked only after stop, which must leave no worker behind.
    manager.stop();
    EXPECT_EQ(manager.getCreatorCount(), 0);
    auto counts = persistence->counts();
    EXPECT_EQ(counts["A"], 20);
    EXPECT_EQ(counts["B"], 20);
    EXPECT_EQ(recorder->count(SequenceThumbnailReady), 40);
}

// With a 50 ms drawing, the one-worker update must not return before the asynchronous copy of A
// has finished. The asynchronous worker is then dropped, and only the update's own worker remains.
TEST_F(ThumbnailManagerTest, UpdateWaitsForTheAsyncWorkers) {
    persistence->delayMicroseconds = 50000;
    Sequence* a = addSequence("A");
    manager.updateAsyncThumbnails(*a);
    manager.updateThumbnails(false, 1);
    EXPECT_EQ(persistence->done()["A"], 1) << "the copy was drawn before the update returned";
    EXPECT_EQ(manager.getCreatorCount(), 1) << "only the new worker is held";
}

// The first update draws the four changed sequences once and clears their flags. After that, only
// the asynchronous request in each round draws, while stops and updates with varying worker counts
// interleave.
TEST_F(ThumbnailManagerTest, WorkersStartAndStopRepeatedly) {
    for (int i = 0; i < 4; ++i) addSequence("S" + std::to_string(i))->setUpdated(true);
    manager.updateThumbnails(false, 2);
    // The changed flags are only read from here on: the model has no lock, and
    // the interface sets them only while no worker runs.
    for (int round = 0; round < 30; ++round) {
        // Round r asks for sequence r mod 4, so sequence i is asked for in rounds i, i+4 and so
        // on. For i = 0 that is rounds 0 to 28, eight times, so 1 + 33/4 = 9 drawings. For i = 3
        // it is rounds 3 to 27, seven times, so 1 + 30/4 = 8.
        manager.updateAsyncThumbnails(*application->getSequences()[round % 4]);
        // The first argument alternates each round, and the worker count cycles through 1, 2, 3.
        manager.updateThumbnails(round % 2 == 0, static_cast<unsigned short>(1 + round % 3));
        // Every third round, starting with round 0, also stops the manager between updates.
        if (round % 3 == 0) manager.stop();
    }
    manager.stop();
    EXPECT_EQ(manager.getCreatorCount(), 0);
    auto counts = persistence->counts();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(counts["S" + std::to_string(i)], 1 + (30 + 3 - i) / 4) << "once changed, then every fourth round";
}

// A second thread calls stop in a tight loop while this thread keeps starting asynchronous and
// synchronous work. Afterwards the manager must hold no worker.
TEST_F(ThumbnailManagerTest, StopFromAnotherThreadWhileUpdating) {
    Sequence* a = addSequence("A");
    std::atomic<bool> done{false};
    std::thread stopper([&] {
        while (!done.load()) manager.stop();
    });
    for (int i = 0; i < 50; ++i) {
        manager.updateAsyncThumbnails(*a);
        manager.updateThumbnails(true, 2);
    }
    // The flag is set before the join, since the stopper's loop runs until it sees it.
    done.store(true);
    stopper.join();
    manager.stop();
    EXPECT_EQ(manager.getCreatorCount(), 0);
}

// Five changed sequences, three workers and a 200 ms limit: the drawing of Stuck is held until the
// callback releases it.
TEST_F(ThumbnailManagerTest, AWatchedUpdateStopsAStuckPictureAndDrawsTheRest) {
    // "Stuck" is drawn until the watcher gives up on it; the others go on.
    class StuckPersistence : public CountingPersistence {
    public:
        using CountingPersistence::CountingPersistence;
        // Waits on released before counting, so Stuck's start is recorded only after the callback
        // lets it go.
        void saveSequenceThumbnail(Sequence* sequence) override {
            if (sequence && sequence->getName() == "Stuck")
                while (!released.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            CountingPersistence::saveSequenceThumbnail(sequence);
        }
        std::atomic<bool> released{false};
    };
    // Replaces the counting service installed by SetUp; the fixture's own persistence is not
    // consulted in this test.
    auto stuck = std::make_shared<StuckPersistence>(application);
    T_StaticSingleton<ServiceManager>::Instance().setPersistanceService(stuck);
    addSequence("Stuck")->setUpdated(true);
    for (int i = 0; i < 4; ++i) addSequence("Changed " + std::to_string(i))->setUpdated(true);
    // Counts only the callback calls that release Stuck; earlier calls, made while the others
    // still draw, return without counting.
    std::atomic<int> stalls{0};
    manager.updateThumbnailsWatched(3, std::chrono::milliseconds(200), [&] {
        // A busy machine may hold a worker past the limit while the others
        // still draw: the watcher then calls again, and "Stuck" is let go
        // only once every other picture is done, so that the watcher is seen
        // to keep waiting for the rest.
        if (stuck->done().size() < 4u) return;
        ++stalls;
        stuck->released.store(true);
    });
    // A single counted call shows the callback fired only once it could release Stuck; any earlier
    // calls returned without counting.
    EXPECT_EQ(stalls.load(), 1);
    EXPECT_EQ(stuck->done().size(), 5u) << "every worker was waited for";
    // The three workers stay held after a watched update, as after a plain one.
    EXPECT_EQ(manager.getCreatorCount(), 3);

    // Nothing stuck: the watcher never calls.
    for (int i = 0; i < 4; ++i) application->getSequences()[i + 1]->setUpdated(true);
    // Only the four other sequences are marked changed again, since Stuck was added first at index
    // 0. With a long limit the callback must never fire, and Changed 0 reaches its second drawing.
    manager.updateThumbnailsWatched(3, patience::scaled(std::chrono::milliseconds(60000)), [&] { ++stalls; });
    EXPECT_EQ(stalls.load(), 1);
    EXPECT_EQ(stuck->counts()["Changed 0"], 2);
    manager.stop();
}

// ---------------------------------------------------------------------------
// The real blitter and image plug-ins, loaded once from a private folder.

struct PluginWorld {
    // The sandbox holds the blitter and image plug-in files; the service tables below are taken
    // from it.
    PluginSandbox plugins{{RASTRIX_PLUGIN_FILE, IMAGE_PLUGIN_FILE}};
    std::shared_ptr<BlitterServiceWrapper> blitter;
    std::shared_ptr<ImageServiceWrapper> images;

    // A function-local static, built on first use and kept for the whole process, so the plug-ins
    // are loaded at most once across all tests.
    static PluginWorld& get() {
        static PluginWorld world;
        return world;
    }
    // A wrapper is made only when the sandbox returns that service; otherwise it stays null, and
    // ThumbnailFileTest skips.
    PluginWorld() {
        if (auto* blit = static_cast<BlitterServices*>(plugins.service(kServiceBlitter)))
            blitter = std::make_shared<BlitterServiceImpl>(blit);
        if (auto* jpeg = static_cast<JpegService*>(plugins.service(kServiceImage)))
            images = std::make_shared<ImageServiceImpl>(jpeg);
    }
    // The wrappers are released in the destructor body, which runs before the sandbox member is
    // destroyed.
    ~PluginWorld() {
        blitter.reset();
        images.reset();
    }
};

// Joined to the patterns folder when the script file is written, and passed as is to PatternFile.
const char* const kPattern = "two-tone.pat";

// Scripts that draw red over their top half and blue below.
class TwoToneScripts : public FakeScripts {
public:
    // The context handed back to the caller; it owns the bitmap currently drawn.
    struct Canvas {
        CBitMap* bitmap = nullptr;
    };
    // Ignores the name and paints the canvas at once at the requested size.
    void* loadScriptByName(const std::string&, int width, int height) override {
        auto* canvas = new Canvas;
        draw(canvas, width, height);
        return canvas;
    }
    // Frees the bitmap first, then the context made by loadScriptByName.
    void releseScript(void* context) override {
        auto* canvas = static_cast<Canvas*>(context);
        ReleaseBitmap(canvas->bitmap);
        delete canvas;
    }
    CBitMap* getBitMap(void* context) override { return static_cast<Canvas*>(context)->bitmap; }
    // Repaints at the new size, freeing the old bitmap first.
    void resize(void* context, int width, int height) override { draw(static_cast<Canvas*>(context), width, height); }
    int getSupportNumColors(void*) override { return 0; }
    int getSupportShapes(void*) override { return 0; }
    int getSupportText(void*) override { return 0; }
    int getNumberOfShapes(void*) override { return 0; }
    // Every script reports a fixed duration of 4000 and no colours, shapes or text.
    int getDuration(void*) override { return 4000; }

private:
    // Replaces the canvas bitmap with a 32-bit one of at least 1 by 1 and fills it row by row,
    // stepping by rowBytes rather than width. The top colour covers rows below height/2: height 5
    // gives two top rows and three bottom ones, and height 120 gives sixty of each.
    static void draw(Canvas* canvas, int width, int height) {
        ReleaseBitmap(canvas->bitmap);
        width = width > 0 ? width : 1;
        height = height > 0 ? height : 1;
        canvas->bitmap = AllocBitmap(width, height, 32, 0);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(canvas->bitmap->data) +
                                                    static_cast<size_t>(y) * canvas->bitmap->rowBytes);
            for (int x = 0; x < width; ++x) row[x] = y < height / 2 ? 0xFFFF0000u : 0xFF0000FFu;
        }
    }
};

// Two-tone scripts that fail as the case asks: not loaded at all, or stopped
// (the program closing) while the picture is drawn.
class FailingScripts : public TwoToneScripts {
public:
    // Both flags are set before the service is installed.
    bool loads = true;
    bool stoppedWhileDrawing = false;
    // With loads false no context is returned, as if the script could not be loaded.
    void* loadScriptByName(const std::string& name, int width, int height) override {
        return loads ? TwoToneScripts::loadScriptByName(name, width, height) : nullptr;
    }
    // While stoppedWhileDrawing is set, each render raises the stop count. It is atomic so renders
    // from other threads can count without a lock.
    void renderScriptForTime(void*, unsigned) override {
        if (stoppedWhileDrawing) stops.fetch_add(1);
    }
    unsigned getScriptStops() const override { return stops.load(); }

private:
    std::atomic<unsigned> stops{0};
};

class ThumbnailFileTest : public SequenceFixture {
protected:
    // Skips the test when either plug-in is missing. Otherwise it installs the real blitter and
    // image wrappers and the two-tone scripts, writes the pattern file and gives the default zone
    // a 160 by 120 canvas.
    void SetUp() override {
        SequenceFixture::SetUp();
        PluginWorld& world = PluginWorld::get();
        if (!world.blitter || !world.images) GTEST_SKIP() << "the 'BLIT' or 'JPEG' plug-in could not be loaded";
        ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
        services.setBlitterService(world.blitter);
        services.setImageService(world.images);
        services.setTrellScriptService(std::make_shared<TwoToneScripts>());
        // The pattern's script file, which the fake scripts do not read.
        std::filesystem::create_directories(files->getPatternsPathStr());
        std::ofstream(files->getPatternsPathStr() + kPattern) << "void render() {}\n";
        Zone* canvas = application->getDefaultZone();
        canvas->setTop(0);
        canvas->setLeft(0);
        canvas->setBottom(120);
        canvas->setRight(160);
    }
    // A new sequence, shown, whose bottom layer the pattern fills.
    Sequence* coveredSequence(const std::string& name) {
        // The new sequence is read back as the programming cue; null means none was made.
        sequenceService->createSequence(name, matrix);
        Sequence* sequence = application->getProgrammingCue();
        if (!sequence) return nullptr;
        auto* pattern = new PatternFile(kPattern);
        // The pattern is 32 cells long and marks its layer as occupied.
        pattern->setDurationInCells(32);
        pattern->getVisualSettings().setLayerOccupied(true);
        sequence->getLayer(0)->addElement(pattern);
        return sequence;
    }
};

TEST_F(ThumbnailFileTest, ChangedSequenceGetsAnUprightThumbnail) {
    Sequence* sequence = coveredSequence("Cover");
    ASSERT_NE(sequence, nullptr);
    sequence->setUpdated(true);
    addSequence("Unchanged");

    SequenceThumbnailManager manager;
    // Two workers for one changed sequence, then stop before the file is checked.
    manager.updateThumbnails(false, 2);
    manager.stop();

    std::string path = sequence->getSequenceThumbnail();
    // The thumbnail is named after the sequence, with a .tmb extension, in the sequences folder.
    EXPECT_EQ(path, sequencesFolder() + "Cover.tmb");
    ASSERT_TRUE(std::filesystem::exists(path)) << logger->all();
    EXPECT_FALSE(std::filesystem::exists(sequencesFolder() + "Unchanged.tmb"));
    EXPECT_EQ(recorder->count(DeckThumbnailsReady), 1);

    // The sequence menu reads it with the general reader and mirrors it.
    QImageReader reader(QString::fromStdString(path));
    // The .tmb extension names no image format, so the reader has to recognise it from the bytes.
    reader.setDecideFormatFromContent(true);
    // mirrored(false, true) flips top and bottom only; after that flip the top must be red.
    QImage shown = reader.read().mirrored(false, true);
    ASSERT_FALSE(shown.isNull()) << reader.errorString().toStdString();
    // 256 by 192 keeps the canvas's 4:3 shape, since 160/120 = 256/192.
    EXPECT_EQ(shown.width(), 256);
    EXPECT_EQ(shown.height(), 192);
    // Row 20 lies in the top half and row 170 in the bottom half of the 192 rows.
    EXPECT_EQ(QColor(shown.pixel(128, 20)), QColor(255, 0, 0)) << "top must be red";
    EXPECT_EQ(QColor(shown.pixel(128, 170)), QColor(0, 0, 255)) << "bottom must be blue";

    // Each edit of the programming sequence redraws it from a copy.
    std::filesystem::remove(path);
    // With the file removed first, its reappearance shows that the asynchronous redraw wrote it,
    // with its own ready event.
    manager.updateAsyncThumbnails(*sequence);
    manager.stop();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(recorder->count(SequenceThumbnailReady), 1);
}

TEST_F(ThumbnailFileTest, APictureWithAPatternThatCannotBeDrawnKeepsThePreviousThumbnail) {
    // present says whether the script file exists, loads and stoppedWhileDrawing set the fake
    // scripts, and written is the expected outcome.
    struct Case {
        const char* name;
        bool present;
        bool loads;
        bool stoppedWhileDrawing;
        bool written;
    };
    // Only the first case may replace the file; each failing case must keep the previous bytes and
    // log that it did.
    const Case cases[] = {
        {"the pattern draws", true, true, false, true},
        {"the pattern's script cannot be loaded", true, false, false, false},
        {"the pattern's script file is gone (its context shows the error)", false, true, false, false},
        {"the scripts are stopped while the picture is drawn", true, true, true, false},
    };
    // Plain text rather than an image, so any rewrite shows up in a byte comparison.
    const std::string previous = "a good thumbnail from before, byte for byte";
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script = files->getPatternsPathStr() + kPattern;
        // The shared pattern file is recreated or removed for each case, since the third case
        // removes it and the fourth needs it back.
        if (c.present)
            std::ofstream(script) << "void render() {}\n";
        else
            std::filesystem::remove(script);
        auto scripts = std::make_shared<FailingScripts>();
        scripts->loads = c.loads;
        scripts->stoppedWhileDrawing = c.stoppedWhileDrawing;
        T_StaticSingleton<ServiceManager>::Instance().setTrellScriptService(scripts);
        // A fresh name per case keeps earlier cases' files and log lines from matching.
        const std::string name = "Covered " + std::to_string(++number);
        Sequence* sequence = coveredSequence(name);
        ASSERT_NE(sequence, nullptr);
        const std::string path = sequencesFolder() + name + ".tmb";
        // The earlier thumbnail that a failed drawing must leave as it is.
        std::ofstream(path, std::ios::binary) << previous;
        sequence->setUpdated(true);

        SequenceThumbnailManager manager;
        manager.updateThumbnails(false, 1);
        manager.stop();

        const std::string now = readFile(path);
        if (c.written) {
            EXPECT_NE(now, previous) << logger->all();
            QImageReader reader(QString::fromStdString(path));
            reader.setDecideFormatFromContent(true);
            // A rewritten thumbnail must be a readable image 256 pixels wide, as in the upright
            // test.
            EXPECT_EQ(reader.read().width(), 256) << reader.errorString().toStdString();
        } else {
            EXPECT_EQ(now, previous) << "the previous thumbnail was overwritten";
            EXPECT_NE(logger->all().find("Thumbnail of sequence '" + name + "' not drawn whole: the previous one is kept"),
                      std::string::npos)
                << logger->all();
        }
        // The changed flag is cleared in every case, whether the thumbnail was written or kept.
        EXPECT_FALSE(sequence->isUpdated());
    }
}

}  // namespace
