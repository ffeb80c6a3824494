// The entry commands, the table and the control block exchange.

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "ScriptWorld.h"

namespace {

// A fresh copy of the library with its own globals, driven by hand.
struct FreshCopy {
    // The temporary folder that holds this copy of the library; the destructor removes it.
    std::string folder;
    void* handle = nullptr;
    PluginMainFunc entry = nullptr;
    ZandrelData host{};
    // Control block passed to plugin_main; hostData points at host, so a test can set the host
    // version before sending a command.
    EffectCommunicator com{};

    // Copies the library to a new path because dlopen on a path that is already loaded returns the
    // existing handle. The copy gets its own globals, untouched by ScriptWorld's initialised
    // instance. RTLD_LOCAL keeps its symbols out of global lookup, and RTLD_NODELETE keeps the
    // image mapped after dlclose. mkdtemp fills in the XXXXXX in pattern's buffer.
    FreshCopy() {
        std::string pattern = (std::filesystem::temp_directory_path() / "trellscript-copy-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        std::string path = folder + "/trellscript.so";
        std::filesystem::copy_file(TRELLSCRIPT_PLUGIN_FILE, path);
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (handle) entry = reinterpret_cast<PluginMainFunc>(dlsym(handle, "plugin_main"));
        com.hostData = &host;
    }
    ~FreshCopy() {
        if (handle) dlclose(handle);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // Clears result before each call so that a command which writes no result reads back as 0.
    int64_t send(ComCommand command) {
        com.command = command;
        com.result = 0;
        entry(&com);
        return com.result;
    }
};

// Byte-by-byte check; it returns true when size is 0.
bool allZero(const void* memory, size_t size) {
    auto* bytes = static_cast<const uint8_t*>(memory);
    for (size_t i = 0; i < size; ++i)
        if (bytes[i]) return false;
    return true;
}

}  // namespace

// The copy is never initialised, so the service table must be all zero until ComInitService. With
// the host version set to kLowestRefusedHostVersion, initialisation must leave instance null and
// the table still zeroed.
TEST(TrellScriptEntry, AnswersItsCodeAndAZeroTableBeforeInitialisationAndRefusesAnOldHost) {
    FreshCopy copy;
    ASSERT_NE(copy.entry, nullptr);
    EXPECT_EQ(copy.send(ComGetExtensionTag), kTagService);
    EXPECT_EQ(copy.send(ComReadServiceName), kServiceTrellScript);
    auto* table = reinterpret_cast<TrellScriptService*>(copy.send(ComReadServicePtr));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(allZero(table, sizeof *table));

    copy.host.version = kLowestRefusedHostVersion;
    copy.send(ComInitService);
    EXPECT_EQ(copy.com.instance, nullptr);
    EXPECT_TRUE(allZero(table, sizeof *table)) << "a refused host gets no functions";
}

// Uses the table ScriptWorld already initialised. The slot number in a failure message is the
// position in the array below, not an offset in the table.
TEST(TrellScriptEntry, InitialisationFillsTheTable) {
    TrellScriptService& t = *ScriptWorld::get().table;
    EXPECT_EQ(t.head.version, 0x10000);
    EXPECT_NE(t.head.communicator, nullptr);
    EXPECT_NE(t.mutex, nullptr);
    void* const slots[] = {reinterpret_cast<void*>(t.LoadScript),     reinterpret_cast<void*>(t.ScriptInit),
                           reinterpret_cast<void*>(t.ScriptInitWithTime), reinterpret_cast<void*>(t.ScriptRender),
                           reinterpret_cast<void*>(t.ScriptRenderWithTime), reinterpret_cast<void*>(t.ScriptRelease),
                           reinterpret_cast<void*>(t.ScriptGetBitMap), reinterpret_cast<void*>(t.ScriptGetControl),
                           reinterpret_cast<void*>(t.ScriptSetControl), reinterpret_cast<void*>(t.ScriptSetAudio),
                           reinterpret_cast<void*>(t.ScriptGetShape), reinterpret_cast<void*>(t.ScriptGetShapeName),
                           reinterpret_cast<void*>(t.ScriptReleaseBitMap),
                           reinterpret_cast<void*>(t.ScriptGetNumberOfShapes), reinterpret_cast<void*>(t.ScriptResize),
                           reinterpret_cast<void*>(t.ScriptSetText), reinterpret_cast<void*>(t.ScriptGetNumberOfFonts),
                           reinterpret_cast<void*>(t.ScriptGetFontName)};
    for (size_t i = 0; i < sizeof slots / sizeof slots[0]; ++i) EXPECT_NE(slots[i], nullptr) << "slot " << i;
}

class ControlTest : public ScriptTest {};

// After duration is zeroed, every byte, padding included, must be 0; a fresh context sets nothing
// but duration.
TEST_F(ControlTest, FreshContextHasDurationOneThousandAndNothingElse) {
    void* c = load("fresh.ks", "void render() {}");
    ASSERT_NE(c, nullptr);
    script_control copy = *t.ScriptGetControl(c);
    EXPECT_EQ(copy.duration, 1000);
    copy.duration = 0;
    EXPECT_TRUE(allZero(&copy, sizeof copy));
}

// The host overwrites every field. Afterwards duration, supportText, numColors and
// supportAudioInput keep the script's values (3000, 1, 0, 0), while rotation, colors, shapeNum,
// textFontIndex, textBold and textOblique take the host's values.
TEST_F(ControlTest, HostSetsOnlyItsOwnFields) {
    void* c = load("own.ks", "void init() { SupportText(); SetDuration(3000); } void render() {}");
    start(c);
    script_control block = *t.ScriptGetControl(c);
    block.duration = 7;
    block.supportText = 0;
    block.numColors = 5;
    block.supportAudioInput = 1;
    block.rotation = 250;
    block.colors[9] = 0x11223344;
    block.shapeNum = 3;
    block.textFontIndex = 4;
    block.textBold = 1;
    block.textOblique = 1;
    ASSERT_NE(t.ScriptSetControl(c, &block), nullptr);
    script_control after = *t.ScriptGetControl(c);
    EXPECT_EQ(after.duration, 3000);
    EXPECT_EQ(after.supportText, 1);
    EXPECT_EQ(after.numColors, 0);
    EXPECT_EQ(after.supportAudioInput, 0);
    EXPECT_EQ(after.rotation, 250);
    EXPECT_EQ(after.colors[9], 0x11223344);
    EXPECT_EQ(after.shapeNum, 3);
    EXPECT_EQ(after.textFontIndex, 4);
    EXPECT_EQ(after.textBold, 1);
    EXPECT_EQ(after.textOblique, 1);
}

// An unknown handle still gets a readable zeroed control block, but ScriptSetControl refuses it
// with nullptr. Render and release ignore it, and the refusals log "Failed to get the
// gfx_context.".
TEST_F(ControlTest, UnknownHandlesAreRefusedWithALogLine) {
    int unrelated = 0;
    script_control* copy = t.ScriptGetControl(&unrelated);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(allZero(copy, sizeof *copy));
    EXPECT_EQ(t.ScriptSetControl(&unrelated, copy), nullptr);
    EXPECT_EQ(t.ScriptGetBitMap(nullptr), nullptr);
    t.ScriptRenderWithTime(&unrelated, 5);
    t.ScriptRelease(&unrelated);
    EXPECT_NE(log().find("Failed to get the gfx_context."), std::string::npos);
}

// ScriptGetControl returns a per-thread copy: the other thread's read of b gets a different
// pointer and leaves this thread's block for a at 1111.
TEST_F(ControlTest, EachThreadReadsItsOwnCopy) {
    void* a = load("a.ks", "void init() { SetDuration(1111); } void render() {}");
    void* b = load("b.ks", "void init() { SetDuration(2222); } void render() {}");
    start(a);
    start(b);
    script_control* mine = t.ScriptGetControl(a);
    script_control* theirs = nullptr;
    int32_t theirDuration = 0;
    std::thread other([&] {
        theirs = t.ScriptGetControl(b);
        theirDuration = theirs->duration;
    });
    other.join();
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(mine->duration, 1111) << "another thread's read must not overwrite this thread's copy";
    EXPECT_EQ(theirDuration, 2222);
}

TEST_F(ControlTest, ThreadsThatRenderLeaveNothingBehind) {
    // Playback threads come and go; what the script library keeps for a
    // thread that ran a script goes when the thread ends (a leak check at
    // exit shows any that stays).
    void* script = load("threads.ks", "void init() { SetDuration(500); } void render() { ClearPort(); }");
    start(script);
    for (int round = 0; round < 3; ++round) {
        // Each round starts a new thread at time 0, 10 or 20, renders once, and lets the thread
        // end.
        std::thread player([&] { t.ScriptRenderWithTime(script, 10 * round); });
        player.join();
    }
    EXPECT_EQ(t.ScriptGetControl(script)->duration, 500);
}

// Engine threads load patterns at once: every load is served, each script
// gets its own globals, and what serves them is one thread of the plug-in's,
// named apart from the program's threads, that stays for the next loads.
TEST_F(ControlTest, ThreadsLoadingAtOnceAreServedOneAtATimeByTheLoaderThread) {
    // d starts at 100 and init adds 1, so every context must report 101. Shared globals would give
    // 102, 103 and so on, and a second init would give 102.
    writeFile("own-duration.ks",
              "int d = 100; void init() { d += 1; SetDuration(d); } void render() { ClearPort(); }");
    const std::string path = ScriptWorld::get().folder + "own-duration.ks";
    const int kThreads = 6;
    std::vector<void*> loaded(kThreads, nullptr);
    std::vector<int> durations(kThreads, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            loaded[i] = t.LoadScript(path.c_str(), 32, 16);
            if (!loaded[i]) return;
            t.ScriptInitWithTime(loaded[i], 0);
            durations[i] = t.ScriptGetControl(loaded[i])->duration;
        });
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < kThreads; ++i) {
        ASSERT_NE(loaded[i], nullptr) << "thread " << i;
        // Hands each context to the fixture's list alongside those made through load.
        contexts.push_back(loaded[i]);
        EXPECT_EQ(durations[i], 101) << "thread " << i << ": globals of its own, initialised once";
    }
    int loaders = 0;
    // Counts this process's threads whose comm name is "script loader"; after six loads at once
    // there must be exactly one.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name == "script loader") ++loaders;
    }
    EXPECT_EQ(loaders, 1);
}

