#pragma once

#include <cstdint>

#include "RenderInterface.h"

struct AsciiArt_effect_datas {
    uint8_t reservedHead[8];
    uint8_t valid;
    uint8_t colorMode;
    uint8_t spare;
    uint8_t glyphSource;
    uint8_t glyphSet;
    uint8_t pictureGlyphColumns;
    uint8_t pictureGlyphRows;
    uint8_t resolution;
    uint8_t levelFromParameter;
    uint8_t fixedLevel;
    uint8_t levelParameter;
    uint8_t reservedTail[21];
};

// Redraws every picture as a grid of cells, each showing the glyph of a
// glyph sheet whose brightness (or colour) is closest to the cell's average.
class AsciiArt : public CRenderInterface {
public:
    explicit AsciiArt(CEffectBase* effect);
    ~AsciiArt() override;
    void Render() override;

    int ReleaseBuffers(CEffectBase* effect);
    int LoadSetUp(const AsciiArt_effect_datas* datas);
    int SaveSetUp(AsciiArt_effect_datas* datas) const;
    int initRender(CEffectBase* effect);
    int ComputeSource();
    int AllocError() const { return allocError; }
    int rend(CEffectBase* effect);
    int ComputeFrameToRender(CBitMap* source, int row);

    int process_BW_low_engineBlitter_16();
    int process_COLORS_low_engineBlitter_16();
    int process_BW_low_engineBlitter_32();
    int process_COLORS_low_engineBlitter_32();
    int process_BW_low_internalBlitter_16();
    int process_COLORS_low_internalBlitter_16();
    int process_BW_low_internalBlitter_32();
    int process_COLORS_low_internalBlitter_32();

    CBitMap* measuredSource = nullptr;
    CBitMap* glyphSheet = nullptr;
    CBitMap* blendStrip = nullptr;
    CBitMap* target = nullptr;
    uint8_t allocError = 0;
    uint8_t ownsGlyphSheet = 0;
    uint8_t ownsBlendStrip = 0;
    uint8_t frameLevel = 0;
    const uint32_t* hsvCodes = nullptr;
    uint16_t glyphBrightness[64][64]{};
    uint32_t glyphColorCodes[64][64]{};
    uint32_t cellSums[256][3]{};
    uint16_t cellBrightness[256]{};
    uint32_t cellColorCodes[256]{};
    AsciiArt_effect_datas setup{};
    uint32_t glyphWidth = 0, glyphHeight = 0;
    uint32_t glyphColumns = 0, glyphRows = 0;
    uint32_t cellWidth = 0, cellHeight = 0;
    uint32_t columns = 0, rows = 0;
    CEffectBase* effectBase = nullptr;

private:
    template <bool Colours, bool Engine>
    int process();
    // The glyph nearest to cell k, as glyph row and column.
    template <bool Colours>
    void chooseGlyph(int k, int& row, int& column) const;
    bool colourMode() const { return setup.colorMode != 1; }
    int fail();
    // Draws the glyphs of a glyph file into the sheet; false when the file
    // is not a glyph sheet of the expected grid.
    bool drawGlyphFile(const uint8_t* data, int size, int number);
};

void asciiArtRecordFor(AsciiArt_effect_datas& record, int setUp);
