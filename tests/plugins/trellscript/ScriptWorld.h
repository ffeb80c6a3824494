#pragma once

// What the script renderer tests share: the plug-in loaded once per process
// through its plugin_main by a small host, a private folder for test scripts,
// the plug-in's log file, and helpers to load, render and read pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "TrellScriptHost.h"
#include "script_services.h"

class ScriptWorld {
public:
    static ScriptWorld& get();

    TrellScriptHost host{TRELLSCRIPT_PLUGIN_FILE};
    TrellScriptService* table = nullptr;
    std::string folder;     // test scripts, ends with the separator
    std::string stateHome;  // where the plug-in's log goes

    std::string logPath() const;
    // The log file's text from byte offset on.
    std::string logFrom(size_t offset) const;
    size_t logSize() const;

private:
    ScriptWorld();
    // Removes both folders: each test process makes its own.
    ~ScriptWorld();
    void removeFolders();
};

// Fake 'AUIN' and 'BTRK' tables the host's lookup can hand out.
struct FakeAudio {
    static AudioInputService& table();
    static int opens;
    static int closes;
    static int starts;
    static AudioInputCallback callback;
    static void* user;
    static void reset();
};

struct FakeBeat {
    static BeatService& table();
    static int tempo;
    static std::vector<double> values;
    static int selected;
};

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes text as name in the test folder and loads it at that size.
    void* load(const std::string& name, const std::string& text, int width = 64, int height = 32);
    void* loadFile(const std::string& path, int width = 64, int height = 32);
    // Init with time 0, as the host does.
    void start(void* context);
    // Renders at time and returns port 0.
    const CBitMap* frame(void* context, unsigned time);
    void release(void* context);
    // The log written since the test began.
    std::string log() const;
    // Values the script printed as "key=value" lines, last one wins.
    std::string printed(const std::string& key) const;
    void writeFile(const std::string& name, const std::string& text);
    // A good script after a broken one (named by after) still draws.
    void expectNextScriptRuns(const std::string& after);

    TrellScriptService& t = *ScriptWorld::get().table;
    std::vector<void*> contexts;
    size_t logStart = 0;
};

// 0xAARRGGBB of a pixel, as the bitmap holds it.
uint32_t pixel(const CBitMap* bitmap, int x, int y);
// Pixels with any colour or alpha inside the rectangle (right and bottom excluded).
int ink(const CBitMap* bitmap, int left, int top, int right, int bottom);
// The smallest rectangle holding every non-zero pixel; false when there is none.
bool inkBounds(const CBitMap* bitmap, int& left, int& top, int& right, int& bottom);
std::string hex(uint32_t value);
