// Draws the glyph files of the ASCII art effect (gfx128.dat .. gfx140.dat)
// from the glyph tables below into the folder given as the one argument.
// The format is described in source/ascii_art/GlyphSheetFormat.h.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "GlyphSheetFormat.h"

namespace {

// Our own 5 x 7 glyphs, one string of seven rows each; '#' is ink. Codes 1
// to 4 are shades from light to full.
struct Glyph {
    // The key that glyphOf matches each code of a sheet against.
    char code;
    // Seven groups of five characters, top row first, separated by single spaces, so dot (x, y) is
    // at index y * 6 + x; only '#' counts as ink.
    const char* rows;
};

// Every code a sheet names must appear here or writeSheet refuses that sheet; a code listed twice
// would only ever yield its first entry.
const Glyph kGlyphs[] = {
    {' ', "..... ..... ..... ..... ..... ..... ....."}, {'!', "..#.. ..#.. ..#.. ..#.. ..#.. ..... ..#.."},
    {'"', ".#.#. .#.#. ..... ..... ..... ..... ....."}, {'#', ".#.#. .#.#. ##### .#.#. ##### .#.#. .#.#."},
    {'$', "..#.. .#### #.#.. .###. ..#.# ####. ..#.."}, {'%', "##... ##..# ...#. ..#.. .#... #..## ...##"},
    {'&', ".##.. #..#. #.#.. .#... #.#.# #..#. .##.#"}, {'\'', "..#.. ..#.. ..... ..... ..... ..... ....."},
    {'(', "...#. ..#.. .#... .#... .#... ..#.. ...#."}, {')', ".#... ..#.. ...#. ...#. ...#. ..#.. .#..."},
    {'*', "..... ..#.. #.#.# .###. #.#.# ..#.. ....."}, {'+', "..... ..#.. ..#.. ##### ..#.. ..#.. ....."},
    {',', "..... ..... ..... ..... .##.. ..#.. .#..."}, {'-', "..... ..... ..... ##### ..... ..... ....."},
    {'.', "..... ..... ..... ..... ..... .##.. .##.."}, {'/', "..... ....# ...#. ..#.. .#... #.... ....."},
    {'0', ".###. #...# #..## #.#.# ##..# #...# .###."}, {'1', "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###."},
    {'2', ".###. #...# ....# ...#. ..#.. .#... #####"}, {'3', "##### ...#. ..#.. ...#. ....# #...# .###."},
    {'4', "...#. ..##. .#.#. #..#. ##### ...#. ...#."}, {'5', "##### #.... ####. ....# ....# #...# .###."},
    {'6', "..##. .#... #.... ####. #...# #...# .###."}, {'7', "##### ....# ...#. ..#.. .#... .#... .#..."},
    {'8', ".###. #...# #...# .###. #...# #...# .###."}, {'9', ".###. #...# #...# .#### ....# ...#. .##.."},
    {':', "..... .##.. .##.. ..... .##.. .##.. ....."}, {';', "..... .##.. .##.. ..... .##.. ..#.. .#..."},
    {'<', "...#. ..#.. .#... #.... .#... ..#.. ...#."}, {'=', "..... ..... ##### ..... ##### ..... ....."},
    {'>', ".#... ..#.. ...#. ....# ...#. ..#.. .#..."}, {'?', ".###. #...# ....# ...#. ..#.. ..... ..#.."},
    {'@', ".###. #...# ....# .##.# #.#.# #.#.# .###."}, {'A', ".###. #...# #...# ##### #...# #...# #...#"},
    {'B', "####. #...# #...# ####. #...# #...# ####."}, {'C', ".###. #...# #.... #.... #.... #...# .###."},
    {'D', "###.. #..#. #...# #...# #...# #..#. ###.."}, {'E', "##### #.... #.... ####. #.... #.... #####"},
    {'F', "##### #.... #.... ####. #.... #.... #...."}, {'G', ".###. #...# #.... #.### #...# #...# .####"},
    {'H', "#...# #...# #...# ##### #...# #...# #...#"}, {'I', ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###."},
    {'J', "..### ...#. ...#. ...#. ...#. #..#. .##.."}, {'K', "#...# #..#. #.#.. ##... #.#.. #..#. #...#"},
    {'L', "#.... #.... #.... #.... #.... #.... #####"}, {'M', "#...# ##.## #.#.# #.#.# #...# #...# #...#"},
    {'N', "#...# #...# ##..# #.#.# #..## #...# #...#"}, {'O', ".###. #...# #...# #...# #...# #...# .###."},
    {'P', "####. #...# #...# ####. #.... #.... #...."}, {'Q', ".###. #...# #...# #...# #.#.# #..#. .##.#"},
    {'R', "####. #...# #...# ####. #.#.. #..#. #...#"}, {'S', ".#### #.... #.... .###. ....# ....# ####."},
    {'T', "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#.."}, {'U', "#...# #...# #...# #...# #...# #...# .###."},
    {'V', "#...# #...# #...# #...# #...# .#.#. ..#.."}, {'W', "#...# #...# #...# #.#.# #.#.# #.#.# .#.#."},
    {'X', "#...# #...# .#.#. ..#.. .#.#. #...# #...#"}, {'Y', "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#.."},
    {'Z', "##### ....# ...#. ..#.. .#... #.... #####"}, {'[', ".###. .#... .#... .#... .#... .#... .###."},
    {'\\', "..... #.... .#... ..#.. ...#. ....# ....."}, {']', ".###. ...#. ...#. ...#. ...#. ...#. .###."},
    {'^', "..#.. .#.#. #...# ..... ..... ..... ....."}, {'_', "..... ..... ..... ..... ..... ..... #####"},
    {'`', ".#... ..#.. ..... ..... ..... ..... ....."}, {'a', "..... ..... .###. ....# .#### #...# .####"},
    {'b', "#.... #.... #.##. ##..# #...# #...# ####."}, {'c', "..... ..... .###. #.... #.... #...# .###."},
    {'d', "....# ....# .##.# #..## #...# #...# .####"}, {'e', "..... ..... .###. #...# ##### #.... .###."},
    {'f', "..##. .#..# .#... ###.. .#... .#... .#..."}, {'g', "..... .#### #...# #...# .#### ....# .###."},
    {'h', "#.... #.... #.##. ##..# #...# #...# #...#"}, {'i', "..#.. ..... .##.. ..#.. ..#.. ..#.. .###."},
    {'j', "...#. ..... ..##. ...#. ...#. #..#. .##.."}, {'k', "#.... #.... #..#. #.#.. ##... #.#.. #..#."},
    {'l', ".##.. ..#.. ..#.. ..#.. ..#.. ..#.. .###."}, {'m', "..... ..... ##.#. #.#.# #.#.# #...# #...#"},
    {'n', "..... ..... #.##. ##..# #...# #...# #...#"}, {'o', "..... ..... .###. #...# #...# #...# .###."},
    {'p', "..... ..... ####. #...# ####. #.... #...."}, {'q', "..... ..... .##.# #..## .#### ....# ....#"},
    {'r', "..... ..... #.##. ##..# #.... #.... #...."}, {'s', "..... ..... .###. #.... .###. ....# ####."},
    {'t', ".#... .#... ###.. .#... .#... .#..# ..##."}, {'u', "..... ..... #...# #...# #...# #..## .##.#"},
    {'v', "..... ..... #...# #...# #...# .#.#. ..#.."}, {'w', "..... ..... #...# #...# #.#.# #.#.# .#.#."},
    {'x', "..... ..... #...# .#.#. ..#.. .#.#. #...#"}, {'y', "..... ..... #...# #...# .#### ....# .###."},
    {'z', "..... ..... ##### ...#. ..#.. .#... #####"}, {'{', "...#. ..#.. ..#.. .#... ..#.. ..#.. ...#."},
    {'|', "..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ..#.."}, {'}', ".#... ..#.. ..#.. ...#. ..#.. ..#.. .#..."},
    {'~', "..... ..... .#... #.#.# ...#. ..... ....."}, {'\x01', "#.... ..#.. ....# .#... ...#. #.... ..#.."},
    {'\x02', "#.#.# .#.#. #.#.# .#.#. #.#.# .#.#. #.#.#"}, {'\x03', "##.## #.### ###.# .#### ##.## #.### ###.#"},
    {'\x04', "##### ##### ##### ##### ##### ##### #####"},
};

// Each cell is one column and one row larger than the drawn glyphs, so that extra edge stays blank
// between neighbours.
constexpr int kAcross = 6, kDown = 8;

// Linear search in table order; returns null for a code with no entry.
const Glyph* glyphOf(char code) {
    for (const Glyph& g : kGlyphs)
        if (g.code == code) return &g;
    return nullptr;
}

// The dots of one glyph in a 6 x 8 cell; the full shade fills the cell.
std::vector<uint8_t> dotsOf(char code) {
    // Bits are packed per row with the leftmost dot in the most significant bit: dot x sits in
    // byte x / 8 of its row under mask 0x80 >> (x % 8), so x = 2 sets 0x20.
    std::vector<uint8_t> bytes(kDown * glyph_sheet::rowBytes(kAcross), 0);
    const Glyph* glyph = glyphOf(code);
    // An unknown code yields an all-blank cell; writeSheet checks glyphOf first, so it never
    // reaches this.
    if (!glyph) return bytes;
    for (int y = 0; y < kDown; ++y) {
        for (int x = 0; x < kAcross; ++x) {
            bool ink;
            // The full shade is the only code whose ink also covers the sixth column and the
            // eighth row.
            if (code == '\x04')
                ink = true;
            else
                ink = y < 7 && x < 5 && glyph->rows[y * 6 + x] == '#';
            if (ink) bytes[y * glyph_sheet::rowBytes(kAcross) + x / 8] |= 0x80 >> (x % 8);
        }
    }
    return bytes;
}

// HSV to RGB with hue in degrees and saturation and value from 0 to 1, packed as 0xRRGGBB.
// Example: hue 90, saturation 1, value 1 gives c = 1, h = 1.5, x = 0.5, so red 0.5 and green 1,
// which round to 0x80FF00.
uint32_t hsv(double hueDegrees, double saturation, double value) {
    const double c = value * saturation, h = std::fmod(hueDegrees, 360.0) / 60.0;
    const double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (h < 1) r = c, g = x;
    else if (h < 2) r = x, g = c;
    else if (h < 3) g = c, b = x;
    else if (h < 4) g = x, b = c;
    else if (h < 5) r = x, b = c;
    else r = c, b = x;
    // m lifts every channel so the largest equals value; with saturation 0 all three become value,
    // a grey.
    const double m = value - c;
    auto channel = [&](double v) { return static_cast<uint32_t>(std::lround((v + m) * 255)); };
    return (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

// Appends v low byte first, so 0xFFFFFF becomes FF FF FF 00.
void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// One output file, gfx<number>.dat, laid out as columns x rows glyph cells.
struct Sheet {
    int number;
    int columns, rows;
    std::string codes;  // row-major, columns x rows characters
    // Ink of glyph (row, column); null for white ink on every glyph.
    uint32_t (*ink)(int row, int column);
};

// Every char from first to last inclusive, so ' ' to '~' gives 95 and '0' to '9' gives 10.
std::string printable(char first, char last) {
    std::string s;
    for (char c = first; c <= last; ++c) s.push_back(c);
    return s;
}

// Row 0 is a grey ramp of value (column + 1) / 16, from 0x101010 at column 0 to white at column
// 15; the other five rows step the hue 22.5 degrees per column at saturations 1.0 down to 0.2.
uint32_t hueByColumnSixteen(int row, int column) {
    static const double saturation[6] = {0.0, 1.0, 0.8, 0.6, 0.4, 0.2};
    return row == 0 ? hsv(0, 0, (column + 1) / 16.0) : hsv(column * 22.5, saturation[row], 1.0);
}
// Hue steps 36 degrees per column; saturation drops 0.09 per row, down to 0.1 on row 10, and value
// cycles 1.0, 0.95, 0.9 by row.
uint32_t hueByColumnTen(int row, int column) {
    return hsv(column * 36.0, 1.0 - 0.09 * row, 1.0 - 0.05 * (row % 3));
}
// Rows 0 and 1 have their own colours; every later row shares the third.
uint32_t paleRows(int row, int) { return row == 0 ? 0xFFFFFF : row == 1 ? 0xFFF0A0 : 0xA0F0FF; }
uint32_t secondaryRows(int row, int) { return row == 0 ? 0x30FFFF : row == 1 ? 0xFF30FF : 0xFFFF30; }

// Builds the whole file in memory first, so a bad sheet is reported before anything is written;
// each failure is printed to stderr and returns false.
bool writeSheet(const std::string& folder, const Sheet& sheet) {
    namespace gs = glyph_sheet;
    const int glyphs = sheet.columns * sheet.rows;
    // Sheet 128, for instance, needs 14 x 6 = 84 codes, exactly the span ' ' to 's'.
    if (static_cast<int>(sheet.codes.size()) != glyphs) {
        std::fprintf(stderr, "gfx%d.dat: %zu glyphs given, %d needed\n", sheet.number, sheet.codes.size(), glyphs);
        return false;
    }
    // Header order: the four magic bytes, version, columns, rows, cell width and height, the flags
    // byte, two zero bytes, then two 32-bit colours.
    std::string out(gs::kMagic, 4);
    out.push_back(static_cast<char>(gs::kVersion));
    out.push_back(static_cast<char>(sheet.columns));
    out.push_back(static_cast<char>(sheet.rows));
    out.push_back(static_cast<char>(kAcross));
    out.push_back(static_cast<char>(kDown));
    // The flag is set exactly when the per-glyph ink table below is written.
    out.push_back(static_cast<char>(sheet.ink ? gs::kFlagInkPerGlyph : 0));
    out.push_back(0);
    out.push_back(0);
    put32(out, 0xFFFFFF);
    put32(out, 0x000000);
    if (sheet.ink)
        for (int i = 0; i < glyphs; ++i) put32(out, sheet.ink(i / sheet.columns, i % sheet.columns));
    for (char code : sheet.codes) {
        if (!glyphOf(code)) {
            std::fprintf(stderr, "gfx%d.dat: no glyph for code %d\n", sheet.number, code);
            return false;
        }
        const std::vector<uint8_t> dots = dotsOf(code);
        out.append(reinterpret_cast<const char*>(dots.data()), dots.size());
    }
    const std::string path = folder + "/gfx" + std::to_string(sheet.number) + ".dat";
    // Writing to a .part file and renaming it afterwards means the final name appears only after
    // the whole write and the close have both succeeded.
    const std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        std::perror(temporary.c_str());
        return false;
    }
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // fclose comes first in the condition, so the handle is released on every path past fopen,
    // even when the write fell short.
    if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::perror(path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument, the output folder; otherwise the exit status is 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string shades = "\x01\x02\x03\x04";
    // Ten characters: eight printable ones plus the second and fourth shades, filling one row of a
    // ten-column sheet.
    const std::string ramp = std::string(" .:-=+*#") + "\x02\x04";
    // For each sheet columns x rows must equal the number of codes; sheet 131 needs 10 x 11 = 110,
    // which is 95 printable characters, 4 shades and 11 more.
    const Sheet sheets[] = {
        {128, 14, 6, printable(' ', 's'), nullptr},
        {129, 16, 6, printable(' ', '~') + "\x04", &hueByColumnSixteen},
        {130, 5, 11, printable('0', '9') + printable('A', 'Z') + printable('a', 's'), nullptr},
        {131, 10, 11, printable(' ', '~') + shades + ".:-=+*#%@&$", &hueByColumnTen},
        {132, 5, 2, " .oO@-=+*#", nullptr},
        {133, 10, 1, " .:-=+*#%@", nullptr},
        {134, 10, 1, "0123456789", nullptr},
        // A ramp up to the full block, so the art spans every brightness.
        {135, 10, 3, ramp + ramp + ramp, &paleRows},
        {136, 10, 1, " .,:;ox%#@", nullptr},
        {137, 10, 3, "012345678901234567890123456789", &secondaryRows},
        {138, 10, 1, " " + shades + ".oO0@", nullptr},
        {139, 10, 1, " -~=+<>*#@", nullptr},
        {140, 10, 3, printable('A', 'Z') + "@#%&", &hueByColumnTen},
    };
    bool ok = true;
    // writeSheet comes first in the expression, so every sheet is attempted even after one fails;
    // the exit status is 1 if any failed.
    for (const Sheet& sheet : sheets) ok = writeSheet(argv[1], sheet) && ok;
    return ok ? 0 : 1;
}
