// The entry commands and the 'EFFX' table, on private copies of the library
// driven through plugin_main by a stand-in host.

#include <cstring>

#include "PrismaticaWorld.h"

namespace {

// Compares the raw bytes of the service table, padding included, so any written slot or header
// field counts.
bool allZero(const EffectsService& table) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&table);
    for (size_t i = 0; i < sizeof table; ++i)
        if (bytes[i]) return false;
    return true;
}

}  // namespace

TEST(PrismaticaEntry, LoadingCommandsAnswerBeforeInitialisation) {
    DirectPrismatica plugin("prismatica-entry-a.so");
    // Both identification commands answer before ComInitService.
    EXPECT_EQ(plugin.send(ComGetExtensionTag), kTagService);
    EXPECT_EQ(plugin.send(ComReadServiceName), kServiceEffects);
    EffectsService* table = plugin.table();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(allZero(*table)) << "the table is empty until the host initialises it";
    EXPECT_EQ(plugin.send(ComGetDrawingBuffer), 0);
}

TEST(PrismaticaEntry, InitialisationFillsTheTableAndEndChangesNothing) {
    DirectPrismatica plugin("prismatica-entry-b.so");
    EXPECT_EQ(plugin.send(ComInitService), 0);
    EffectsService* table = plugin.table();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->head.version, 0x10000);
    EXPECT_EQ(table->head.reserved0, 0);
    EXPECT_EQ(table->head.reserved1, 0);
    // The header points back at the communicator the host passed in.
    EXPECT_EQ(table->head.communicator, &plugin.com);
    for (void* slot : {reinterpret_cast<void*>(table->GetNumEffects), reinterpret_cast<void*>(table->GetEffectDescription),
                       reinterpret_cast<void*>(table->GetDefaultParameters), reinterpret_cast<void*>(table->StartEffect),
                       reinterpret_cast<void*>(table->RenderEffect), reinterpret_cast<void*>(table->EndEffect),
                       reinterpret_cast<void*>(table->GetStroboscopeColor), reinterpret_cast<void*>(table->GetStroboscopeBPM)})
        EXPECT_NE(slot, nullptr);
    const EffectsService before = *table;
    // The result is preset to 5 and sendKeeping leaves it, so the 0 returned shows ComEndService
    // writes its own result.
    plugin.com.result = 5;
    EXPECT_EQ(plugin.sendKeeping(ComEndService), 0);
    EXPECT_EQ(std::memcmp(&before, table, sizeof before), 0) << "ending the service releases nothing";
}

TEST(PrismaticaEntry, AnOldHostIsRefusedWithAnEmptyTable) {
    DirectPrismatica plugin("prismatica-entry-c.so");
    plugin.send(ComInitService);
    // A host version of 0x0001FFFF after a successful initialisation; the instance pointer is set
    // so that its clearing shows the refusal.
    plugin.host.version = 0x0001FFFF;
    plugin.com.instance = &plugin;
    plugin.send(ComInitService);
    EXPECT_EQ(plugin.com.instance, nullptr);
    // Restored before the table is read back; the refusal must have emptied even the table the
    // first initialisation filled.
    plugin.host.version = kHostVersion;
    EffectsService* table = reinterpret_cast<EffectsService*>(plugin.send(ComReadServicePtr));
    if (table) {
        EXPECT_TRUE(allZero(*table)) << "a refused host finds no functions";
    }
}

TEST(PrismaticaEntry, InformationCommandLeavesTheResultAsTheHostSetIt) {
    DirectPrismatica plugin("prismatica-entry-d.so");
    EffectInfos infos{};
    // A zeroed block and a preset result: the command must change neither.
    plugin.com.effectInfos = &infos;
    plugin.com.result = 1234;
    EXPECT_EQ(plugin.sendKeeping(ComGetEffectInfos), 1234);
    EXPECT_EQ(infos.word16, 0) << "no information block is filled";
}

