/*
 * Builds one process-wide ScriptWorld that makes private temporary folders for test scripts and
 * plug-in state, points XDG_STATE_HOME at the state folder, and starts the plug-in's service table
 * through the host. ScriptTest fixtures drive that table to load, start, render and release script
 * contexts. Each fixture records the log's size at SetUp so that log() and printed() see only the
 * current test's messages, and it releases leftover contexts in TearDown. FakeAudio and FakeBeat
 * build static service tables whose lambdas count calls or hand back static fields. Free helpers
 * read 32-bit pixels from a CBitMap through its row stride.
 */
#include "ScriptWorld.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// mkdtemp fills in the six X characters in place and creates the folder; the trailing slash lets
// callers append file names directly.
std::string makeTempFolder(const char* name) {
    std::string pattern = (fs::temp_directory_path() / name).string() + "-XXXXXX";
    return std::string(mkdtemp(pattern.data())) + "/";
}

// cairo 1.16 keeps no reference to a font pattern it duplicates when it makes
// a face by family name; sanitizer builds report that as a leak of fontconfig's.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// The world is made before any test, so the plug-in's log goes to its folder
// whatever a test later does with the environment.
class WorldEnvironment : public ::testing::Environment {
public:
    // Touching the singleton here builds it before any test body runs.
    void SetUp() override { ScriptWorld::get(); }
};

const ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new WorldEnvironment);

}  // namespace

// Built on the first call and destroyed at process exit, which removes both folders.
ScriptWorld& ScriptWorld::get() {
    static ScriptWorld world;
    return world;
}

ScriptWorld::ScriptWorld() {
    folder = makeTempFolder("trellscript-scripts");
    stateHome = makeTempFolder("trellscript-state");
    // Set before the host starts the plug-in, so the log ends up under stateHome where logPath
    // looks.
    setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
    table = host.ok() ? host.start() : nullptr;
    if (!table) {
        ADD_FAILURE() << "cannot start the plug-in: " << host.error;
        // abort skips the destructor, so the folders are removed here first.
        removeFolders();
        std::abort();
    }
    // Until a test installs fakes, every service code the plug-in asks for gets null.
    host.setLookup([](int code) -> void* {
        (void)code;
        return nullptr;
    });
}

ScriptWorld::~ScriptWorld() { removeFolders(); }

void ScriptWorld::removeFolders() {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::remove_all(stateHome, ec);
}

std::string ScriptWorld::logPath() const { return stateHome + "Zandrel/Lumivane/trell-script.log"; }

size_t ScriptWorld::logSize() const {
    std::error_code ec;
    auto size = fs::file_size(logPath(), ec);
    // A missing log counts as size 0, so a log first created during a test is read from its start.
    return ec ? 0 : static_cast<size_t>(size);
}

