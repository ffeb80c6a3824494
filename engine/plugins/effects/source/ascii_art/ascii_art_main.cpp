/*
 * Redraws each picture as a mosaic of glyphs. initRender sizes the cell grid from the picture and
 * fills a glyph sheet from a glyph file or from the effect's source picture. It then has
 * ComputeSource measure each glyph's brightness or colour code; any failure in it sets allocError,
 * after which Render and rend do nothing. For each frame, rend picks the blend level and one of
 * the process variants. These measure each cell row with ComputeFrameToRender, pick the nearest
 * glyph with chooseGlyph, and copy or blit it into the target. The setup record, kept by LoadSetUp
 * and SaveSetUp, picks the glyph source, colour mode, resolution and level.
 */
#include "ascii_art_main.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "GlyphSheetFormat.h"
#include "Pixels.h"
#include "ascii_art_color_conversion_services.h"
#include "mixerlib.h"

namespace {

// Packs the four characters with 'A' in the top byte; with a glyph file number it names the
// resource read in initRender.
constexpr int32_t kResourceCode = ('A' << 24) | ('S' << 16) | ('C' << 8) | 'I';

// One numbered glyph set: its glyph grid, the resource number of its glyph file, and whether it
// forces black-and-white mode.
struct GlyphSet {
    uint8_t columns, rows;
    int number;
    bool blackAndWhite;
};

// Glyph sets 1 to 12 of the numbered glyph files.
constexpr GlyphSet kGlyphSets[12] = {
    {16, 6, 129, false}, {5, 11, 130, true}, {10, 11, 131, false}, {5, 2, 132, true},
    {10, 1, 133, true},  {10, 1, 134, true}, {10, 3, 135, false},  {10, 1, 136, true},
    {10, 3, 137, false}, {10, 1, 138, true}, {10, 1, 139, true},   {10, 3, 140, false},
};

// Takes left, top, right, bottom but builds the CRect as top, left, bottom, right, each narrowed
// to 16 bits.
CRect rectangle(int left, int top, int right, int bottom) {
    return CRect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                 static_cast<int16_t>(right)};
}

// Reads four bytes as a little-endian number, the byte order of glyph files.
uint32_t read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Channel values of a measured pixel, on 0..255.
inline void channels(const uint8_t* row, int x, int bits, int format, uint32_t& r, uint32_t& g, uint32_t& b) {
    // 32-bit pixels are stored blue, green, red, then a fourth byte that is ignored.
    if (bits == 32) {
        const uint8_t* p = row + x * 4;
        b = p[0], g = p[1], r = p[2];
        return;
    }
    uint16_t p;
    std::memcpy(&p, row + x * 2, 2);
    // Format 1 is read as 5-5-5 bits and any other 16-bit format as 5-6-5, each channel moved to
    // the top of 0..255; 0x7FFF in format 1 gives 248 for every channel.
    if (format == 1) {
        r = (p >> 7) & 0xF8, g = (p >> 2) & 0xF8, b = (p & 0x1F) * 8;
    } else {
        r = (p >> 11) * 8, g = (p >> 3) & 0xFC, b = (p & 0x1F) * 8;
    }
}

// r, g and b are sums over n pixels and f is 65535 / n, so (sum * f) >> 19 is about the average /
// 8, a 5-bit value. The three are packed red highest into a 15-bit index: a white cell gives 255 *
// 65535 >> 19 = 31 per channel, index 0x7FFF.
uint32_t colourIndex(uint64_t r, uint64_t g, uint64_t b, uint64_t f) {
    return static_cast<uint32_t>((((r * f) >> 19) << 10) | (((g * f) >> 19) << 5) | ((b * f) >> 19));
}

}  // namespace

