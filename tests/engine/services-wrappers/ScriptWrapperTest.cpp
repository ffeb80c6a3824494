/*
 * Checks TrellScriptServiceImpl against fake script entries held in the global gTable, which the
 * fixture's SetUp refills and resets before each test. Pass-through entries record their arguments
 * as text. The control entries instead copy a context's block into one shared field of the table
 * and store back only some fields, while every block handed to ScriptSetControl is kept in
 * gSetBlocks. Tests compare recorded texts, stored blocks and each context's own block; blocks
 * built with distinctBlock make any stray field write show. Other tests cover the font list,
 * loading scripts by name under the patterns folder, two threads changing control blocks, and a
 * missing table or entry.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "TempHome.h"
#include "TrellScriptServices.h"
#include "WrapperTestSupport.h"
#include "core/FileSystemServiceImpl.h"
#include "core/ServiceManager.h"
#include "services/TrellScriptServiceImpl.h"

namespace {

// ---- Recording 'TSCR' table ----

struct FakeContext {
    // Each context owns its block. The control fakes find a context by comparing the handle with
    // the addresses of these elements.
    script_control block;
};

TrellScriptService gTable;
FakeContext gContexts[2];
// When true, fakeGetControl returns null, as for a script without a control block.
bool gNoControl = false;
std::vector<const char*> gFonts;
int gFontCount = -2;  // -2: the size of gFonts
std::mutex gRecordMutex;
std::vector<std::string> gRecorded;
// Full copies of every block handed to ScriptSetControl, so a test can check each field the
// wrapper sent, not only those the fake stores.
std::vector<script_control> gSetBlocks;
OverlapProbe gControlProbe;
// Returned by the bitmap and shape entries, so a test can see the same pointer come back through
// the wrapper.
CBitMap gBitmap;

std::string ptr(const void* p) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", p);
    return text;
}

void record(const std::string& text) {
    std::lock_guard<std::mutex> guard(gRecordMutex);
    gRecorded.push_back(text);
}

std::vector<std::string> recorded() {
    std::lock_guard<std::mutex> guard(gRecordMutex);
    return gRecorded;
}

// Gives null for any handle other than the two gContexts addresses, which makes both control fakes
// act on no context.
FakeContext* contextOf(void* handle) {
    for (FakeContext& c : gContexts)
        if (&c == handle) return &c;
    return nullptr;
}

void* fakeLoadScript(const char* path, int width, int height) {
    record(std::string("LoadScript(") + path + "," + std::to_string(width) + "," + std::to_string(height) + ")");
    // Always returns context 0, whatever the path, so load tests compare the result against
    // context0.
    return &gContexts[0];
}
int fakeInitWithTime(void* c, unsigned time) {
    record("ScriptInitWithTime(" + ptr(c) + "," + std::to_string(time) + ")");
    return 0;
}
void fakeRenderWithTime(void* c, unsigned time) {
    record("ScriptRenderWithTime(" + ptr(c) + "," + std::to_string(time) + ")");
}
void fakeRelease(void* c) { record("ScriptRelease(" + ptr(c) + ")"); }
CBitMap* fakeGetBitMap(void* c) {
    record("ScriptGetBitMap(" + ptr(c) + ")");
    return &gBitmap;
}
// Like the renderer: one shared copy in the table, overwritten by every call.
script_control* fakeGetControl(void* c) {
    // The probe brackets both control entries, so a two-thread test sees whether one call began
    // while another was inside. Because every caller gets the address of the one shared copy, a
    // second get before the first set replaces the first caller's values.
    gControlProbe.enter();
    FakeContext* context = contextOf(c);
    if (gNoControl || !context) {
        gControlProbe.leave();
        return nullptr;
    }
    gTable.control = context->block;
    gControlProbe.leave();
    return &gTable.control;
}
script_control* fakeSetControl(void* c, script_control* block) {
    gControlProbe.enter();
    FakeContext* context = contextOf(c);
    {
        std::lock_guard<std::mutex> guard(gRecordMutex);
        // Stored before the context check, under the record mutex, so a block sent for an unknown
        // handle is kept as well.
        gSetBlocks.push_back(*block);
    }
    // Only these six fields reach the context; any other field written into the block is dropped.
    if (context) {
        script_control& own = context->block;
        own.rotation = block->rotation;
        std::memcpy(own.colors, block->colors, sizeof own.colors);
        own.shapeNum = block->shapeNum;
        own.textFontIndex = block->textFontIndex;
        own.textBold = block->textBold;
        own.textOblique = block->textOblique;
    }
    gControlProbe.leave();
    // Returns the context's own block, not the shared copy.
    return context ? &context->block : nullptr;
}
CBitMap* fakeGetShape(void* c, int index, int width, int height) {
    record("ScriptGetShape(" + ptr(c) + "," + std::to_string(index) + "," + std::to_string(width) + "," +
           std::to_string(height) + ")");
    return &gBitmap;
}
int fakeGetShapeName(void* c, int index, int length, char* buffer) {
    record("ScriptGetShapeName(" + ptr(c) + "," + std::to_string(index) + "," + std::to_string(length) + ")");
    // Clears the whole buffer, then snprintf writes at most length - 1 characters plus a
    // terminator; "Shape 3" fits in the 16-byte test buffer.
    std::memset(buffer, 0, length);
    std::snprintf(buffer, length, "Shape %d", index);
    return 0;
}
void fakeReleaseBitMap(CBitMap* b) { record("ScriptReleaseBitMap(" + ptr(b) + ")"); }
int fakeGetNumberOfShapes(void* c) {
    record("ScriptGetNumberOfShapes(" + ptr(c) + ")");
    return 12;
}
int fakeResize(void* c, int width, int height) {
    record("ScriptResize(" + ptr(c) + "," + std::to_string(width) + "," + std::to_string(height) + ")");
    return 0;
}
void fakeSetText(void* c, const char* text, int length) {
    record("ScriptSetText(" + ptr(c) + "," + std::string(text, length) + "," + std::to_string(length) + ")");
}
// -2 means the real list size. Tests set 0, -5 or 1 << 30 to offer empty or broken counts while
// gFonts stays unchanged.
int fakeGetNumberOfFonts() { return gFontCount == -2 ? static_cast<int>(gFonts.size()) : gFontCount; }
const char* fakeGetFontName(int index) {
    // Indices past gFonts still get a string back, never null.
    return index >= 0 && index < static_cast<int>(gFonts.size()) ? gFonts[index] : "not found";
}

void fillTable() {
    // Zeroes every entry first, so clearing one later leaves it null, and each SetUp restores any
    // entry a previous case removed.
    std::memset(&gTable, 0, sizeof gTable);
    gTable.head.version = kServiceTableVersion;
    gTable.LoadScript = &fakeLoadScript;
    gTable.ScriptInitWithTime = &fakeInitWithTime;
    gTable.ScriptRenderWithTime = &fakeRenderWithTime;
    gTable.ScriptRelease = &fakeRelease;
    gTable.ScriptGetBitMap = &fakeGetBitMap;
    gTable.ScriptGetControl = &fakeGetControl;
    gTable.ScriptSetControl = &fakeSetControl;
    gTable.ScriptGetShape = &fakeGetShape;
    gTable.ScriptGetShapeName = &fakeGetShapeName;
    gTable.ScriptReleaseBitMap = &fakeReleaseBitMap;
    gTable.ScriptGetNumberOfShapes = &fakeGetNumberOfShapes;
    gTable.ScriptResize = &fakeResize;
    gTable.ScriptSetText = &fakeSetText;
    gTable.ScriptGetNumberOfFonts = &fakeGetNumberOfFonts;
    gTable.ScriptGetFontName = &fakeGetFontName;
}

// A block whose every field differs, so a stray write shows.
script_control distinctBlock(int base) {
    script_control block;
    // Writes base + i into the first 24 int32 words: base 1000 gives 1000, 1001, and so on. The
    // getter test uses these values to tell which word a getter read.
    int32_t* words = reinterpret_cast<int32_t*>(&block);
    for (int i = 0; i < 24; ++i) words[i] = base + i;
    return block;
}

class ScriptWrapperTest : public LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        fillTable();
        // Bases 1000 and 2000 differ, so the two-thread test can see any value of one context
        // reaching the other.
        gContexts[0].block = distinctBlock(1000);
        gContexts[1].block = distinctBlock(2000);
        gNoControl = false;
        // Arial sits at indices 1 and 3, which lets the tests check how a repeated name is
        // handled.
        gFonts = {"Verdana", "Arial", "Courier", "Arial", "Zapf"};
        gFontCount = -2;
        gRecorded.clear();
        gSetBlocks.clear();
        gControlProbe.clear();
    }
    void* context0 = &gContexts[0];
    void* context1 = &gContexts[1];
};

TEST_F(ScriptWrapperTest, FontsAreListedOnceByNameAndKeepTheirFirstIndex) {
    TrellScriptServiceImpl wrapper(&gTable);
    // Expected sorted by name, with the second Arial dropped.
    EXPECT_EQ(wrapper.getAllFonts(), (std::vector<std::string>{"Arial", "Courier", "Verdana", "Zapf"}));
    struct NameCase {
        const char* name;
        int index;
    };
    // A known name gives its first index, so Arial gives 1, not 3. An unknown name gives 1, the
    // index of Arial, which is first in sorted order.
    for (const NameCase& c : {NameCase{"Arial", 1}, NameCase{"Zapf", 4}, NameCase{"Verdana", 0},
                              NameCase{"Helvetica", 1} /* unknown: the first by name */}) {
        EXPECT_EQ(wrapper.getFontIndexForName(c.name), c.index) << c.name;
    }
    struct IndexCase {
        int index;
        const char* name;
    };
    // Index 3 belonged to the dropped duplicate, so, like the out-of-range 99, it yields Verdana,
    // the name at index 0.
    for (const IndexCase& c : {IndexCase{2, "Courier"}, IndexCase{4, "Zapf"},
                               IndexCase{3, "Verdana"} /* the repeated name's index is not kept */,
                               IndexCase{99, "Verdana"}}) {
        EXPECT_EQ(wrapper.getFontNameForIndex(c.index), c.name) << c.index;
    }
}

