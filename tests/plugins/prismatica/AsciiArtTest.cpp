// The ASCII art effect with the glyph sheets installed beside the plug-in.

#include <dlfcn.h>

#include <filesystem>
#include <fstream>

#include "PrismaticaWorld.h"
#include "ascii_art/GlyphSheetFormat.h"

namespace {

uint32_t grey(int v) { return rgb(v, v, v); }

// Counts pixels whose colour bits are not black; the top byte is masked off, so alpha never counts
// as ink.
int inkPixels(const Picture& p) {
    int n = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) n += (p.get32(x, y) & 0xFFFFFF) != 0;
    return n;
}

// Every pixel is ink or paper of the black-and-white sheets.
bool onlyInkAndPaper(const Picture& p) {
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const uint32_t c = p.get32(x, y) & 0xFFFFFF;
            if (c != 0 && c != 0xFFFFFF) return false;
        }
    return true;
}

}  // namespace

TEST(PrismaticaAsciiArt, DrawsTextArtWhoseInkFollowsTheBrightness) {
    // The first draws white glyphs, the second pale tinted ones.
    struct Case {
        const char* name;
        int width, height, cell;  // the cell size the grid gets
        bool white;
    } cases[] = {{"AsciiArt1", 640, 480, 20, true}, {"AsciiArt2", 320, 240, 10, false}};
    for (const Case& c : cases) {
        std::vector<int> ink;
        for (int level : {0, 128, 255}) {
            // Uniform grey sources at levels 0, 128 and 255 must give rising amounts of ink.
            Picture source(c.width, c.height), destination(c.width, c.height);
            source.fill(grey(level));
            Running effect(c.name, source.bm(), destination.bm());
            ASSERT_TRUE(effect) << c.name;
            effect.render(params(), source.bm(), 0);
            if (c.white) {
                EXPECT_TRUE(onlyInkAndPaper(destination)) << c.name << " at " << level;
            }
            // Samples every fifth column and seventh row, counting points whose pixel equals the
            // one a cell to the right and the one a cell below. For 640 x 480 with cells of 20
            // that is x = 0..615 and y = 0..455, so 124 x 66 = 8184 points.
            int repeats = 0;
            for (int y = 0; y + c.cell < c.height; y += 7)
                for (int x = 0; x + c.cell < c.width; x += 5)
                    repeats += destination.get32(x, y) == destination.get32(x + c.cell, y) &&
                               destination.get32(x, y) == destination.get32(x, y + c.cell);
            // Counts the same grid of points, so the check below demands that every sampled pixel
            // repeats with the cell period.
            int samples = 0;
            for (int y = 0; y + c.cell < c.height; y += 7)
                for (int x = 0; x + c.cell < c.width; x += 5) ++samples;
            EXPECT_EQ(repeats, samples) << c.name << ": an even picture gives one glyph in every cell";
            ink.push_back(inkPixels(destination));
        }
        // ink holds the counts for levels 0, 128 and 255 in that order.
        EXPECT_EQ(ink[0], 0) << c.name << ": black is the empty glyph";
        EXPECT_LT(ink[1], ink[2]) << c.name;
        EXPECT_GT(ink[1], 0) << c.name;
    }
}

TEST(PrismaticaAsciiArt, EachCellFollowsItsOwnPartOfThePicture) {
    Picture source(640, 480), destination(640, 480);
    // Left half black, right half white; 320 is a multiple of AsciiArt1's 20-pixel cells at this
    // size, so no cell mixes the two halves.
    source.paint([](int x, int) { return x < 320 ? 0u : 0xFFFFFFu; });
    Running effect("AsciiArt1", source.bm(), destination.bm());
    effect.render(params(), source.bm(), 0);
    int leftInk = 0, rightInk = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ((x < 320) ? leftInk : rightInk) += (destination.get32(x, y) & 0xFFFFFF) != 0;
    EXPECT_EQ(leftInk, 0);
    // 640 * 480 / 8 = 38400, a quarter of the 153600 right-hand pixels, must be ink.
    EXPECT_GT(rightInk, 640 * 480 / 8);
}

TEST(PrismaticaAsciiArt, SmallAndOddPicturesDrawWithinTheGrid) {
    // The sizes include ones narrower or shorter than a cell, ones that are not multiples of it,
    // and a single pixel.
    for (auto [w, h] : {std::pair{20, 1000}, std::pair{7, 5}, std::pair{1, 1}, std::pair{33, 17}}) {
        Picture source(w, h), destination(w, h);
        // Seeding by the pixel count makes each size's noise repeatable.
        source.randomize(static_cast<uint32_t>(w * h));
        Running effect("AsciiArt1", source.bm(), destination.bm());
        ASSERT_TRUE(effect) << w << "x" << h;
        effect.render(params(), source.bm(), 0);
        EXPECT_TRUE(onlyInkAndPaper(destination)) << w << "x" << h;
    }
}

