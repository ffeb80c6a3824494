#pragma once

#include <cstdint>

// Every colour channel of a row of 32-bit pixels through one 256-entry curve:
// out = curve[red] << 16 | curve[green] << 8 | curve[blue], the fourth byte
// 0, the whole word then xored with `flip`. Input and output may be the same
// row. Processors with byte permutes look 64 bytes up at a time.
void curveRow32(const uint32_t* in, uint32_t* out, int width, const uint8_t* curve, uint32_t flip);