// setUp 1 picks the built-in glyphs (source 0, set 1) and any other value numbered glyph set 7.
// Both use resolution 2 and leave levelFromParameter and fixedLevel zero, so glyphs are drawn
// without blending.
void asciiArtRecordFor(AsciiArt_effect_datas& record, int setUp) {
    std::memset(&record, 0, sizeof record);
    record.valid = 1;
    record.colorMode = 1;
    record.glyphSource = setUp == 1 ? 0 : 1;
    record.glyphSet = setUp == 1 ? 1 : 7;
    record.pictureGlyphColumns = 10;
    record.pictureGlyphRows = 10;
    record.resolution = 2;
    record.levelParameter = 7;
}

AsciiArt::AsciiArt(CEffectBase* effect) : CRenderInterface(effect), effectBase(effect) {}

// Releases through the effect given at construction.
AsciiArt::~AsciiArt() { ReleaseBuffers(effectBase); }

// Frees only the bitmaps this object allocated, then clears pointers and ownership flags, so a
// second call frees nothing. With a null effect nothing is freed, but the pointers are still
// cleared.
int AsciiArt::ReleaseBuffers(CEffectBase* effect) {
    if (effect) {
        if (ownsGlyphSheet) effect->comReleaseBitmap(glyphSheet);
        if (ownsBlendStrip) effect->comReleaseBitmap(blendStrip);
    }
    glyphSheet = blendStrip = nullptr;
    ownsGlyphSheet = ownsBlendStrip = 0;
    return 0;
}

// A record whose valid byte is set is taken whole. A null or unset one gives built-in glyphs at
// resolution 1 with no blending, and the reserved bytes keep their former values.
int AsciiArt::LoadSetUp(const AsciiArt_effect_datas* datas) {
    if (datas && datas->valid) {
        setup = *datas;
        return 0;
    }
    setup.valid = 1;
    setup.colorMode = 1;
    setup.spare = 0;
    setup.glyphSource = 0;
    setup.glyphSet = 1;
    setup.pictureGlyphColumns = 10;
    setup.pictureGlyphRows = 10;
    setup.resolution = 1;
    setup.levelFromParameter = 0;
    setup.fixedLevel = 0;
    setup.levelParameter = 7;
    return 0;
}

int AsciiArt::SaveSetUp(AsciiArt_effect_datas* datas) const {
    if (!datas) return 0;
    // Copies only the bytes from valid up to reservedTail, leaving the caller's reserved head and
    // tail as they were; a colour mode that initRender forced for a black-and-white set is saved
    // too.
    std::memcpy(&datas->valid, &setup.valid, offsetof(AsciiArt_effect_datas, reservedTail) - offsetof(AsciiArt_effect_datas, valid));
    return 0;
}

// While allocError is set, Render and rend return at once, and nothing in this file clears it.
int AsciiArt::fail() {
    allocError = 1;
    return -1;
}