TEST(PrismaticaEntry, WithoutABlitterEveryTableFunctionAnswersEmptyUntilOneAppears) {
    DirectPrismatica plugin("prismatica-entry-e.so");
    plugin.send(ComInitService);
    EffectsService* table = plugin.table();
    ASSERT_NE(table, nullptr);

    EXPECT_EQ(table->GetNumEffects(), 0);
    EffectDescription description{};
    // The name and count are preset so the call's writes show.
    description.name = "kept";
    description.numParameters = 3;
    table->GetEffectDescription(0, description);
    EXPECT_STREQ(description.name, "");
    for (const char* name : description.parameterNames) EXPECT_STREQ(name, "");
    EXPECT_EQ(description.numParameters, 3) << "the count is left alone";
    EffectParameters p = params(1, 2, 3, 4);
    table->GetDefaultParameters("Stroboscope", p);
    EXPECT_EQ(p.values[0], 1) << "nothing written";
    Picture picture(4, 4);
    EXPECT_EQ(table->StartEffect("RGBControl", picture.bm(), nullptr), nullptr);
    EXPECT_EQ(table->GetStroboscopeBPM(128, 120.0f), 0.0f);
    int r = 7, g = 7, b = 7;
    table->GetStroboscopeColor(0, r, g, b);
    // 7 + 7 + 7 = 21 means no channel was written.
    EXPECT_EQ(r + g + b, 21) << "no colour written";
    EXPECT_EQ(table->RenderEffect(nullptr, p, nullptr, 0), 0);
    table->EndEffect(nullptr);
    // Each of the eight calls above looked for the blitter, so there are at least eight lookups.
    const int tried = DirectPrismatica::lookups;
    EXPECT_GE(tried, 8) << "a failed lookup is tried again on every call";

    DirectPrismatica::blitterTable = PrismaticaWorld::get().blitter;
    // 29 is the effect table's count; the other nine names in kAllEffectNames start without being
    // listed.
    EXPECT_EQ(table->GetNumEffects(), 29);
    EXPECT_EQ(table->GetStroboscopeBPM(128, 120.0f), 120.0f);
    const int bound = DirectPrismatica::lookups;
    table->GetNumEffects();
    EXPECT_EQ(DirectPrismatica::lookups, bound) << "once found, the blitter stays bound";

    // A second initialisation forgets the blitter.
    plugin.send(ComInitService);
    table->GetNumEffects();
    // Exactly one new lookup: the re-initialised copy looks the blitter up again and then keeps
    // it.
    EXPECT_EQ(DirectPrismatica::lookups, bound + 1);
}

TEST(PrismaticaEntry, NullHandlesAreAccepted) {
    EffectParameters p = params();
    EXPECT_EQ(fx().RenderEffect(nullptr, p, nullptr, 100), 0);
    fx().EndEffect(nullptr);
}

// The host ends a console text that lacks a line end; the plug-in hands its
// texts over exactly as it words them, a long one cut to 1,023 characters.
TEST(PrismaticaEntry, ConsoleTextsReachTheHostAsWorded) {
    DirectPrismatica plugin("prismatica-entry-console.so");
    ASSERT_EQ(plugin.send(ComInitService), 0);
    DirectPrismatica::blitterTable = PrismaticaWorld::get().blitter;
    EffectsService* table = plugin.table();
    ASSERT_NE(table, nullptr);
    const std::string longName(2000, 'n');
    // The text expected for a 2000-character name, cut to 1023 characters.
    const std::string longLine = ("!! -> No Default values for effect " + longName).substr(0, 1023);
    struct Case {
        std::string name;
        std::string text;
    } cases[] = {
        {"RGBControl", "Default values for effect RGBControl : 255 : 255 : 255 : 255 "},
        {"Stroboscope", "Default values for effect Stroboscope : 052 : 000 : 255 : 255 "},
        {"AsciiArt1", "!! -> No Default values for effect AsciiArt1"},
        {longName, longLine},
    };
    // Defaults are printed as three-digit numbers, each after " : ", with a trailing space. A name
    // without defaults, AsciiArt1 included, gets the "!! ->" line.
    for (const Case& c : cases) {
        DirectPrismatica::lines.clear();
        EffectParameters p = params();
        table->GetDefaultParameters(c.name.c_str(), p);
        // Exactly one console line per call.
        ASSERT_EQ(DirectPrismatica::lines.size(), 1u) << c.name.substr(0, 40);
        EXPECT_EQ(DirectPrismatica::lines[0], c.text) << c.name.substr(0, 40);
    }
}