// ScriptGetShapeName formats "Shape <index>" and keeps at most length − 1 characters plus a
// terminator. Length 5 gives "Shap", and length 1 gives "". The rest of the buffer up to length is
// zeroed, and the byte at length must keep its 'x'.
TEST_F(ControlTest, ShapeNamesStayInsideTheCallersBuffer) {
    struct Case {
        int index;
        int length;
        const char* expected;
    } cases[] = {{12, 32, "Shape 12"}, {12, 5, "Shap"}, {-3, 16, "Shape -3"}, {7, 1, ""}};
    for (const Case& c : cases) {
        char buffer[40];
        std::memset(buffer, 'x', sizeof buffer);
        t.ScriptGetShapeName(nullptr, c.index, c.length, buffer);
        EXPECT_STREQ(buffer, c.expected) << "index " << c.index << " length " << c.length;
        for (int i = static_cast<int>(std::strlen(c.expected)); i < c.length; ++i)
            EXPECT_EQ(buffer[i], 0) << "byte " << i << " of length " << c.length;
        EXPECT_EQ(buffer[c.length], 'x') << "wrote past length " << c.length;
    }
}

TEST_F(ControlTest, ReleaseBitMapFreesPixelsOnlyWhenTheRecordOwnsThem) {
    // A record made with calloc and ownsData 0 points at static pixels. Release must free only the
    // record, and a null pointer must be accepted.
    auto* borrowed = static_cast<CBitMap*>(std::calloc(1, sizeof(CBitMap)));
    static uint32_t pixels[4];
    borrowed->data = pixels;
    borrowed->ownsData = 0;
    t.ScriptReleaseBitMap(borrowed);  // frees the record only: the static pixels stay
    t.ScriptReleaseBitMap(nullptr);
    void* c = load("thumb.ks", "void render() {}");
    // A thumbnail from ScriptGetShape owns its pixels, so releasing it frees both the record and
    // the pixels.
    CBitMap* owned = t.ScriptGetShape(c, 0, 8, 8);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->ownsData, 1);
    t.ScriptReleaseBitMap(owned);
}