int AsciiArt::initRender(CEffectBase* effect) {
    // Each failure below goes through fail(); bitmaps already allocated stay for ReleaseBuffers to
    // free.
    if (!ok || !srcBitMap || !effect) return fail();
    // The glyph sheet and the blitter are 32-bit: so must the pictures be.
    if (srcBitMap->bitsPerPixel != 32 || dstBitMap->bitsPerPixel != 32) {
        Lib_Log("ASCII art draws on 32-bit pictures only: not started");
        return fail();
    }
    const int W = srcWidth, H = srcHeight;
    // Resolution 0, 1 and any other value aim at 128, 64 and 32 glyph columns.
    const int base = setup.resolution == 0 ? 128 : setup.resolution == 1 ? 64 : 32;
    int best = base;
    // Looks from base down to two thirds of it, in steps of 2, for the column count that divides
    // the width with least remainder, keeping the first best. Width 720 at base 64 leaves 16, and
    // 60 leaves 0, so best becomes 60.
    if (W % base != 0) {
        int bestRemainder = W % base;
        for (int c = base; c >= 2 * base / 3; c -= 2) {
            if (W % c < bestRemainder) bestRemainder = W % c, best = c;
            if (bestRemainder == 0) break;
        }
    }
    // A picture narrower than the aimed count gets one column per pixel. Otherwise cells are width
    // / best wide and columns is recomputed from them: 720 / 60 gives 12-pixel cells and 60
    // columns.
    if (W < best) {
        columns = W;
        cellWidth = 1;
    } else {
        cellWidth = W / best;
        columns = W / cellWidth;
    }
    // Rows start where cells would be about square, clamped to 1..512. The same search, down to
    // three quarters and with no early stop, then keeps the count leaving least remainder: 60
    // columns on 720 x 576 give 48 rows of 12 pixels.
    const int r0 = std::clamp<int>(static_cast<int>(static_cast<int64_t>(columns) * H / W), 1, 512);
    int bestRows = r0;
    if (H % r0 != 0) {
        int bestRemainder = H % r0;
        for (int r = r0; r >= 3 * r0 / 4 && r >= 1; r -= 2)
            if (H % r < bestRemainder) bestRemainder = H % r, bestRows = r;
    }
    rows = bestRows;
    cellHeight = H / rows;

    // The strip is one destination cell row high and the full destination width, and process
    // blends glyphs through it a row at a time. It is only made for the internal blitter (cells up
    // to 19 wide) when a level can be nonzero.
    const int cellH = dstHeight / static_cast<int>(rows);
    if ((setup.levelFromParameter || setup.fixedLevel) && cellWidth <= 19) {
        const CRect strip = rectangle(0, 0, dstWidth, std::max(cellH, 1));
        blendStrip = effect->comAllocBitmap(&strip);
        if (!blendStrip) return fail();
        ownsBlendStrip = 1;
    }

    int number = 0;
    // Source 0 takes the built-in glyph file 128 (14 x 6 glyphs) in black-and-white mode and 129
    // (16 x 6) otherwise. Source 2 takes its grid from the setup and its glyphs from the source
    // picture; any other source takes a numbered set.
    if (setup.glyphSource == 0) {
        glyphColumns = setup.colorMode == 1 ? 14 : 16;
        glyphRows = 6;
        number = setup.colorMode == 1 ? 128 : 129;
    } else if (setup.glyphSource == 2) {
        if (setup.pictureGlyphColumns < 1 || setup.pictureGlyphColumns > 64 || setup.pictureGlyphRows < 1 ||
            setup.pictureGlyphRows > 64) {
            Lib_Log("ASCII art glyph grid %d x %d is outside 1..64: not started", setup.pictureGlyphColumns,
                    setup.pictureGlyphRows);
            return fail();
        }
        glyphColumns = setup.pictureGlyphColumns;
        glyphRows = setup.pictureGlyphRows;
    } else {
        if (setup.glyphSet < 1 || setup.glyphSet > 12) {
            Lib_Log("ASCII art glyph set %d does not exist: not started", setup.glyphSet);
            return fail();
        }
        const GlyphSet& set = kGlyphSets[setup.glyphSet - 1];
        glyphColumns = set.columns;
        glyphRows = set.rows;
        number = set.number;
        // Changing the setup itself turns colour mode off from here on and in any record saved
        // later.
        if (set.blackAndWhite) setup.colorMode = 1;
    }

    // The sheet gives each glyph one cell's size but is capped at 1024 x 768. Glyph size is the
    // sheet divided by the grid, rounded down, so under the cap glyphs come out smaller than
    // cells.
    const int sheetWidth = std::min<int>(glyphColumns * cellWidth, 1024);
    const int sheetHeight = std::min<int>(glyphRows * cellHeight, 768);
    const CRect sheet = rectangle(0, 0, sheetWidth, sheetHeight);
    glyphSheet = effect->comAllocBitmap(&sheet);
    if (!glyphSheet) return fail();
    ownsGlyphSheet = 1;
    glyphWidth = sheetWidth / glyphColumns;
    glyphHeight = sheetHeight / glyphRows;

    if (setup.glyphSource == 2) {
        // The whole source picture is scaled into the sheet, so each glyph is one tile of the
        // picture.
        Mixer_Blit(effect->source, glyphSheet, &effect->source->bounds, &glyphSheet->bounds, 1);
    } else {
        std::puts("Ascii art loading resource!");
        int size = 0;
        void* data = effect->comGetPlugInResourceData(kResourceCode, number, size);
        if (!data) {
            std::puts("Ascii art resource not found!");
            return fail();
        }
        // The resource data is disposed of whether or not it held a usable glyph file.
        const bool drawn = drawGlyphFile(static_cast<const uint8_t*>(data), size, number);
        effect->comDisposeResourceData(data);
        if (!drawn) return fail();
    }

    // Colour mode needs the kind 20 table before ComputeSource measures glyphs; black-and-white
    // mode uses brightness only.
    if (colourMode()) {
        hsvCodes = getAsciiArtRGB_HSV_table(20);
        if (!hsvCodes) return fail();
    }
    ComputeSource();
    return 0;
}