TEST_F(ScriptWrapperTest, BrokenFontListsGiveNoFonts) {
    struct Case {
        const char* name;
        int count;
        bool logged;
    };
    // A zero count is an empty list and no error. A negative count or 1 << 30 (1073741824) must
    // give no fonts and one logged error, with a fresh logger per case so the counts do not add
    // up.
    for (const Case& c : {Case{"none", 0, false}, Case{"negative count", -5, true}, Case{"absurd count", 1 << 30, true}}) {
        logger = std::make_shared<RecordingLogger>();
        T_StaticSingleton<Trace>::Instance().setLogger(logger);
        gFontCount = c.count;
        TrellScriptServiceImpl wrapper(&gTable);
        EXPECT_TRUE(wrapper.getAllFonts().empty()) << c.name;
        EXPECT_EQ(wrapper.getFontIndexForName("Arial"), -1) << c.name;
        EXPECT_EQ(wrapper.getFontNameForIndex(0), "") << c.name;
        EXPECT_EQ(logger->userErrors().size(), c.logged ? 1u : 0u) << c.name;
    }
}

TEST_F(ScriptWrapperTest, ControlFieldSettersChangeOnlyTheirField) {
    TrellScriptServiceImpl wrapper(&gTable);
    struct Case {
        const char* name;
        // Member pointers let one loop pair each setter with the field it may change.
        void (TrellScriptServiceImpl::*set)(void*, int);
        int32_t script_control::*field;
    };
    const Case cases[] = {
        {"setRotation", &TrellScriptServiceImpl::setRotation, &script_control::rotation},
        {"setShapeNum", &TrellScriptServiceImpl::setShapeNum, &script_control::shapeNum},
        {"setTextFontIndex", &TrellScriptServiceImpl::setTextFontIndex, &script_control::textFontIndex},
        {"setTextBold", &TrellScriptServiceImpl::setTextBold, &script_control::textBold},
        {"setTextOblique", &TrellScriptServiceImpl::setTextOblique, &script_control::textOblique},
    };
    for (const Case& c : cases) {
        gSetBlocks.clear();
        // Reset each time, because fakeSetControl stored the previous case's 90 into context 0.
        gContexts[0].block = distinctBlock(1000);
        (wrapper.*c.set)(context0, 90);
        ASSERT_EQ(gSetBlocks.size(), 1u) << c.name;
        script_control expected = distinctBlock(1000);
        expected.*c.field = 90;
        // The block sent must equal the context's original with only this field set to 90. The
        // setter must therefore start from the block it read and change nothing else.
        EXPECT_EQ(std::memcmp(&gSetBlocks[0], &expected, sizeof expected), 0) << c.name;
        EXPECT_EQ(gContexts[0].block.*c.field, 90) << c.name;
    }
}