TEST(PrismaticaAsciiArt, SixteenBitPicturesAreRefused) {
    Picture source(64, 48, 16, 1), destination(64, 48, 16, 1);
    clearConsole();
    Running effect("AsciiArt1", source.bm(), destination.bm());
    EXPECT_FALSE(effect);
    EXPECT_TRUE(consoleHas("ASCII art draws on 32-bit pictures only"));
}

TEST(PrismaticaAsciiArt, WithoutItsGlyphFileTheEffectDoesNotStart) {
    // A copy driven directly through its entry point; this test puts no glyph sheet into its
    // installation.
    DirectPrismatica plugin("prismatica-glyphless.so");
    plugin.send(ComInitService);
    // Without a blitter every table function answers empty, as the entry tests show, so it is
    // installed before StartEffect.
    DirectPrismatica::blitterTable = PrismaticaWorld::get().blitter;
    EffectsService* table = plugin.table();
    Picture source(64, 48), destination(64, 48);
    // The loading messages go to standard output rather than to the console lines, so they are
    // captured here.
    testing::internal::CaptureStdout();
    void* handle = table->StartEffect("AsciiArt2", source.bm(), destination.bm());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(handle, nullptr);
    EXPECT_NE(out.find("Ascii art loading resource!"), std::string::npos) << out;
    // AsciiArt2 looks for gfx135.dat, while AsciiArt1 in the next test reads gfx128.dat.
    EXPECT_NE(out.find("mixer_rsrc/ASCI/gfx135.dat"), std::string::npos) << out;
    EXPECT_NE(out.find("Ascii art resource not found!"), std::string::npos) << out;
}