bool AsciiArt::drawGlyphFile(const uint8_t* data, int size, int number) {
    namespace gs = glyph_sheet;
    if (size < gs::kHeaderSize || std::memcmp(data, gs::kMagic, 4) != 0 || data[4] != gs::kVersion) {
        Lib_Log("Glyph file gfx%d.dat is not a glyph sheet", number);
        return false;
    }
    const int fileColumns = data[5], fileRows = data[6], across = data[7], down = data[8];
    const bool inkPerGlyph = data[9] & gs::kFlagInkPerGlyph;
    // The file's grid must equal the one chosen in initRender, and dot sizes outside 1..32 are
    // refused.
    if (fileColumns != static_cast<int>(glyphColumns) || fileRows != static_cast<int>(glyphRows) || across < 1 ||
        across > gs::kMaxDots || down < 1 || down > gs::kMaxDots) {
        Lib_Log("Glyph file gfx%d.dat holds %d x %d glyphs of %d x %d dots; %u x %u glyphs expected", number,
                fileColumns, fileRows, across, down, glyphColumns, glyphRows);
        return false;
    }
    const int glyphs = fileColumns * fileRows;
    const int glyphBytes = gs::rowBytes(across) * down;
    // Computed in 64 bits from the header, the optional inks and every glyph's rows of whole
    // bytes: 16 x 6 glyphs of 8 x 8 dots with inks need 20 + 384 + 768 = 1172 bytes.
    const int64_t needed = gs::kHeaderSize + (inkPerGlyph ? 4 * glyphs : 0) + static_cast<int64_t>(glyphs) * glyphBytes;
    if (size < needed) {
        Lib_Log("Glyph file gfx%d.dat is %d bytes long; it needs %lld", number, size, static_cast<long long>(needed));
        return false;
    }
    const uint32_t paper = read32(data + 16) & 0xFFFFFF;
    const uint8_t* inks = data + gs::kHeaderSize;
    const uint8_t* dots = inks + (inkPerGlyph ? 4 * glyphs : 0);
    // Each sheet pixel maps to glyph (i, j) and to its nearest dot by scaling its offset in the
    // glyph. Pixels past the last whole glyph, left over when glyph size is rounded down, are
    // paper.
    const int sheetWidth = bitmapWidth(*glyphSheet), sheetHeight = bitmapHeight(*glyphSheet);
    for (int y = 0; y < sheetHeight; ++y) {
        uint32_t* out = reinterpret_cast<uint32_t*>(rowOf(glyphSheet, y));
        const int i = y / static_cast<int>(glyphHeight);
        for (int x = 0; x < sheetWidth; ++x) {
            const int j = x / static_cast<int>(glyphWidth);
            if (i >= fileRows || j >= fileColumns) {
                out[x] = paper;
                continue;
            }
            const int glyph = i * fileColumns + j;
            // A 12-pixel-wide glyph of 8 dots maps offset 11 to dot 11 * 8 / 12 = 7, the last one.
            const int dx = (x - j * static_cast<int>(glyphWidth)) * across / static_cast<int>(glyphWidth);
            const int dy = (y - i * static_cast<int>(glyphHeight)) * down / static_cast<int>(glyphHeight);
            const uint8_t byte = dots[glyph * glyphBytes + dy * gs::rowBytes(across) + dx / 8];
            const bool ink = byte & (0x80 >> (dx % 8));
            // Ink and paper drop the top byte, so every sheet pixel has it 0.
            out[x] = ink ? (inkPerGlyph ? read32(inks + 4 * glyph) : read32(data + 12)) & 0xFFFFFF : paper;
        }
    }
    return true;
}