TEST_F(ScriptWrapperTest, GettersReadTheirFieldOfTheControlBlock) {
    TrellScriptServiceImpl wrapper(&gTable);
    struct Case {
        const char* name;
        int (TrellScriptServiceImpl::*get)(void*);
        int expected;  // distinctBlock(1000) holds 1000 + the word index
    };
    // The expected values trace to word indices: duration 0, rotation support 1, colour count 3,
    // shapes 18, text 20.
    const Case cases[] = {
        {"getDuration", &TrellScriptServiceImpl::getDuration, 1000},
        {"getSupportRotation", &TrellScriptServiceImpl::getSupportRotation, 1001},
        {"getSupportNumColors", &TrellScriptServiceImpl::getSupportNumColors, 1003},
        {"getSupportShapes", &TrellScriptServiceImpl::getSupportShapes, 1018},
        {"getSupportText", &TrellScriptServiceImpl::getSupportText, 1020},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((wrapper.*c.get)(context0), c.expected) << c.name;
        // Without a block the getter must give 0. The flag is reset so the next case reads a block
        // again.
        gNoControl = true;
        EXPECT_EQ((wrapper.*c.get)(context0), 0) << c.name << " without a control block";
        gNoControl = false;
    }
}

TEST_F(ScriptWrapperTest, ColoursFillTheBlockInOrderButNeverPastTen) {
    TrellScriptServiceImpl wrapper(&gTable);
    struct Case {
        const char* name;
        size_t given;
        size_t written;
    };
    for (const Case& c : {Case{"three", 3, 3}, Case{"ten", 10, 10}, Case{"twelve", 12, 10}, Case{"none", 0, 0}}) {
        gSetBlocks.clear();
        std::vector<int> colors;
        // These large values are easy to tell from distinctBlock's small numbers in every slot
        // written.
        for (size_t i = 0; i < c.given; ++i) colors.push_back(static_cast<int>(0xFF000000u + i));
        wrapper.setColors(context0, colors);
        ASSERT_EQ(gSetBlocks.size(), 1u) << c.name;
        script_control expected = distinctBlock(1000);
        // Only the first min(given, 10) colours change: twelve given writes ten, and the rest of
        // the block stays as it was.
        for (size_t i = 0; i < c.written; ++i) expected.colors[i] = colors[i];
        EXPECT_EQ(std::memcmp(&gSetBlocks[0], &expected, sizeof expected), 0) << c.name;
        gContexts[0].block = distinctBlock(1000);
    }
    // Only the twelve-colour case logs an error, and its message must contain the given count 12.
    ASSERT_EQ(logger->userErrors().size(), 1u);
    EXPECT_NE(logger->userErrors()[0].find("12"), std::string::npos) << logger->userErrors()[0];
}