TEST(PrismaticaAsciiArt, BrokenGlyphFilesAreRefusedWithALine) {
    DirectPrismatica plugin("prismatica-broken-glyphs.so");
    plugin.send(ComInitService);
    DirectPrismatica::blitterTable = PrismaticaWorld::get().blitter;
    EffectsService* table = plugin.table();
    // The copy's own resource folder; each broken sheet is written into it as gfx128.dat.
    const std::filesystem::path folder = std::filesystem::path(plugin.installation.root) / "share/lumivane/mixer_rsrc/ASCI";
    std::filesystem::create_directories(folder);
    std::string good;
    {
        std::ifstream in(std::string(PRISMATICA_GLYPH_DIR) + "/gfx128.dat", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The cases cut the last byte, overwrite bytes 0 to 3 and replace byte 5 with 15, which the
    // expected line repeats. The good sheet must therefore be longer than those offsets. The
    // oversized case is 2 << 20 = 2097152 bytes.
    ASSERT_GT(good.size(), 20u);
    struct Case {
        const char* what;
        std::string bytes;
        const char* line;
    } cases[] = {
        {"empty", "", nullptr},
        {"cut short", good.substr(0, good.size() - 1), "is 691 bytes long"},
        {"not a sheet", "XXXX" + good.substr(4), "is not a glyph sheet"},
        {"another grid", good.substr(0, 5) + '\x0F' + good.substr(6), "holds 15 x 6 glyphs"},
        {"too large", std::string(2 << 20, 'L'), "is larger than"},
    };
    for (const Case& c : cases) {
        // Truncating rewrites the sheet before each start, so each case reads only its own bytes.
        std::ofstream(folder / "gfx128.dat", std::ios::binary | std::ios::trunc) << c.bytes;
        DirectPrismatica::lines.clear();
        Picture source(64, 48), destination(64, 48);
        testing::internal::CaptureStdout();
        void* handle = table->StartEffect("AsciiArt1", source.bm(), destination.bm());
        // Output is captured only to keep the run quiet; the refusal lines are checked in
        // DirectPrismatica::lines.
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(handle, nullptr) << c.what;
        // Ended even after a failed expectation, so no running effect outlives its case.
        if (handle) table->EndEffect(handle);
        // The empty case names no line, so only the refusal is checked for it.
        if (c.line) {
            bool found = false;
            for (const std::string& line : DirectPrismatica::lines) found = found || line.find(c.line) != std::string::npos;
            EXPECT_TRUE(found) << c.what;
        }
    }
    // Putting the good sheet back and starting again shows the same copy reads the file anew after
    // refusals.
    std::ofstream(folder / "gfx128.dat", std::ios::binary | std::ios::trunc) << good;
    Picture source(64, 48), destination(64, 48);
    testing::internal::CaptureStdout();
    void* handle = table->StartEffect("AsciiArt1", source.bm(), destination.bm());
    testing::internal::GetCapturedStdout();
    EXPECT_NE(handle, nullptr) << "the installed sheet starts";
    table->EndEffect(handle);
}

TEST(PrismaticaAsciiArt, AStartupPathGivenByTheHostLeadsToItsOwnResourceFolder) {
    // The sheets lie both in the copy's installation and beside the given path:
    // the line naming the file read tells which was taken.
    enum Given { Never, BeforeInitialisation, AfterInitialisation };
    enum Found { InInstallation, BesideGivenPath, Nowhere };
    struct Case {
        const char* file;
        Given given;
        bool nullPath;
        Found found;
    } cases[] = {{"prismatica-path-never.so", Never, false, InInstallation},
                 {"prismatica-path-after-init.so", AfterInitialisation, false, BesideGivenPath},
                 {"prismatica-path-before-init.so", BeforeInitialisation, false, BesideGivenPath},
                 {"prismatica-null-path.so", AfterInitialisation, true, Nowhere}};
    for (const Case& c : cases) {
        std::string startupPath;  // outlives the library, which keeps the pointer
        DirectPrismatica plugin(c.file);
        const std::filesystem::path root(plugin.installation.root);
        const std::filesystem::path installed = root / "share/lumivane", bin = root / "elsewhere/bin";
        for (const std::filesystem::path& folder : {installed, bin}) {
            std::filesystem::create_directories(folder / "mixer_rsrc/ASCI");
            for (const auto& entry : std::filesystem::directory_iterator(PRISMATICA_GLYPH_DIR))
                std::filesystem::copy_file(entry.path(), folder / "mixer_rsrc/ASCI" / entry.path().filename());
        }
        // Resources beside this path lie in bin/mixer_rsrc/ASCI, the folder of the named file.
        startupPath = (bin / "Lumivane").string();

        // RTLD_NOLOAD returns the copy DirectPrismatica already loaded without loading it again.
        // The extra reference is dropped right after the lookup, and the function stays usable
        // while the plugin keeps the copy loaded.
        void* library = ::dlopen(plugin.installation.pluginPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(library, nullptr) << c.file;
        auto setPath = reinterpret_cast<void (*)(char*)>(::dlsym(library, "Lib_SetAppStartupPath"));
        ::dlclose(library);
        ASSERT_NE(setPath, nullptr) << "Lib_SetAppStartupPath is not exported";
        char* given = c.nullPath ? nullptr : startupPath.data();
        // Giving the path before ComInitService checks that initialisation does not forget it;
        // giving it after checks that a late path still takes effect.
        if (c.given == BeforeInitialisation) setPath(given);
        plugin.send(ComInitService);
        if (c.given == AfterInitialisation) setPath(given);

        DirectPrismatica::blitterTable = PrismaticaWorld::get().blitter;
        EffectsService* table = plugin.table();
        Picture source(64, 48), destination(64, 48);
        // A white source forces the render to draw ink, which needs the sheet actually loaded.
        source.fill(0xFFFFFF);
        testing::internal::CaptureStdout();
        void* handle = table->StartEffect("AsciiArt1", source.bm(), destination.bm());
        const std::string out = testing::internal::GetCapturedStdout();
        // A null path makes the effect refuse even though the installation holds the sheets, so
        // there is no fallback to it.
        if (c.found == Nowhere) {
            EXPECT_EQ(handle, nullptr) << c.file << ": no path, no resources: " << out;
            if (handle) table->EndEffect(handle);
            continue;
        }
        ASSERT_NE(handle, nullptr) << c.file << ": " << out;
        const std::filesystem::path folder = c.found == InInstallation ? installed : bin;
        // The printed file name must start with the chosen folder; the sheet's own name is left
        // open.
        EXPECT_NE(out.find(folder.string() + "/mixer_rsrc/ASCI/gfx"), std::string::npos) << c.file << ": " << out;
        EffectParameters parameters = params();
        table->RenderEffect(handle, parameters, source.bm(), 0);
        EXPECT_GT(inkPixels(destination), 0) << c.file << ": white draws with the sheet's glyphs";
        table->EndEffect(handle);
    }
}