int AsciiArt::ComputeSource() {
    // n is pixels per glyph, and f = 65535 / n turns a sum over a glyph into its average scaled by
    // about 257, as ComputeFrameToRender does for cells.
    const uint32_t n = glyphWidth * glyphHeight;
    if (n == 0) return 0;
    const uint64_t f = 65535 / n;
    const int shift = setup.glyphSource == 0 ? 15 : 16;
    for (uint32_t i = 0; i < glyphRows; ++i) {
        for (uint32_t j = 0; j < glyphColumns; ++j) {
            uint64_t r = 0, g = 0, b = 0;
            for (uint32_t y = 0; y < glyphHeight; ++y) {
                const uint8_t* row = rowOf(glyphSheet, static_cast<int>(i * glyphHeight + y));
                for (uint32_t x = 0; x < glyphWidth; ++x) {
                    const uint8_t* p = row + (j * glyphWidth + x) * 4;
                    b += p[0], g += p[1], r += p[2];
                }
            }
            // Colour mode stores the HSV code of the glyph's mean colour; otherwise it stores a
            // brightness weighting red 1, green 1.5 and blue 0.5.
            if (colourMode())
                glyphColorCodes[i][j] = hsvCodes[colourIndex(r, g, b, f)];
            else
                glyphBrightness[i][j] = static_cast<uint16_t>(((r + g + g / 2 + b / 2) * f) >> shift);
        }
    }
    return 0;
}

// Sums each cell of cell row 'row' over its cellWidth x cellHeight pixels into cellSums, then
// turns the sums into codes or brightness as ComputeSource does for glyphs.
int AsciiArt::ComputeFrameToRender(CBitMap* source, int row) {
    if (!source) return -1;
    const int bits = source->bitsPerPixel, format = source->pixelFormat;
    // Only 32-bit pictures and 16-bit formats 1 and 2 are read; others return -1 and leave the
    // previous row's values in place.
    if (bits != 32 && format != 1 && format != 2) return -1;
    // Only the first 'columns' sums are cleared, the only ones read below.
    std::memset(cellSums, 0, sizeof(cellSums[0]) * columns);
    const uint32_t cells = columns, across = cellWidth, down = cellHeight;
    for (uint32_t y = 0; y < down; ++y) {
        const uint8_t* line = rowOf(source, static_cast<int>(row * down + y));
        int x = 0;
        for (uint32_t k = 0; k < cells; ++k) {
            // Each cell's sums are kept in registers across its pixels.
            uint32_t r = 0, g = 0, b = 0;
            if (bits == 32) {
                const uint8_t* p = line + static_cast<ptrdiff_t>(x) * 4;
                for (uint32_t i = 0; i < across; ++i, p += 4) b += p[0], g += p[1], r += p[2];
                x += static_cast<int>(across);
            } else {
                for (uint32_t i = 0; i < across; ++i, ++x) {
                    uint32_t pr, pg, pb;
                    channels(line, x, bits, format, pr, pg, pb);
                    r += pr, g += pg, b += pb;
                }
            }
            cellSums[k][0] += r, cellSums[k][1] += g, cellSums[k][2] += b;
        }
    }
    // 12 x 12 cells give f = 65535 / 144 = 455. A white cell sums 36720 per channel, so its
    // brightness is (36720 * 3 * 455) >> 16 = 764.
    const uint64_t f = 65535 / (cellWidth * cellHeight);
    for (uint32_t k = 0; k < columns; ++k) {
        const uint64_t r = cellSums[k][0], g = cellSums[k][1], b = cellSums[k][2];
        if (colourMode())
            cellColorCodes[k] = hsvCodes[colourIndex(r, g, b, f)];
        else
            cellBrightness[k] = static_cast<uint16_t>(((r + g + g / 2 + b / 2) * f) >> 16);
    }
    return 0;
}