TEST_F(ScriptWrapperTest, WithoutAControlBlockNothingIsHandedBack) {
    TrellScriptServiceImpl wrapper(&gTable);
    gNoControl = true;
    // With no block to change, none of these calls may hand anything to ScriptSetControl.
    wrapper.setColors(context0, {1, 2, 3});
    wrapper.setRotation(context0, 90);
    wrapper.setTextBold(context0, 1);
    EXPECT_TRUE(gSetBlocks.empty());
}

TEST_F(ScriptWrapperTest, PassThroughOperationsReachTheirEntries) {
    TrellScriptServiceImpl wrapper(&gTable);
    EXPECT_EQ(wrapper.loadScript("/p/spiral.as", 64, 32), context0);
    wrapper.initScriptWithTime(context1, 0);
    wrapper.renderScriptForTime(context1, 4321);
    EXPECT_EQ(wrapper.getBitMap(context1), &gBitmap);
    // Filled with 'x', so an untouched buffer or a missing terminator fails the string check.
    char name[16];
    std::memset(name, 'x', sizeof name);
    wrapper.getShapeName(context1, 3, sizeof name, name);
    EXPECT_STREQ(name, "Shape 3");
    EXPECT_EQ(wrapper.getShape(context1, 2, 40, 30), &gBitmap);
    EXPECT_EQ(wrapper.getNumberOfShapes(context1), 12);
    wrapper.releaseBitMap(&gBitmap);
    wrapper.setText(context1, "Hello", 5);
    wrapper.resize(context1, 128, 96);
    wrapper.releseScript(context1);
    std::string c1 = ptr(context1);
    // Each handle appears as context1's formatted address, showing the wrapper passes handles
    // through unchanged and in call order.
    std::vector<std::string> expected = {
        "LoadScript(/p/spiral.as,64,32)",
        "ScriptInitWithTime(" + c1 + ",0)",
        "ScriptRenderWithTime(" + c1 + ",4321)",
        "ScriptGetBitMap(" + c1 + ")",
        "ScriptGetShapeName(" + c1 + ",3,16)",
        "ScriptGetShape(" + c1 + ",2,40,30)",
        "ScriptGetNumberOfShapes(" + c1 + ")",
        "ScriptReleaseBitMap(" + ptr(&gBitmap) + ")",
        "ScriptSetText(" + c1 + ",Hello,5)",
        "ScriptResize(" + c1 + ",128,96)",
        "ScriptRelease(" + c1 + ")",
    };
    EXPECT_EQ(recorded(), expected);
}

