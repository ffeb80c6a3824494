// Colour helpers and the gradient slots of a drawing context.

#include <algorithm>
#include <cstdio>

#include "script_gfx_context.h"
#include "script_math.h"
#include "script_system.h"

namespace {

// Positions run 0..65535; these equal (0 << 8) | 128 and (255 << 8) | 128, the positions
// setPatternColor gives stops 0 and 255.
constexpr int32_t kFirstStop = 128;
constexpr int32_t kLastStop = 65408;
// 255 * 255; createPatternFromColorTable divides table positions by it to get cairo offsets.
constexpr double kStopScale = 65025.0;
// Used by HSV_InterpolatePattern: at most this many halving rounds, stopping once the reported
// error is below the tolerance.
constexpr int kHsvRounds = 4;
constexpr float kHsvTolerance = 0.1f;

// Shift 16 reads red, 8 green, 0 blue and 24 alpha, as addStop uses them.
int channelOf(uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

// Interpolated channels that leave 0..254 saturate to 255.
uint32_t saturate(int64_t value) { return (value >= 255 || value < 0) ? 255u : static_cast<uint32_t>(value); }

void addStop(cairo_pattern_t* pattern, double offset, uint32_t colour) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, channelOf(colour, 16) / 255.0, channelOf(colour, 8) / 255.0,
                                      channelOf(colour, 0) / 255.0, channelOf(colour, 24) / 255.0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Colour table

bool gfx_pattern_colors::append(int32_t position, uint32_t color) {
    // A full table refuses the entry and returns false; the callers here ignore that result, so
    // extra stops are dropped.
    if (count < 0 || count >= kPatternColorCount) return false;
    entries[count++] = gfx_pattern_color{position, color};
    return true;
}

void gfx_pattern_colors::sort() {
    // stable_sort keeps stops at the same position in the order they were appended.
    int n = std::clamp(count, 0, kPatternColorCount);
    std::stable_sort(entries, entries + n,
                     [](const gfx_pattern_color& a, const gfx_pattern_color& b) { return a.position < b.position; });
}

// eval expects entries sorted by position; d is x's place along one period in 0..65535, so x 25 of
// period 100 gives 16384.
uint32_t gfx_pattern_colors::eval(int64_t x, int64_t period) const {
    int n = std::clamp(count, 0, kPatternColorCount);
    if (n == 0 || period == 0) return 0;
    int64_t d = ((x * 65536) / period) % 65536;
    // Points before the first stop or after the last take that stop's colour; a negative x gives a
    // negative d and lands here.
    if (d <= entries[0].position) return entries[0].color;
    if (d >= entries[n - 1].position) return entries[n - 1].color;
    for (int k = 0; k + 1 < n; ++k) {
        const gfx_pattern_color& a = entries[k];
        const gfx_pattern_color& b = entries[k + 1];
        if (d == a.position) return a.color;
        if (d > a.position && d < b.position) {
            int64_t span = b.position - a.position;
            uint32_t out = 0;
            for (int shift = 0; shift <= 24; shift += 8) {
                int64_t va = channelOf(a.color, shift);
                int64_t vb = channelOf(b.color, shift);
                // Each channel, alpha included, is linear between the stops: red 0 at 128 and 255
                // at 65408, read at 32768, gives 255 * 32640 / 65280 = 127.
                out |= saturate(va + (vb - va) * (d - a.position) / span) << shift;
            }
            return out;
        }
    }
    return entries[n - 1].color;
}

void gfx_pattern_colors::dumpTable() const {
    ScriptDumpLogMessage(nullptr, "gfx_pattern_colors num colors %d", count);
    for (int i = 0; i < std::clamp(count, 0, kPatternColorCount); ++i)
        ScriptDumpLogMessage(nullptr, "gfx_pattern_colors %02d %06x %x", i, entries[i].position, entries[i].color);
}

// The copy holds each source stop plus one HSV midpoint between each neighbouring pair, so n stops
// become 2n - 1 until the table is full.
bool gfx_pattern_colors::copyTableAndInterpolate(const gfx_pattern_colors& source) {
    clear();
    int n = std::clamp(source.count, 0, kPatternColorCount);
    if (n == 0) return true;
    float error = 0.0f;
    for (int i = 0; i < n; ++i) {
        append(source.entries[i].position, source.entries[i].color);
        if (i + 1 < n) {
            const gfx_pattern_color& a = source.entries[i];
            const gfx_pattern_color& b = source.entries[i + 1];
            // error goes by reference to ColorInterpolateHSV for each pair; true is returned when
            // its final value is below kHsvTolerance.
            uint32_t mid = ColorInterpolateHSV(a.color, b.color, error);
            append(static_cast<int32_t>((static_cast<int64_t>(a.position) + b.position) / 2), mid);
        }
    }
    return error < kHsvTolerance;
}

void gfx_pattern_colors::cycle(int offset, int period) {
    // The wrap point is (period - offset) modulo period, kept non-negative: offset 30 of 100 gives
    // 70, offset -30 gives 30. Its colour is read before any stop moves; period must be above 0,
    // which gfx_context::cycle checks.
    int64_t wrapPoint = ((static_cast<int64_t>(period) - offset) % period + period) % period;
    uint32_t wrapColour = eval(wrapPoint, period);
    // Offset 30 of period 100 shifts each position by 19660 of the 65536 units.
    int64_t shift = (static_cast<int64_t>(offset) * 65536) / period;
    int n = std::clamp(count, 0, kPatternColorCount);
    for (int i = 0; i < n; ++i) {
        // Positions stay inside the gradient whichever way it turns.
        int64_t moved = ((entries[i].position + shift) % 65536 + 65536) % 65536;
        entries[i].position = static_cast<int32_t>(moved);
    }
    // The colour at the seam is pinned at both ends, so the stops that wrapped past 65535 meet it
    // cleanly; sort restores the order eval needs.
    append(kFirstStop, wrapColour);
    append(kLastStop, wrapColour);
    sort();
}

// ---------------------------------------------------------------------------
// Colour helpers

uint32_t gfx_context::encodeColor(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    logMessage("encode color %d %d %d %d", r, g, b, a);
    // Each component is capped at 255 and packed as alpha, red, green, blue from the top byte
    // down.
    return (std::min(a, 255u) << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
}

uint32_t gfx_context::fadeColor(uint32_t colour, uint32_t f) {
    logMessage("fade color %x %d", colour, f);
    // Alpha is kept; each colour channel is scaled by f / 255, so f 128 turns 200 into 100, and an
    // f above 255 brightens up to 255.
    uint32_t out = colour & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint64_t c = static_cast<uint64_t>(channelOf(colour, shift)) * f / 255u;
        out |= static_cast<uint32_t>(std::min<uint64_t>(c, 255u)) << shift;
    }
    return out;
}

uint32_t gfx_context::normalizeColor(uint32_t colour) {
    logMessage("normalizeColor color %x", colour);
    int m = std::max(channelOf(colour, 16), std::max(channelOf(colour, 8), channelOf(colour, 0)));
    // A black colour (all three channels 0) is returned unchanged, which also avoids dividing by
    // zero.
    if (m == 0) return colour;
    uint32_t out = colour & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8)
        out |= static_cast<uint32_t>(std::min(255, channelOf(colour, shift) * 255 / m)) << shift;
    return out;
}

uint32_t gfx_context::setColorIntensity(uint32_t colour, uint32_t a) {
    logMessage("setColorIntensity color %x %x", colour, a);
    // Only alpha changes, capped at 255.
    return (colour & 0x00FFFFFFu) | (std::min(a, 255u) << 24);
}

uint32_t gfx_context::colorInterpolate(uint32_t c1, uint32_t c2, uint32_t step, uint32_t steps) {
    if (steps == 0) {
        argumentError("ColorInterpolate: 0 steps; the first colour is kept");
        return c1;
    }
    uint32_t out = 0;
    for (int shift = 0; shift <= 24; shift += 8) {
        int64_t a = channelOf(c1, shift);
        int64_t b = channelOf(c2, shift);
        // Step 1 of 4 from 0 to 200 gives 50; a step beyond steps extrapolates and saturates.
        out |= saturate(a + (b - a) * static_cast<int64_t>(step) / static_cast<int64_t>(steps)) << shift;
    }
    logMessage("colorInterpolate %x %x %x %x", c1, c2, out, step);
    return out;
}

// ---------------------------------------------------------------------------
// Gradient slots

bool gfx_context::patternSlot(int p, const char* error) {
    // The error format must take a single %d for the slot number.
    if (p >= 0 && p < kPatternCount) return true;
    argumentError(error, p);
    return false;
}

gfx_pattern* gfx_context::makeSlot(int p, int kind, double x0, double y0, double r0, double x1, double y1, double r1) {
    // Any earlier gradient and its colour table are discarded first, so a slot always holds one
    // gradient.
    gfx_pattern& slot = patterns[p];
    if (slot.pattern) cairo_pattern_destroy(slot.pattern);
    slot.pattern = nullptr;
    slot.colors.clear();
    // Kind 3 is radial; any other kind gets a linear gradient.
    slot.pattern = kind == 3 ? cairo_pattern_create_radial(x0, y0, r0, x1, y1, r1)
                             : cairo_pattern_create_linear(x0, y0, x1, y1);
    // On failure the slot is left empty with kind 0, which cycle refuses as never set.
    if (cairo_pattern_status(slot.pattern) != CAIRO_STATUS_SUCCESS) {
        cairo_pattern_destroy(slot.pattern);
        slot.pattern = nullptr;
        slot.kind = 0;
        return nullptr;
    }
    // The geometry is kept so createPatternFromColorTable can rebuild the gradient; radii are kept
    // only for radial slots.
    slot.kind = kind;
    slot.x0 = x0;
    slot.y0 = y0;
    slot.x1 = x1;
    slot.y1 = y1;
    if (kind == 3) {
        slot.r0 = r0;
        slot.r1 = r1;
    }
    // REFLECT repeats the gradient mirrored beyond its two end points.
    cairo_pattern_set_extend(slot.pattern, CAIRO_EXTEND_REFLECT);
    return &slot;
}

void gfx_context::setPattern(int p, int x0, int y0, uint32_t c0, int x1, int y1, uint32_t c1) {
    if (!port()) return;
    logMessage("setPattern %d %d %d %x %d %d %x", p, x0, y0, c0, x1, y1, c1);
    if (!patternSlot(p, "Error, wrong pattern %d")) return;
    // makeSlot's null result passes through twoColourSlot, so a failed slot gets no stops.
    twoColourSlot(makeSlot(p, 2, x0, y0, 0, x1, y1, 0), c0, c1);
}

void gfx_context::setPatternWithConstantIntensity(int p, int x0, int y0, uint32_t c0, int x1, int y1, uint32_t c1) {
    if (!port()) return;
    logMessage("setPatternWithConstantIntensity %d %d %d %x %d %d %x", p, x0, y0, c0, x1, y1, c1);
    if (!patternSlot(p, "Error, wrong pattern %d")) return;
    gfx_pattern* slot = makeSlot(p, 2, x0, y0, 0, x1, y1, 0);
    if (!slot) return;
    // The stored table keeps the two colours; the gradient gets the even steps between them.
    slot->colors.append(kFirstStop, c0);
    slot->colors.append(kLastStop, c1);
    // The smoothed table drives the new gradient; createPatternFromColorTable replaces the one
    // makeSlot made.
    gfx_pattern_colors even{};
    HSV_InterpolatePattern(p, even);
    createPatternFromColorTable(p, even);
}

void gfx_context::setLinearPattern(int p, int x0, int y0, int x1, int y1) {
    if (!port()) return;
    logMessage("setLinearPattern %d %d %d %d %d", p, x0, y0, x1, y1);
    if (!patternSlot(p, "Error, wrong pattern %d")) return;
    // The gradient has no stops until setPatternColor adds them.
    makeSlot(p, 2, x0, y0, 0, x1, y1, 0);
}

gfx_pattern* gfx_context::twoColourSlot(gfx_pattern* slot, uint32_t c0, uint32_t c1) {
    if (!slot) return nullptr;
    // The table uses the stop-0 and stop-255 positions, while cairo gets offsets 0 and 1.
    slot->colors.append(kFirstStop, c0);
    slot->colors.append(kLastStop, c1);
    addStop(slot->pattern, 0.0, c0);
    addStop(slot->pattern, 1.0, c1);
    return slot;
}

gfx_pattern* gfx_context::radialSlot(int p, int cx0, int cy0, int r0, int cx1, int cy1, int r1) {
    if (!patternSlot(p, "Error, wrong pattern %d")) return nullptr;
    // A negative radius would put the port in error when the gradient is painted.
    if (r0 < 0 || r1 < 0) {
        argumentError("SetRadialPattern: radii %d and %d cannot be below 0", r0, r1);
        return nullptr;
    }
    return makeSlot(p, 3, cx0, cy0, r0, cx1, cy1, r1);
}

void gfx_context::setRadialPattern(int p, int cx0, int cy0, int r0, int cx1, int cy1, int r1) {
    if (!port()) return;
    logMessage("set radial pattern %d %d %d %d %d %d %d", p, cx0, cy0, r0, cx1, cy1, r1);
    radialSlot(p, cx0, cy0, r0, cx1, cy1, r1);
}

void gfx_context::setRadialPattern(int p, int cx0, int cy0, int r0, uint32_t c0, int cx1, int cy1, int r1,
                                   uint32_t c1) {
    if (!port()) return;
    logMessage("set radial pattern %d %d %d %d %x %d %d %d %x", p, cx0, cy0, r0, c0, cx1, cy1, r1, c1);
    twoColourSlot(radialSlot(p, cx0, cy0, r0, cx1, cy1, r1), c0, c1);
}

// Stops accumulate in both the table and the gradient; only making the slot again clears them.
void gfx_context::setPatternColor(int p, int i, uint32_t c) {
    if (!port()) return;
    logMessage("setPattern %d %d %x", p, i, c);
    if (!patternSlot(p, "Error, wrong pattern %d")) return;
    if (i < 0 || i > 255) {
        argumentError("SetPatternColor: stop %d is outside 0 to 255", i);
        return;
    }
    gfx_pattern& slot = patterns[p];
    if (!slot.pattern) {
        argumentError("SetPatternColor: pattern %d has no gradient; set it first", p);
        return;
    }
    // Stop i goes to table position (i << 8) | 128 and cairo offset i / 255: stop 64 gives 16512
    // and about 0.251.
    slot.colors.append((i << 8) | 128, c);
    addStop(slot.pattern, i / 255.0, c);
}

void gfx_context::cycle(int p, int offset, int period, bool hsv) {
    if (!port()) return;
    logMessage("cyclePattern %d %d %d", p, offset, period);
    if (!patternSlot(p, "Error, cyclePattern, wrong pattern %d")) return;
    if (period <= 0) {
        argumentError("CyclePattern: period %d must be above 0", period);
        return;
    }
    if (patterns[p].kind == 0 || !patterns[p].pattern) {
        argumentError("CyclePattern: pattern %d was never set", p);
        return;
    }
    // The shift works on a copy, so the slot's own table never moves and offset is absolute:
    // calling again with a larger offset does not add to the last shift.
    gfx_pattern_colors table{};
    if (hsv)
        HSV_InterpolatePattern(p, table);
    else
        table = patterns[p].colors;
    table.cycle(offset, period);
    if (logging) table.dumpTable();
    createPatternFromColorTable(p, table);
    // The port's foreground switches to the slot only when the rebuild produced a gradient.
    if (patterns[p].pattern) {
        cairo_port* target = port();
        if (target) target->foregroundPattern = p;
    }
}

void gfx_context::cyclePattern(int p, int offset, int period) { cycle(p, offset, period, true); }
void gfx_context::cyclePatternRGB(int p, int offset, int period) { cycle(p, offset, period, false); }

void gfx_context::setForegroundPattern(int p) {
    cairo_port* target = port();
    if (!target) return;
    logMessage("setForegroundPattern %d", p);
    if (!patternSlot(p, "Error, setForegroundPattern, wrong pattern %d")) return;
    if (!patterns[p].pattern) {
        argumentError("Error, setForegroundPattern, pattern empty %d", p);
        return;
    }
    // The slot now wins over the port's plain colour in setSource.
    target->foregroundPattern = p;
}

// Each round feeds the last result back in, so n stops grow to 2n - 1, 4n - 3 and on, capped by
// the table size.
void gfx_context::HSV_InterpolatePattern(int p, gfx_pattern_colors& out) {
    gfx_pattern_colors source = patterns[p].colors;
    for (int round = 0; round < kHsvRounds; ++round) {
        // On success out takes the table that was subdivided this round, not the finer one; after
        // every round fails, out keeps the last, finest table.
        if (out.copyTableAndInterpolate(source)) {
            out = source;
            return;
        }
        source = out;
    }
}

// The gradient is rebuilt from the geometry makeSlot stored; a slot of kind 0 stays empty.
void gfx_context::createPatternFromColorTable(int p, const gfx_pattern_colors& table) {
    gfx_pattern& slot = patterns[p];
    if (slot.pattern) cairo_pattern_destroy(slot.pattern);
    slot.pattern = nullptr;
    if (slot.kind == 3)
        slot.pattern = cairo_pattern_create_radial(slot.x0, slot.y0, slot.r0, slot.x1, slot.y1, slot.r1);
    else if (slot.kind == 2)
        slot.pattern = cairo_pattern_create_linear(slot.x0, slot.y0, slot.x1, slot.y1);
    if (!slot.pattern) return;
    if (cairo_pattern_status(slot.pattern) != CAIRO_STATUS_SUCCESS) {
        cairo_pattern_destroy(slot.pattern);
        slot.pattern = nullptr;
        return;
    }
    cairo_pattern_set_extend(slot.pattern, CAIRO_EXTEND_REFLECT);
    for (int i = 0; i < std::clamp(table.count, 0, kPatternColorCount); ++i)
        addStop(slot.pattern, table.entries[i].position / kStopScale, table.entries[i].color);
}

// Only the cairo gradients go; kinds, geometry and colour tables stay as they were.
void gfx_context::releasePatterns() {
    for (gfx_pattern& slot : patterns) {
        if (slot.pattern) cairo_pattern_destroy(slot.pattern);
        slot.pattern = nullptr;
    }
}
