/*
 * Checks that EffectServiceImpl forwards each effect operation to a table of plain function
 * pointers. The fake entries record a text line and the calling thread into a mutex-guarded list.
 * Each test builds a fresh full table through fullTable, drives the wrapper, then compares the
 * recorded lines with expected lines built with the same ptr formatting, so pointer arguments
 * match. The effect entries and the blit entry of one test enter a shared OverlapProbe or
 * MeetingPoint, so two-thread tests can see whether plug-in calls are kept apart while host blits
 * stay free. Other tests null the whole table or single entries and expect defaults plus exactly
 * one logged user error.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BlitterServices.h"
#include "EffectsServices.h"
#include "WrapperTestSupport.h"
#include "core/ServiceManager.h"
#include "services/BlitterServiceImpl.h"
#include "services/EffectServiceImpl.h"

namespace {

// ---- Recording 'EFFX' table ----

struct Call {
    std::string text;
    // Lets a test check that the lines following one StartEffect came from the same thread.
    std::thread::id thread;
};

std::mutex gCallsMutex;
std::vector<Call> gCalls;
OverlapProbe gProbe;  // shared by the effect and blit entries that must not overlap
int gInstances[4];    // addresses handed out as effect instances

// Formats a pointer with %p. The tests build their expected lines with this same function, so
// expected and recorded pointer text match.
std::string ptr(const void* p) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", p);
    return text;
}

void record(const std::string& text) {
    std::lock_guard<std::mutex> guard(gCallsMutex);
    gCalls.push_back({text, std::this_thread::get_id()});
}

// Copies only the texts, under the lock, so a comparison cannot race with a thread that is still
// recording.
std::vector<std::string> calls() {
    std::lock_guard<std::mutex> guard(gCallsMutex);
    std::vector<std::string> texts;
    for (const Call& c : gCalls) texts.push_back(c.text);
    return texts;
}

// A fixed 29 lets the first test tell a forwarded count from the 0 the wrapper gives without a
// table.
int fakeGetNumEffects() {
    record("GetNumEffects()");
    return 29;
}
// Sets only the name, the count and the first parameter name; every other part of d keeps what the
// caller passed in.
void fakeGetEffectDescription(int index, EffectDescription& d) {
    record("GetEffectDescription(" + std::to_string(index) + ")");
    d.name = "Old Movie";
    d.numParameters = 2;
    d.parameterNames[0] = "Grain";
}
void fakeGetDefaultParameters(const char* name, EffectParameters& p) {
    record(std::string("GetDefaultParameters(") + name + ")");
    // Overwrites the whole block, so values[3] == 44 can only come back through the wrapper.
    p = EffectParameters{{11, 22, 33, 44}};
}
void* fakeStartEffect(const char* name, CBitMap* source, CBitMap* destination) {
    gProbe.enter();
    record(std::string("StartEffect(") + name + "," + ptr(source) + "," + ptr(destination) + ")");
    gProbe.leave();
    // Gives null for "Unknown", so a fixed effect must stop after its start. Other names pick an
    // element by the low two bits of their first letter: 'K' (75) & 3 gives &gInstances[3], and
    // 'M' (77) & 3 gives &gInstances[1].
    return std::strcmp(name, "Unknown") == 0 ? nullptr : &gInstances[name[0] & 3];
}
int fakeRenderEffect(void* instance, EffectParameters& p, CBitMap* input, long time) {
    gProbe.enter();
    record("RenderEffect(" + ptr(instance) + "," + std::to_string(p.values[0]) + " " + std::to_string(p.values[1]) +
           " " + std::to_string(p.values[2]) + " " + std::to_string(p.values[3]) + "," + ptr(input) + "," +
           std::to_string(time) + ")");
    p.values[0] = -1;  // a plug-in may write its block; the caller's must not change
    gProbe.leave();
    return 7;
}
void fakeEndEffect(void* instance) {
    gProbe.enter();
    record("EndEffect(" + ptr(instance) + ")");
    gProbe.leave();
}
// Returns value, value + 1 and value + 2, so red and blue differ: 17 gives 17 and 19.
void fakeGetStroboscopeColor(int value, int& r, int& g, int& b) {
    record("GetStroboscopeColor(" + std::to_string(value) + ")");
    r = value;
    g = value + 1;
    b = value + 2;
}
// bpm is recorded truncated to int, so 120.0f shows as 120. The result 100 + 120 = 220 proves both
// arguments arrived.
float fakeGetStroboscopeBPM(int value, float bpm) {
    record("GetStroboscopeBPM(" + std::to_string(value) + "," + std::to_string(int(bpm)) + ")");
    return float(value) + bpm;
}

// Value-initialises the table so every field not set here is zero, then sets the version and the
// eight entries.
EffectsService fullTable() {
    EffectsService table{};
    table.head.version = kServiceTableVersion;
    table.GetNumEffects = &fakeGetNumEffects;
    table.GetEffectDescription = &fakeGetEffectDescription;
    table.GetDefaultParameters = &fakeGetDefaultParameters;
    table.StartEffect = &fakeStartEffect;
    table.RenderEffect = &fakeRenderEffect;
    table.EndEffect = &fakeEndEffect;
    table.GetStroboscopeColor = &fakeGetStroboscopeColor;
    table.GetStroboscopeBPM = &fakeGetStroboscopeBPM;
    return table;
}

class EffectsWrapperTest : public LoggedTest {
protected:
    // Clears the shared record and probe, so each test starts from empty, and so does each case
    // that calls SetUp again.
    void SetUp() override {
        LoggedTest::SetUp();
        std::lock_guard<std::mutex> guard(gCallsMutex);
        gCalls.clear();
        gProbe.clear();
    }
    void TearDown() override {
        // Removes the blitter that HostBlitsRunWhileAnEffectRenders installs in the process-wide
        // ServiceManager, so it does not outlive that test.
        T_StaticSingleton<ServiceManager>::Instance().setBlitterService(nullptr);
        LoggedTest::TearDown();
    }
    // Each fixture owns its copy, so a test may swap an entry, as the host-blit test does with
    // RenderEffect, without touching the others.
    EffectsService table = fullTable();
    CBitMap a{}, b{}, c{};
};

TEST_F(EffectsWrapperTest, EachOperationReachesItsEntryWithItsArguments) {
    EffectServiceImpl wrapper(&table);
    EXPECT_EQ(wrapper.getNumEffects(), 29);

    EffectDescription description{};
    wrapper.getEffectDescription(3, description);
    EXPECT_STREQ(description.name, "Old Movie");
    EXPECT_EQ(description.numParameters, 2);

    EffectParameters defaults{};
    wrapper.getDefaultParameters("Strobe", defaults);
    EXPECT_EQ(defaults.values[3], 44);

    void* instance = wrapper.startEffect("Kaleido", &a, &b);
    EXPECT_NE(instance, nullptr);

    // The fake writes -1 into values[0], so the later check that it is still 5 holds only if the
    // entry gets its own copy.
    const EffectParameters parameters{{5, 6, 7, 8}};
    EXPECT_EQ(wrapper.renderEffect(instance, parameters, &c, 1234), 7);
    EXPECT_EQ(parameters.values[0], 5);
    wrapper.endEffect(instance);

    int red = 0, green = 0, blue = 0;
    wrapper.getStroboscopeColor(17, red, green, blue);
    EXPECT_EQ(red, 17);
    EXPECT_EQ(blue, 19);
    EXPECT_FLOAT_EQ(wrapper.getStroboscopeBPM(100, 120.0f), 220.0f);

    std::vector<std::string> expected = {
        "GetNumEffects()",
        "GetEffectDescription(3)",
        "GetDefaultParameters(Strobe)",
        "StartEffect(Kaleido," + ptr(&a) + "," + ptr(&b) + ")",
        "RenderEffect(" + ptr(instance) + ",5 6 7 8," + ptr(&c) + ",1234)",
        "EndEffect(" + ptr(instance) + ")",
        "GetStroboscopeColor(17)",
        "GetStroboscopeBPM(100,120)",
    };
    EXPECT_EQ(calls(), expected);
    EXPECT_TRUE(logger->userErrors().empty());
}

TEST_F(EffectsWrapperTest, FixedEffectStartsRendersFromSourceAtZeroAndEnds) {
    EffectServiceImpl wrapper(&table);
    wrapper.renderFixedEffect("Kaleido", &a, &b, EffectParameters{{1, 2, 3, 4}});
    // 'K' & 3 is 3, the instance fakeStartEffect returned for Kaleido. The render must use source
    // a as its input and time 0.
    void* instance = &gInstances['K' & 3];
    std::vector<std::string> expected = {
        "StartEffect(Kaleido," + ptr(&a) + "," + ptr(&b) + ")",
        "RenderEffect(" + ptr(instance) + ",1 2 3 4," + ptr(&a) + ",0)",
        "EndEffect(" + ptr(instance) + ")",
    };
    EXPECT_EQ(calls(), expected);
}

TEST_F(EffectsWrapperTest, FixedEffectOfAnUnknownNameStopsAfterTheStart) {
    EffectServiceImpl wrapper(&table);
    // fakeStartEffect returns null for this name, so only the start may be recorded: no render and
    // no end on a null instance.
    wrapper.renderFixedEffect("Unknown", &a, &b, EffectParameters{});
    std::vector<std::string> expected = {"StartEffect(Unknown," + ptr(&a) + "," + ptr(&b) + ")"};
    EXPECT_EQ(calls(), expected);
}

TEST_F(EffectsWrapperTest, RendersOfTwoThreadsNeverMeetInThePlugin) {
    EffectServiceImpl wrapper(&table);
    void* instances[2] = {&gInstances[1], &gInstances[2]};
    // Each thread renders its own instance 30 times, giving 2 × 30 = 60 lines. Any moment when
    // both threads were inside the fake entries would show in gProbe.
    runOnTwoThreads(30, [&](int t, int i) { wrapper.renderEffect(instances[t], EffectParameters{}, &a, i); });
    EXPECT_FALSE(gProbe.overlapSeen());
    EXPECT_EQ(calls().size(), 60u);
}

TEST_F(EffectsWrapperTest, FixedEffectHoldsTheLockAcrossItsThreeCalls) {
    EffectServiceImpl wrapper(&table);
    // Thread 0 records 3 lines per round and thread 1 records 2, so 20 rounds give 20 × 3 + 20 × 2
    // = 100.
    runOnTwoThreads(20, [&](int t, int) {
        if (t == 0) {
            wrapper.renderFixedEffect("Mirror", &a, &b, EffectParameters{});
        } else {
            void* instance = wrapper.startEffect("Strobe", &c, nullptr);
            wrapper.endEffect(instance);
        }
    });
    EXPECT_FALSE(gProbe.overlapSeen());
    std::lock_guard<std::mutex> guard(gCallsMutex);
    ASSERT_EQ(gCalls.size(), 100u);
    for (size_t i = 0; i < gCalls.size(); ++i) {
        // rfind at position 0 is a prefix test. After each Mirror start, the next two lines must
        // come from the same thread, so thread 1's Strobe start or end cannot fall between the
        // fixed effect's start, render and end.
        if (gCalls[i].text.rfind("StartEffect(Mirror", 0) != 0) continue;
        ASSERT_LT(i + 2, gCalls.size());
        EXPECT_EQ(gCalls[i + 1].thread, gCalls[i].thread) << "call " << i + 1 << ": " << gCalls[i + 1].text;
        EXPECT_EQ(gCalls[i + 2].thread, gCalls[i].thread) << "call " << i + 2 << ": " << gCalls[i + 2].text;
    }
}

// Set only during the host-blit test. While it is null, the two meeting entries below just record.
MeetingPoint* gEffectMeeting = nullptr;

// This render entry and the blit entry below arrive at the same MeetingPoint of two, which is how
// the test checks that a blit can proceed while a render is inside the plug-in.
int meetingRenderEffect(void* instance, EffectParameters& p, CBitMap* input, long time) {
    if (gEffectMeeting) gEffectMeeting->arrive();
    record("RenderEffect");
    return 7;
}

void meetingBlitExtended(CBitMap*, CBitMap*, CRect*, CRect*, long, BlitParameters*) {
    if (gEffectMeeting) gEffectMeeting->arrive();
    record("BlitExtended");
}

TEST_F(EffectsWrapperTest, HostBlitsRunWhileAnEffectRenders) {
    // An effect render on one engine does not hold up the blits of another.
    BlitterServices blitTable{};
    blitTable.BlitExtended = &meetingBlitExtended;
    // The table has only BlitExtended set. The total of 10 lines below needs each of the five
    // blits to reach that entry.
    auto blitter = std::make_shared<BlitterServiceImpl>(&blitTable);
    T_StaticSingleton<ServiceManager>::Instance().setBlitterService(blitter);
    table.RenderEffect = &meetingRenderEffect;
    MeetingPoint meeting(2);
    gEffectMeeting = &meeting;
    EffectServiceImpl wrapper(&table);
    runOnTwoThreads(5, [&](int t, int i) {
        if (t == 0) {
            wrapper.renderEffect(&gInstances[0], EffectParameters{}, &a, i);
        } else {
            BlitParameters parameters{};
            blitter->blit(&a, &b, nullptr, nullptr, parameters);
        }
    });
    // Cleared before the checks, because the meeting lives on this test's stack.
    gEffectMeeting = nullptr;
    EXPECT_TRUE(meeting.wasMet()) << "the blit waited for the effect";
    EXPECT_EQ(calls().size(), 10u);
}

TEST_F(EffectsWrapperTest, WithoutATableEveryOperationDoesNothingAndLogsOnce) {
    EffectServiceImpl wrapper(nullptr);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(wrapper.getNumEffects(), 0);
        // Starts with a null name and numParameters 3. Afterwards the null strings must read as
        // empty while the count stays 3.
        EffectDescription description{nullptr, 3, 0, {nullptr, nullptr, nullptr, nullptr}};
        wrapper.getEffectDescription(0, description);
        EXPECT_STREQ(description.name, "");
        EXPECT_STREQ(description.parameterNames[3], "");
        EXPECT_EQ(description.numParameters, 3);
        EffectParameters parameters{{9, 9, 9, 9}};
        wrapper.getDefaultParameters("Strobe", parameters);
        EXPECT_EQ(parameters.values[0], 9);
        EXPECT_EQ(wrapper.startEffect("Strobe", &a, &b), nullptr);
        EXPECT_EQ(wrapper.renderEffect(&gInstances[0], parameters, &a, 0), 0);
        wrapper.endEffect(&gInstances[0]);
        wrapper.renderFixedEffect("Strobe", &a, &b, parameters);
        int red = 5, green = 6, blue = 7;
        wrapper.getStroboscopeColor(1, red, green, blue);
        // 5 + 6 + 7 = 18, so all three out-arguments must be left untouched.
        EXPECT_EQ(red + green + blue, 18);
        EXPECT_EQ(wrapper.getStroboscopeBPM(10, 120.0f), 0.0f);
    }
    EXPECT_TRUE(calls().empty());
    // Two rounds over every operation must still give a single user error.
    EXPECT_EQ(logger->userErrors().size(), 1u);
}

TEST_F(EffectsWrapperTest, EachMissingEntryDoesNothingAndIsLoggedOnce) {
    // clear nulls one entry in a fresh table, call drives the wrapper, and expectedCalls lists
    // what a single call records.
    struct Case {
        const char* entry;
        void (*clear)(EffectsService&);
        void (*call)(EffectServiceWrapper&, CBitMap*);
        std::vector<std::string> expectedCalls;
    };
    // With RenderEffect missing, the fixed effect still starts and ends its instance, so EndEffect
    // gets &gInstances[1] ('M' & 3 is 1).
    const std::vector<Case> cases = {
        {"GetNumEffects", [](EffectsService& t) { t.GetNumEffects = nullptr; },
         [](EffectServiceWrapper& w, CBitMap*) { EXPECT_EQ(w.getNumEffects(), 0); }, {}},
        {"RenderEffect", [](EffectsService& t) { t.RenderEffect = nullptr; },
         [](EffectServiceWrapper& w, CBitMap* m) { w.renderFixedEffect("Mirror", m, m, EffectParameters{}); },
         {"StartEffect(Mirror," + ptr(&a) + "," + ptr(&a) + ")", "EndEffect(" + ptr(&gInstances['M' & 3]) + ")"}},
        {"EndEffect", [](EffectsService& t) { t.EndEffect = nullptr; },
         [](EffectServiceWrapper& w, CBitMap*) { w.endEffect(&gInstances[0]); }, {}},
        {"GetStroboscopeBPM", [](EffectsService& t) { t.GetStroboscopeBPM = nullptr; },
         [](EffectServiceWrapper& w, CBitMap*) { EXPECT_EQ(w.getStroboscopeBPM(1, 2.0f), 0.0f); }, {}},
    };
    for (const Case& c : cases) {
        // Running SetUp again clears the record and probe, and a fresh logger makes the
        // single-error check count this case alone.
        SetUp();
        logger = std::make_shared<RecordingLogger>();
        T_StaticSingleton<Trace>::Instance().setLogger(logger);
        EffectsService partial = fullTable();
        c.clear(partial);
        EffectServiceImpl wrapper(&partial);
        c.call(wrapper, &a);
        c.call(wrapper, &a);
        // Each case calls twice, so the expected record is the one-call list repeated.
        std::vector<std::string> once = c.expectedCalls;
        std::vector<std::string> twice = once;
        twice.insert(twice.end(), once.begin(), once.end());
        EXPECT_EQ(calls(), twice) << c.entry;
        std::vector<std::string> errors = logger->userErrors();
        ASSERT_EQ(errors.size(), 1u) << c.entry;
        // The one error must name the missing entry.
        EXPECT_NE(errors[0].find(c.entry), std::string::npos) << c.entry << ": " << errors[0];
    }
}

}  // namespace
