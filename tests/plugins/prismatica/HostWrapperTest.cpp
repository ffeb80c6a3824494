// The plug-in through the host's own wrapper of the 'EFFX' table, on a
// playing sequence: the colour effect of a cue shows in the mixed frame, and
// a running effect over the mixed frames follows the effect clock.

#include <filesystem>
#include <map>

#include "IdleServices.h"
#include "PrismaticaWorld.h"
#include "RecordingLogger.h"
#include "TempHome.h"
#include "core/FileSystemServiceImpl.h"
#include "core/HostFunctions.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "model/Layer.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"
#include "model/VisualEffect.h"
#include "playback/PlaybackAttributes.h"
#include "playback/PlaybackEffect.h"
#include "playback/PlaybackFactory.h"
#include "playback/ZoneDestinationRectangleCalculator.h"
#include "services/BlitterServiceImpl.h"
#include "services/EffectServiceImpl.h"
#include "services/ZoneService.h"

namespace {

// Patterns named "solid-RRGGBB.pat" draw that colour everywhere.
class SolidPatterns : public IdleScriptService {
public:
    // Each load allocates a Context that the host hands back as an opaque pointer, and
    // releseScript is where it and its bitmap are freed. The bitmap starts null, and draw releases
    // whatever bitmap the context held before it allocates a new one.
    void* loadScriptByName(const std::string& name, int width, int height) override {
        auto* context = new Context{name, nullptr};
        draw(context, width, height);
        return context;
    }
    // A path is treated exactly like a name, so the colour is still read from characters 6 to 11
    // of the string as given.
    void* loadScript(const char* path, int width, int height) override { return loadScriptByName(path, width, height); }
    void releseScript(void* context) override {
        ReleaseBitmap(static_cast<Context*>(context)->bitmap);
        delete static_cast<Context*>(context);
    }
    CBitMap* getBitMap(void* context) override { return static_cast<Context*>(context)->bitmap; }
    // Every pattern reports the same length, whatever its name or colour.
    int getDuration(void*) override { return 10000; }
    // Resizing redraws the same colour at the new size and replaces the previous bitmap.
    void resize(void* context, int width, int height) override { draw(static_cast<Context*>(context), width, height); }

private:
    // The name is kept beside the bitmap because resize has to parse the colour from it again.
    struct Context {
        std::string name;
        CBitMap* bitmap;
    };
    static void draw(Context* context, int width, int height) {
        ReleaseBitmap(context->bitmap);
        // Zero or negative sizes are raised to 1 so a bitmap is always allocated. The loop below
        // writes 4 bytes per pixel, which matches the 32 passed here.
        context->bitmap = AllocBitmap(std::max(width, 1), std::max(height, 1), 32, 3);
        // Characters 6 to 11 are parsed as hex: "solid-C86432.pat" gives 0xC86432, and the top
        // byte is forced to 0xFF. substr throws if the name is shorter than 6 characters, and
        // stoul throws if those characters do not start with a hex digit.
        const uint32_t colour = 0xFF000000u | static_cast<uint32_t>(std::stoul(context->name.substr(6, 6), nullptr, 16));
        // Rows are addressed through rowBytes rather than width times 4, so any row padding is
        // skipped.
        for (int y = 0; y < bitmapHeight(*context->bitmap); ++y)
            for (int x = 0; x < bitmapWidth(*context->bitmap); ++x)
                std::memcpy(static_cast<uint8_t*>(context->bitmap->data) + y * context->bitmap->rowBytes + x * 4,
                            &colour, 4);
    }
};

// Stores no zones. Every rectangle query answers with the same canvas, and every name list is
// empty.
class CanvasZones : public ZoneService {
public:
    CanvasZones() : ZoneService(nullptr) {}
    void clearZones() override {}
    void addZone(Zone*) override {}
    void removeZone(long long) override {}
    Zone* getZone(long long) override { return nullptr; }
    Zone* getZone(std::string) override { return nullptr; }
    // Whatever zone id is asked for, the answer is the whole canvas.
    CRect getZoneRectangle(long long) override { return canvas; }
    CRect getDefaultZoneRectangle() override { return canvas; }
    std::vector<std::string> getZoneNames() override { return {}; }
    std::vector<std::string> getCustomZoneNames() override { return {}; }
    Zone* getDefaultZone() override { return nullptr; }

    CRect canvas{0, 0, 120, 160};
};

// Reads one 32-bit pixel with no bounds check and masks off the top byte, so alpha never affects
// comparisons against rgb(...) values. It is only meaningful on 32-bit bitmaps.
uint32_t pixel(const CBitMap* b, int x, int y) {
    uint32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(b->data) + y * b->rowBytes + x * 4, 4);
    return v & 0xFFFFFF;
}

class PrismaticaHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrismaticaWorld& world = PrismaticaWorld::get();
        home = std::make_unique<TempHome>();
        logger = std::make_shared<RecordingLogger>();
        // The Trace logger is a process-wide singleton; TearDown sets it back to null so later
        // tests do not log into this fixture's logger.
        T_StaticSingleton<Trace>::Instance().setLogger(logger);
        ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
        // ServiceManager is a static singleton that keeps its state across tests, so whatever an
        // earlier test installed is cleared before this test installs its own services.
        services.reset();
        auto files = std::make_shared<FileSystemServiceImpl>();
        // The patterns directory is created under the path the file-system service reports, before
        // that service is installed.
        std::filesystem::create_directories(files->getPatternsPathStr());
        services.setFileSystemService(files);
        // The blitter and effect services wrap the world's tables, so the host's own service code
        // is what calls into the plug-in.
        services.setBlitterService(std::make_shared<BlitterServiceImpl>(world.blitter));
        services.setEffectService(std::make_shared<EffectServiceImpl>(world.effects));
        // Patterns come from SolidPatterns, so each cue's picture is a single known colour.
        services.setTrellScriptService(std::make_shared<SolidPatterns>());
        services.setZoneService(std::make_shared<CanvasZones>());
        attributes = std::make_shared<PlaybackAttributes>(160, 120, 40);
        attributes->setFramerate(40);
    }

    // The playback tree is destroyed while the services it was built with are still installed. The
    // singletons are then reset for the next test, and the temporary home is removed last.
    void TearDown() override {
        tree.reset();
        T_StaticSingleton<ServiceManager>::Instance().reset();
        T_StaticSingleton<Trace>::Instance().setLogger(nullptr);
        home.reset();
    }

    // One layer holding one pattern cue over the whole canvas, with the
    // colour gains given.
    PatternFile* playOne(Sequence& sequence, const std::string& pattern, int red = 255, int green = 255, int blue = 255) {
        auto* cue = new PatternFile(pattern);
        cue->setStartCell(0);
        // The cue starts at cell 0 and lasts 64 cells, which covers every position the tests jump
        // to.
        cue->setDurationInCells(64);
        cue->getMixingSettings().setCopyMode(TRANSFERT_COPY);
        // Gains run from 0 to 255; a gain of 255 scales a channel by 255/256, which turns 200 into
        // 199.
        cue->getMixingSettings().setEffectR(red);
        cue->getMixingSettings().setEffectG(green);
        cue->getMixingSettings().setEffectB(blue);
        auto* layer = new Layer(0);
        layer->addElement(cue);
        sequence.addLayer(layer);
        // The factory visits the whole sequence and builds the playback tree that
        // getConstructedPlayback returns.
        PlaybackFactory factory(attributes, std::make_shared<ZoneDestinationRectangleCalculator>(attributes), false);
        sequence.acceptVisit(&factory);
        // Taking the new tree destroys any tree an earlier call left in the fixture.
        tree.reset(factory.getConstructedPlayback());
        return cue;
    }

    std::unique_ptr<TempHome> home;
    std::shared_ptr<RecordingLogger> logger;
    std::shared_ptr<PlaybackAttributes> attributes;
    std::unique_ptr<Playback> tree;
};

}  // namespace

TEST_F(PrismaticaHostTest, TheColourGainsOfACueShowInTheMixedFrame) {
    Sequence sequence;
    playOne(sequence, "solid-C86432.pat", 255, 0, 128);
    ASSERT_NE(tree, nullptr);
    // Three positions inside the cue's span check that the gains hold at every time, not only at
    // the start.
    for (double ms : {0.0, 100.0, 800.0}) {
        tree->jumpTo(ms);
        std::shared_ptr<Frame> frame = tree->getFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->getBitMap(), nullptr);
        // Red at full gain keeps 255/256 of itself; green is gone; blue is halved.
        EXPECT_EQ(hex(pixel(frame->getBitMap(), 80, 60)), hex(rgb(199, 0, 25))) << "at " << ms << " ms";
    }
}

TEST_F(PrismaticaHostTest, ARunningEffectOverTheMixedFramesFollowsTheEffectClock) {
    Sequence sequence;
    playOne(sequence, "solid-FFFFFF.pat");
    ASSERT_NE(tree, nullptr);
    // The slots are Speed, Hue and Softness in the order listed in LibraryTest's table.
    auto strobe = std::make_shared<VisualEffect>("Stroboscope", 3);
    strobe->setParam(0, 52);
    strobe->setParam(1, 85);
    strobe->setParam(2, 255);
    strobe->setEnabled(true);
    PlaybackEffect output(tree.get(), strobe, attributes);
    struct Step {
        uint64_t effectTime;
        uint32_t expected;
    } steps[] = {{5000, rgb(254, 254, 254)}, {5300, rgb(254, 254, 254)}, {5800, rgb(0, 254, 0)}, {6100, rgb(254, 254, 254)}};
    double position = 0;
    for (const Step& s : steps) {
        // The sequence position moves just 25 per step and the pattern is a constant colour, so
        // any change in the output comes from the effect clock.
        tree->jumpTo(position += 25);
        // The effect time has to be set before getFrame, because the render inside getFrame reads
        // it.
        attributes->setOutputEffectTime(s.effectTime);
        std::shared_ptr<Frame> frame = output.getFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(hex(pixel(frame->getBitMap(), 10, 100)), hex(s.expected)) << "effect time " << s.effectTime;
    }
}

TEST_F(PrismaticaHostTest, AnEffectNameThePlugInDoesNotKnowPassesTheFrame) {
    Sequence sequence;
    playOne(sequence, "solid-102030.pat");
    // The plug-in refuses to start this name (see LibraryTest), so PlaybackEffect has no running
    // effect to apply.
    auto unknown = std::make_shared<VisualEffect>("Kaleidoscope", 0);
    unknown->setEnabled(true);
    PlaybackEffect output(tree.get(), unknown, attributes);
    tree->jumpTo(10);
    std::shared_ptr<Frame> frame = output.getFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(hex(pixel(frame->getBitMap(), 5, 5)), hex(rgb(0x10, 0x20, 0x30)));
}