TEST_F(ScriptWrapperTest, ScriptNamesLoadOnlyFromThePatternsFolder) {
    TempHome home;
    auto fileSystem = std::make_shared<FileSystemServiceImpl>();
    ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
    services.setFileSystemService(fileSystem);
    TrellScriptServiceImpl wrapper(&gTable);
    // The expected path is this string with the name appended directly.
    std::string patterns = fileSystem->getPatternsPathStr();
    struct Case {
        const char* name;
        bool loads;
    };
    // Names that climb out with .., the empty name and .. alone must be refused before LoadScript
    // is reached; subfolders are allowed.
    for (const Case& c : {Case{"spiral.as", true}, Case{"sub/rings.as", true}, Case{"../escape.as", false},
                          Case{"sub/../../escape.as", false}, Case{"", false}, Case{"..", false}}) {
        gRecorded.clear();
        void* context = wrapper.loadScriptByName(c.name, 8, 8);
        if (c.loads) {
            EXPECT_EQ(context, context0) << c.name;
            EXPECT_EQ(recorded(), std::vector<std::string>{"LoadScript(" + patterns + c.name + ",8,8)"}) << c.name;
        } else {
            EXPECT_EQ(context, nullptr) << c.name;
            EXPECT_TRUE(recorded().empty()) << c.name;
        }
    }
    // Each of the four refused names logs one error.
    EXPECT_EQ(logger->userErrors().size(), 4u);
    // Without a file-system service even a valid name is refused, and it logs a fifth error.
    services.setFileSystemService(nullptr);
    EXPECT_EQ(wrapper.loadScriptByName("spiral.as", 8, 8), nullptr);
    EXPECT_EQ(logger->userErrors().size(), 5u);
}

TEST_F(ScriptWrapperTest, ControlBlockChangesFromTwoThreadsStayWithTheirContext) {
    // The renderer hands out one shared copy of the block; two contexts changed
    // at once must not trade their colours through it.
    TrellScriptServiceImpl wrapper(&gTable);
    void* contexts[2] = {context0, context1};
    // Each thread runs 25 rounds on its own context, so the last round, i = 24, leaves rotation t
    // × 100 + 24.
    runOnTwoThreads(25, [&](int t, int i) {
        wrapper.setRotation(contexts[t], t * 100 + i);
        wrapper.setColors(contexts[t], std::vector<int>(10, t + 1));
    });
    // The probe must show no overlap. Each context must end with its own rotation, its own colours
    // and the rest of its distinctBlock untouched, so no get and set pair was split by the other
    // thread through the shared copy.
    EXPECT_FALSE(gControlProbe.overlapSeen());
    for (int t = 0; t < 2; ++t) {
        script_control expected = distinctBlock(1000 * (t + 1));
        expected.rotation = t * 100 + 24;
        for (int32_t& color : expected.colors) color = t + 1;
        EXPECT_EQ(std::memcmp(&gContexts[t].block, &expected, sizeof expected), 0) << "context " << t;
    }
}