template <bool Colours>
void AsciiArt::chooseGlyph(int k, int& bestRow, int& bestColumn) const {
    // Starts above any possible distance so that some glyph always wins; the scan runs from row 0,
    // column 0 and stops at the first exact match.
    int best = 65536;
    bestRow = bestColumn = 0;
    for (uint32_t i = 0; i < glyphRows; ++i) {
        for (uint32_t j = 0; j < glyphColumns; ++j) {
            int distance;
            // Codes hold 7-bit hue, saturation and value fields, from high to low. Hue counts
            // twice, and only when both saturations have a bit of 0x7A set, which leaves out 0, 1,
            // 4 and 5, so near-grey colours match without hue.
            if constexpr (Colours) {
                const uint32_t a = glyphColorCodes[i][j], c = cellColorCodes[k];
                const int v1 = a & 0x7F, s1 = (a >> 7) & 0x7F, h1 = (a >> 14) & 0x7F;
                const int v2 = c & 0x7F, s2 = (c >> 7) & 0x7F, h2 = (c >> 14) & 0x7F;
                distance = std::abs(v1 - v2) + std::abs(s1 - s2);
                if ((s1 & 0x7A) && (s2 & 0x7A)) distance += 2 * std::abs(h1 - h2);
                // In colour mode a tie replaces the earlier glyph, so the last of equal glyphs
                // wins; in brightness mode the first does.
                if (distance > best) continue;
            } else {
                distance = std::abs(static_cast<int>(glyphBrightness[i][j]) - static_cast<int>(cellBrightness[k]));
                if (distance >= best) continue;
            }
            best = distance;
            bestRow = static_cast<int>(i);
            bestColumn = static_cast<int>(j);
            if (distance == 0) return;
        }
    }
}

template <bool Colours, bool Engine>
int AsciiArt::process() {
    // Cells in the target are its size divided by the grid, rounded down, and the grid is centred;
    // when the grid is larger than the target nothing is drawn.
    const int W = bitmapWidth(*target), H = bitmapHeight(*target);
    const int cellW = W / static_cast<int>(columns), cellH = H / static_cast<int>(rows);
    if (cellW <= 0 || cellH <= 0) return 0;
    const int x0 = (W - static_cast<int>(columns) * cellW) / 2, y0 = (H - static_cast<int>(rows) * cellH) / 2;
    const int gw = static_cast<int>(glyphWidth), gh = static_cast<int>(glyphHeight);
    const bool blend = frameLevel != 0;
    // Level 64 gives transparency 100 - 6400 / 127 = 50, used with blit mode 5.
    const int transparency = 100 - 100 * frameLevel / 127;
    auto parameters = [&] {
        BlitParameters p{};
        if (blend) {
            p.transparency = transparency;
            p.mode = 5;
        }
        return p;
    };
    // A glyph smaller than a destination cell, or a blend without a strip,
    // goes through the blitter, which scales and blends.
    const bool direct = !Engine && gw >= cellW && gh >= cellH && (!blend || (blendStrip && bitmapHeight(*blendStrip) >= cellH));
    // Direct copying takes only the top-left cellW x cellH pixels of each glyph; the engine
    // variants never copy directly.
    for (uint32_t r = 0; r < rows; ++r) {
        // Each cell row is measured just before it is drawn, so the sums and codes only ever hold
        // one row.
        ComputeFrameToRender(measuredSource, static_cast<int>(r));
        const int top = y0 + static_cast<int>(r) * cellH;
        for (uint32_t k = 0; k < columns; ++k) {
            int i, j;
            chooseGlyph<Colours>(static_cast<int>(k), i, j);
            const int left = x0 + static_cast<int>(k) * cellW;
            if (!direct) {
                // One blit per cell scales the glyph's rectangle of the sheet onto the cell,
                // blending when a level is set.
                CRect from = rectangle(j * gw, i * gh, (j + 1) * gw, (i + 1) * gh);
                CRect to = rectangle(left, top, left + cellW, top + cellH);
                BlitParameters p = parameters();
                Mixer_BlitExtended(glyphSheet, target, &from, &to, blend ? 5 : 1, &p);
                continue;
            }
            // When blending, glyphs go into the strip at the same x, and the whole row is blended
            // into the target once after this loop.
            CBitMap* canvas = blend ? blendStrip : target;
            const int canvasTop = blend ? 0 : top;
            for (int y = 0; y < cellH; ++y)
                std::memcpy(rowOf(canvas, canvasTop + y) + left * 4, rowOf(glyphSheet, i * gh + y) + j * gw * 4,
                            static_cast<size_t>(cellW) * 4);
        }
        if (direct && blend) {
            CRect from = rectangle(x0, 0, x0 + static_cast<int>(columns) * cellW, cellH);
            CRect to = rectangle(x0, top, x0 + static_cast<int>(columns) * cellW, top + cellH);
            BlitParameters p = parameters();
            Mixer_BlitExtended(blendStrip, target, &from, &to, 5, &p);
        }
    }
    return 0;
}

