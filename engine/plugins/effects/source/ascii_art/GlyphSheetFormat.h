#pragma once

// The glyph files of the ASCII art effect ("mixer_rsrc/ASCI/gfx<n>.dat" in
// the installation's resource folder). All numbers little-endian:
//
//   offset size  field
//    0     4     magic "LVGS"
//    4     1     format version, 1
//    5     1     glyph columns, 1..64
//    6     1     glyph rows, 1..64
//    7     1     dots across one glyph, 1..32
//    8     1     dots down one glyph, 1..32
//    9     1     flags: bit 0 set = one ink colour per glyph follows the header
//   10     2     reserved, 0
//   12     4     ink colour, 0x00RRGGBB (every glyph's, unless bit 0 is set)
//   16     4     paper colour, 0x00RRGGBB
//   20     ...   with flag bit 0: columns x rows ink colours, 4 bytes each,
//                row-major
//   ...    ...   the glyphs, row-major: each is `dots down` rows of
//                ceil(dots across / 8) bytes, the most significant bit the
//                leftmost dot; a set dot is ink, a clear one paper
//
// The effect scales each glyph to its place in the glyph sheet (nearest dot).

#include <cstdint>

namespace glyph_sheet {

constexpr char kMagic[4] = {'L', 'V', 'G', 'S'};
constexpr uint8_t kVersion = 1;
constexpr int kHeaderSize = 20;
constexpr uint8_t kFlagInkPerGlyph = 1;
constexpr int kMaxGrid = 64;
constexpr int kMaxDots = 32;

inline int rowBytes(int dotsAcross) { return (dotsAcross + 7) / 8; }

}  // namespace glyph_sheet