TEST_F(ScriptWrapperTest, WithoutATableEveryOperationDoesNothingAndLogsOnce) {
    TrellScriptServiceImpl wrapper(nullptr);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(wrapper.loadScript("/p/a.as", 1, 1), nullptr);
        EXPECT_EQ(wrapper.loadScriptByName("a.as", 1, 1), nullptr);
        wrapper.initScriptWithTime(context0, 0);
        wrapper.renderScriptForTime(context0, 0);
        EXPECT_EQ(wrapper.getBitMap(context0), nullptr);
        EXPECT_EQ(wrapper.getDuration(context0), 0);
        EXPECT_EQ(wrapper.getSupportRotation(context0), 0);
        wrapper.setRotation(context0, 1);
        wrapper.setColors(context0, {1, 2});
        // The buffer must still read "unset", so getShapeName must not touch it without a table.
        char name[8] = "unset";
        wrapper.getShapeName(context0, 1, sizeof name, name);
        EXPECT_STREQ(name, "unset");
        EXPECT_EQ(wrapper.getShape(context0, 1, 4, 4), nullptr);
        EXPECT_EQ(wrapper.getNumberOfShapes(context0), 0);
        wrapper.releaseBitMap(&gBitmap);
        wrapper.setText(context0, "x", 1);
        wrapper.resize(context0, 2, 2);
        wrapper.releseScript(context0);
        EXPECT_TRUE(wrapper.getAllFonts().empty());
        EXPECT_EQ(wrapper.getFontIndexForName("Arial"), -1);
    }
    EXPECT_TRUE(recorded().empty());
    // Two rounds over every operation give one logged error in all.
    EXPECT_EQ(logger->userErrors().size(), 1u);
}

TEST_F(ScriptWrapperTest, EachMissingEntryDoesNothingAndIsLoggedOnce) {
    struct Case {
        const char* entry;
        // clear removes one entry from gTable; the SetUp of the next case refills the table.
        void (*clear)(TrellScriptService&);
        void (*call)(TrellScriptServiceImpl&, void*);
    };
    // With ScriptGetControl missing, getDuration must give 0. With ScriptSetControl missing, no
    // block may be sent even though ScriptGetControl still returns one.
    const Case cases[] = {
        {"LoadScript", [](TrellScriptService& t) { t.LoadScript = nullptr; },
         [](TrellScriptServiceImpl& w, void*) { EXPECT_EQ(w.loadScript("/p/a.as", 1, 1), nullptr); }},
        {"ScriptGetControl", [](TrellScriptService& t) { t.ScriptGetControl = nullptr; },
         [](TrellScriptServiceImpl& w, void* c) { EXPECT_EQ(w.getDuration(c), 0); }},
        {"ScriptSetControl", [](TrellScriptService& t) { t.ScriptSetControl = nullptr; },
         [](TrellScriptServiceImpl& w, void* c) { w.setColors(c, {1}); }},
        {"ScriptRenderWithTime", [](TrellScriptService& t) { t.ScriptRenderWithTime = nullptr; },
         [](TrellScriptServiceImpl& w, void* c) { w.renderScriptForTime(c, 5); }},
        {"ScriptReleaseBitMap", [](TrellScriptService& t) { t.ScriptReleaseBitMap = nullptr; },
         [](TrellScriptServiceImpl& w, void*) { w.releaseBitMap(&gBitmap); }},
    };
    for (const Case& c : cases) {
        // SetUp refills gTable and clears the records, and the new logger counts this case alone.
        SetUp();
        logger = std::make_shared<RecordingLogger>();
        T_StaticSingleton<Trace>::Instance().setLogger(logger);
        c.clear(gTable);
        TrellScriptServiceImpl wrapper(&gTable);
        c.call(wrapper, context0);
        c.call(wrapper, context0);
        // Two calls may record or store nothing, and exactly one error naming the entry is logged.
        EXPECT_TRUE(recorded().empty()) << c.entry;
        EXPECT_TRUE(gSetBlocks.empty()) << c.entry;
        std::vector<std::string> errors = logger->userErrors();
        ASSERT_EQ(errors.size(), 1u) << c.entry;
        EXPECT_NE(errors[0].find(c.entry), std::string::npos) << c.entry << ": " << errors[0];
    }
}

}  // namespace