std::string ScriptWorld::logFrom(size_t offset) const {
    std::ifstream in(logPath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    // An offset at or past the end, or an unreadable log, gives an empty string.
    return offset < all.size() ? all.substr(offset) : std::string();
}

// ---------------------------------------------------------------------------

int FakeAudio::opens = 0;
// Call counters the fake table's lambdas bump; reset() zeroes them.
int FakeAudio::closes = 0;
int FakeAudio::starts = 0;
AudioInputCallback FakeAudio::callback = nullptr;
void* FakeAudio::user = nullptr;

AudioInputService& FakeAudio::table() {
    // Built once on first use; Open always returns the address of the same static int, so every
    // open hands out an equal handle.
    static AudioInputService service = [] {
        AudioInputService s{};
        s.head.version = kServiceTableVersion;
        s.Open = []() -> void* {
            ++opens;
            static int handle;
            return &handle;
        };
        s.Start = [](void*) {
            ++starts;
            return 0;
        };
        s.Close = [](void*) { ++closes; };
        // Keeps the callback and its user pointer so a test can call it as the audio source would.
        s.SetCallback = [](void*, AudioInputCallback c, void* u) {
            callback = c;
            user = u;
            return 0;
        };
        return s;
    }();
    return service;
}

void FakeAudio::reset() {
    opens = closes = starts = 0;
    callback = nullptr;
    user = nullptr;
}

// Defaults the fake beat table reports until a test changes them.
int FakeBeat::tempo = 1300;
std::vector<double> FakeBeat::values{0.25, 0.5, 0.75};
int FakeBeat::selected = 2;

BeatService& FakeBeat::table() {
    static BeatService service = [] {
        BeatService s{};
        s.version = kServiceTableVersion;
        s.GetBeatsPerMinutes = []() { return tempo; };
        // Any null out-pointer is skipped; the array pointer refers to the static vector's own
        // storage.
        s.getResonatorInfo = [](int* count, double** v, int* chosen) {
            if (count) *count = static_cast<int>(values.size());
            if (v) *v = values.data();
            if (chosen) *chosen = selected;
        };
        return s;
    }();
    return service;
}

// ---------------------------------------------------------------------------

void ScriptTest::SetUp() {
    // Log offset where this test's messages begin.
    logStart = ScriptWorld::get().logSize();
    // Puts back the null lookup so fakes installed by an earlier test are not seen.
    ScriptWorld::get().host.setLookup([](int) -> void* { return nullptr; });
    FakeAudio::reset();
}

void ScriptTest::TearDown() {
    // Releases contexts the test left open; release() has already removed the ones it freed
    // itself.
    for (void* context : contexts) t.ScriptRelease(context);
    contexts.clear();
    ScriptWorld::get().host.setLookup([](int) -> void* { return nullptr; });
}

void ScriptTest::writeFile(const std::string& name, const std::string& text) {
    std::ofstream out(ScriptWorld::get().folder + name, std::ios::binary);
    out << text;
}

void* ScriptTest::load(const std::string& name, const std::string& text, int width, int height) {
    writeFile(name, text);
    return loadFile(ScriptWorld::get().folder + name, width, height);
}

void* ScriptTest::loadFile(const std::string& path, int width, int height) {
    void* context = t.LoadScript(path.c_str(), width, height);
    // Only successful loads are tracked, so TearDown never releases null.
    if (context) contexts.push_back(context);
    return context;
}

void ScriptTest::start(void* context) { t.ScriptInitWithTime(context, 0); }

const CBitMap* ScriptTest::frame(void* context, unsigned time) {
    t.ScriptRenderWithTime(context, time);
    return t.ScriptGetBitMap(context);
}

void ScriptTest::release(void* context) {
    t.ScriptRelease(context);
    // Removing it from the list keeps TearDown from releasing it a second time.
    contexts.erase(std::remove(contexts.begin(), contexts.end(), context), contexts.end());
}

void ScriptTest::expectNextScriptRuns(const std::string& after) {
    // Loaded at the default 64 x 32, so point (5,5) lies inside the cleared port.
    void* next = load("next.ks", "void render() { SetBackgroundColor(0xFF00FF00); ClearPort(); }");
    ASSERT_NE(next, nullptr) << after;
    start(next);
    EXPECT_EQ(hex(pixel(frame(next, 1), 5, 5)), hex(0xFF00FF00u)) << "the script after " << after;
    release(next);
}

std::string ScriptTest::log() const { return ScriptWorld::get().logFrom(logStart); }

std::string ScriptTest::printed(const std::string& key) const {
    std::istringstream lines(log());
    std::string line, value = "(not printed)";
    // rfind at position 0 tests for a prefix, and later lines overwrite earlier ones: "n=1" then
    // "n=2" yields "2".
    while (std::getline(lines, line))
        if (line.rfind(key + "=", 0) == 0) value = line.substr(key.size() + 1);
    return value;
}

uint32_t pixel(const CBitMap* bitmap, int x, int y) {
    uint32_t value;
    // Byte offset y * rowBytes + x * 4: with rowBytes 256, pixel (2,1) starts at byte 264; memcpy
    // reads the four bytes in host order without an alignment requirement.
    std::memcpy(&value, static_cast<const uint8_t*>(bitmap->data) + static_cast<size_t>(y) * bitmap->rowBytes + x * 4, 4);
    return value;
}

// A pixel counts when any of its 32 bits is set; the rectangle is half-open.
int ink(const CBitMap* bitmap, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (pixel(bitmap, x, y) != 0) ++count;
    return count;
}

bool inkBounds(const CBitMap* bitmap, int& left, int& top, int& right, int& bottom) {
    // Starting right at -1 means it stays negative when no pixel is set, which the return value
    // reports; unlike ink, the bounds found are inclusive.
    left = top = INT32_MAX;
    right = bottom = -1;
    for (int y = 0; y < bitmapHeight(*bitmap); ++y)
        for (int x = 0; x < bitmapWidth(*bitmap); ++x)
            if (pixel(bitmap, x, y) != 0) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    return right >= 0;
}

std::string hex(uint32_t value) {
    char text[16];
    // Always eight upper-case digits: 255 becomes "0x000000FF".
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}