// The start refuses pictures that are not 32-bit, so the 16-bit renderers
// draw as the 32-bit ones do.
int AsciiArt::process_BW_low_engineBlitter_16() { return process<false, true>(); }
int AsciiArt::process_COLORS_low_engineBlitter_16() { return process<true, true>(); }
int AsciiArt::process_BW_low_engineBlitter_32() { return process<false, true>(); }
int AsciiArt::process_COLORS_low_engineBlitter_32() { return process<true, true>(); }
int AsciiArt::process_BW_low_internalBlitter_16() { return process<false, false>(); }
int AsciiArt::process_COLORS_low_internalBlitter_16() { return process<true, false>(); }
int AsciiArt::process_BW_low_internalBlitter_32() { return process<false, false>(); }
int AsciiArt::process_COLORS_low_internalBlitter_32() { return process<true, false>(); }

// Does nothing after a failed initRender.
void AsciiArt::Render() {
    if (allocError) return;
    rend(com);
}

int AsciiArt::rend(CEffectBase* effect) {
    if (allocError || !IsOK()) return -1;
    target = dstBitMap;
    measuredSource = srcBitMap;
    // A parameter index above 15 gives level 0; otherwise the parameter's low 16 bits are halved.
    // The result is then limited to 127.
    int level = setup.levelFromParameter
                    ? (setup.levelParameter > 15 ? 0 : static_cast<uint16_t>(effect->parameters[setup.levelParameter]) >> 1)
                    : setup.fixedLevel;
    level = std::min(level, 127);
    frameLevel = static_cast<uint8_t>(level);
    if (level != 0) {
        // A nonzero level first copies the picture to the destination so that glyphs blend over
        // it; picture glyphs (source 2) skip the copy. At level 127 nothing more is drawn.
        if (setup.glyphSource != 2 && srcBitMap != dstBitMap) copyBlit(srcBitMap, dstBitMap, 1);
        if (level == 127) return 0;
    }
    // Cells wider than 19 pixels use the engine variants, which always blit. The destination depth
    // picks a variant, but 16-bit and 32-bit variants draw alike.
    const bool engine = cellWidth > 19, deep = dstBitMap->bitsPerPixel != 16, bw = setup.colorMode == 1;
    if (engine)
        deep ? (bw ? process_BW_low_engineBlitter_32() : process_COLORS_low_engineBlitter_32())
             : (bw ? process_BW_low_engineBlitter_16() : process_COLORS_low_engineBlitter_16());
    else
        deep ? (bw ? process_BW_low_internalBlitter_32() : process_COLORS_low_internalBlitter_32())
             : (bw ? process_BW_low_internalBlitter_16() : process_COLORS_low_internalBlitter_16());
    return 0;
}
