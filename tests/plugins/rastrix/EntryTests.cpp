// The plug-in's entry commands, sent straight to plugin_main of a private copy
// of the library with a small stand-in for the host.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RastrixHost.h"

namespace {

// Collects every message the library writes through the host's console function. It lasts for the
// whole test program, so a test clears it before the call it checks.
std::vector<std::string>& logLines() {
    static std::vector<std::string> lines;
    return lines;
}

// Null text is logged as an empty line instead of being read.
int testLog(const char* text) {
    logLines().push_back(text ? text : "");
    return 0;
}

// A fixed time, so nothing here depends on the real clock.
int64_t testClock() { return 42; }

// The host's function lookup: only the console and clock indices resolve, and any other index
// returns null.
void* testHostFunction(int index) {
    switch (index) {
    case ComFuncDumpMessageToConsole: return reinterpret_cast<void*>(&testLog);
    case ComFuncGetMilliSecTime: return reinterpret_cast<void*>(&testClock);
    default: return nullptr;
    }
}

TEST(RastrixEntry, AnswersTheLoadingCommands) {
    // Each test loads its own copy under a file name that no other test uses.
    DirectPlugin plugin("rastrix-entry-a.so", &testHostFunction);
    EXPECT_EQ(plugin.send(ComGetExtensionTag), kTagService);
    EXPECT_EQ(plugin.send(ComReadServiceName), kServiceBlitter);
    EXPECT_NE(plugin.send(ComReadServicePtr), 0);
    EXPECT_EQ(plugin.send(ComGetReferenceList), 0) << "no references";

    EffectInfos infos{};
    // word0 and word12 get marker values, so the memcmp below catches a write anywhere except
    // offset 16.
    infos.word0 = 1;
    infos.word12 = -1;
    EffectInfos before = infos;
    plugin.com.effectInfos = &infos;
    plugin.send(ComGetEffectInfos);
    // The pointer is cleared right after the command, so no later send writes into this local.
    plugin.com.effectInfos = nullptr;
    EXPECT_EQ(infos.word16, 0x10000);
    before.word16 = 0x10000;
    EXPECT_EQ(std::memcmp(&infos, &before, sizeof infos), 0) << "only the word at offset 16 is written";
}

TEST(RastrixEntry, InitialisationFillsTheTable) {
    DirectPlugin plugin("rastrix-entry-b.so", &testHostFunction);
    auto* table = reinterpret_cast<BlitterServices*>(plugin.send(ComReadServicePtr));
    ASSERT_NE(table, nullptr);
    // The table stays zero until ComInitService, so every function entry is null before it.
    EXPECT_EQ(table->Blit, nullptr) << "no functions before initialisation";
    logLines().clear();
    EXPECT_EQ(plugin.send(ComInitService), 0);
    EXPECT_EQ(table->head.version, kServiceTableVersion);
    EXPECT_EQ(table->head.reserved0, 0);
    EXPECT_EQ(table->head.reserved1, 0);
    EXPECT_EQ(table->head.communicator, &plugin.com);
    EXPECT_EQ(table->pixelSizeShift, 2);
    EXPECT_EQ(table->bitsPerPixel, 32);
    EXPECT_NE(table->HSVTORGB, nullptr);
    EXPECT_NE(table->InitLuminanceBlitter, nullptr);
    EXPECT_NE(table->computeAndBlendPixels888, nullptr);
    EXPECT_NE(table->GenerateMask, nullptr);
    EXPECT_NE(table->ConvertColor, nullptr);
    EXPECT_NE(table->Blit, nullptr);
    EXPECT_NE(table->BlitExtended, nullptr);
    EXPECT_NE(table->TouchRect, nullptr);
    EXPECT_EQ(logLines(), std::vector<std::string>{"initBlitterService\n"});
    EXPECT_EQ(plugin.send(ComReadServicePtr), reinterpret_cast<intptr_t>(table));

    TestBitmap src = bitmap32(2, 2, 0x00FFFFFF);
    TestBitmap dst = bitmap32(2, 2, 0);
    // Null rectangles blit the whole bitmaps; mode 1 here copies the white source over black.
    table->Blit(&src.bm, &dst.bm, nullptr, nullptr, 1);
    EXPECT_EQ(dst.get32(1, 1), 0x00FFFFFFu);

    // The end of the application frees the blit state: blits then draw nothing.
    plugin.send(ComApplicationEnd);
    // Refilled with 0, so any drawing by the blits after the end shows at (1, 1).
    dst.fill32(0);
    table->Blit(&src.bm, &dst.bm, nullptr, nullptr, 1);
    BlitParameters p = params(5, 100);
    table->BlitExtended(&src.bm, &dst.bm, nullptr, nullptr, 5, &p);
    EXPECT_EQ(dst.get32(1, 1), 0u);
    EXPECT_EQ(table->computeAndBlendPixels888(1, 2), 0u);
}

TEST(RastrixEntry, RefusesAnOldHost) {
    DirectPlugin plugin("rastrix-entry-c.so", &testHostFunction);
    auto* table = reinterpret_cast<BlitterServices*>(plugin.send(ComReadServicePtr));
    ASSERT_NE(table, nullptr);
    // A host version of 0x1FFFF is refused: initialisation leaves every table byte zero and sets
    // no instance on the communicator.
    plugin.host.version = 0x1FFFF;
    plugin.send(ComInitService);
    const std::vector<uint8_t> zero(sizeof(BlitterServices), 0);
    EXPECT_EQ(std::memcmp(table, zero.data(), zero.size()), 0) << "the table stays zero";
    EXPECT_EQ(plugin.com.instance, nullptr);
}

}  // namespace
