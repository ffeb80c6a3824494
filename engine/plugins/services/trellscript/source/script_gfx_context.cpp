/*
 * Implements the drawing context that scripts call: up to kPortCount cairo image surfaces called
 * ports, with the current one chosen by currentPort and made on first use by port(). Most drawing
 * methods call port() first and return quietly when no surface can be made, pick their paint
 * through setSource (gradient slot, then port pattern, then plain colour), apply the port's
 * operator, and end with reportStatus, which replaces a cairo context stuck in error.
 * NewGfxContext and DeleteGfxContext set and clear the magic value that MagicCheck tests, and
 * release frees what the context owns. Font work takes ScriptLock.
 */
#include "script_gfx_context.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "script_font.h"
#include "script_shapes.h"
#include "script_system.h"
#include "script_text.h"

namespace {

// cairo's compositing operators run from Clear (0) to HSL luminosity (28).
constexpr int kLastOperator = CAIRO_OPERATOR_HSL_LUMINOSITY;
// Upper limits checked by setTextSize and lineWidth, and the number of bisection steps
// setTextSizeForWidth takes.
constexpr int kMaxTextSize = 2048;
constexpr double kMaxLineWidth = 65536.0;
constexpr int kTextSizeForWidthSteps = 10;

// One byte of a packed colour as a fraction 0..1.
double channel(uint32_t colour, int shift) { return ((colour >> shift) & 0xFF) / 255.0; }

uint32_t packColour(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (std::min(a, 255u) << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
}

uint32_t fractionToByte(double v) {
    // Values below 0 (and NaN) give 0: the channel cannot go lower.
    if (!(v > 0.0)) return 0;
    // 0.5 gives 127, since 127.5 is truncated; values above 1 give 255.
    return static_cast<uint32_t>(std::min(v, 1.0) * 255.0);
}

// Replaces what cairo cannot draw (malformed UTF-8) so a message still shows.
std::string drawable(const char* text) {
    std::string s = text ? text : "";
    // Valid text, multi-byte characters included, is kept as it is; only text that fails the check
    // has every byte of 0x80 and above turned into '?'.
    if (utf8_is_complete(s)) return s;
    for (char& c : s)
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    return s;
}

}  // namespace

bool MagicCheck(const gfx_context* context) {
    if (context && context->magic == kGfxMagic) return true;
    ScriptDumpLogMessage(nullptr, "Wrong Magic!!!! %p", static_cast<const void*>(context));
    return false;
}

int ClampPortSide(int value) { return std::clamp(value, 1, kMaxPortSide); }

gfx_context* NewGfxContext(int width, int height) {
    // If the memory budget cannot be made, the context is freed again and null is returned; init
    // sets the magic value only on success.
    auto* context = new (std::nothrow) GFXWrapper();
    if (!context) return nullptr;
    context->memory = NewScriptMemoryBudget();
    if (!context->memory) {
        delete context;
        return nullptr;
    }
    context->init(width, height);
    return context;
}

void DeleteGfxContext(gfx_context* context) {
    if (!context) return;
    // The magic is cleared before the memory budget and the object go.
    context->magic = 0;
    ReleaseScriptMemoryBudget(context->memory);
    delete static_cast<GFXWrapper*>(context);
}

void gfx_context::init(int w, int h) {
    magic = kGfxMagic;
    // Each context starts from the same seed, so simpleFastRand gives the same sequence every run.
    randomSeed = 0x1234;
    width = ClampPortSide(w);
    height = ClampPortSide(h);
    // Cycles default to 1000 ms.
    control.duration = 1000;
    timeout = 20000;
}

void gfx_context::logMessage(const char* format, ...) {
    // Nothing is formatted unless logging is on; longer texts are cut at 1023 characters.
    if (!logging) return;
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    ScriptDumpLogText(this, text);
}

void gfx_context::argumentError(const char* format, ...) {
    char text[1024];
    const char prefix[] = "Bad argument: ";
    // The prefix is 14 characters; its terminator is copied too but overwritten by the formatted
    // text, which gets the remaining 1010 bytes. Unlike logMessage, this logs even with logging
    // off.
    std::memcpy(text, prefix, sizeof prefix);
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text + sizeof prefix - 1, sizeof text - sizeof prefix + 1, format, arguments);
    va_end(arguments);
    ScriptDumpLogText(this, text);
}

// ---------------------------------------------------------------------------
// Ports

bool gfx_context::makePort(int n) {
    cairo_port& p = ports[n];
    // A script may have changed gWidth and gHeight: ports take the size they hold now.
    width = ClampPortSide(width);
    height = ClampPortSide(height);
    logMessage("setPort %d", n);
    logMessage("create bits %d %d", width, height);
    // On failure nothing is stored, so the port stays empty and a later call tries again.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        return false;
    }
    // New ports start with opaque black behind, opaque white in front, no gradient or port source,
    // width 1, butt caps and the SOURCE operator.
    p.surface = surface;
    p.cairo = cr;
    p.backgroundColor = 0xFF000000u;
    p.backgroundPattern = -1;
    p.backgroundSourcePort = -1;
    p.foregroundColor = 0xFFFFFFFFu;
    p.foregroundPattern = -1;
    p.foregroundSourcePort = -1;
    p.width = width;
    p.height = height;
    p.lineWidth = 1.0;
    p.lineCap = 0;
    p.operation = CAIRO_OPERATOR_SOURCE;
    ScriptLock lock;
    // Text and shapes are drawn without antialiasing; font options are changed only under
    // ScriptLock.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    return true;
}

int gfx_context::setPort(int n) {
    // On failure currentPort is left as it was.
    if (n < 0 || n >= kPortCount) return -1;
    if (!ports[n].surface && !makePort(n)) return -1;
    currentPort = n;
    return 0;
}

cairo_port* gfx_context::port() {
    // An out-of-range current port falls back to port 0; null means even that port could not be
    // made.
    if (currentPort < 0 || currentPort >= kPortCount) currentPort = 0;
    if (setPort(currentPort) != 0) return nullptr;
    return &ports[currentPort];
}

// Port patterns are not freed here; release destroys them before calling this.
void gfx_context::destroyPorts() {
    for (cairo_port& p : ports) {
        if (p.cairo) cairo_destroy(p.cairo);
        if (p.surface) cairo_surface_destroy(p.surface);
        p.cairo = nullptr;
        p.surface = nullptr;
    }
}

void gfx_context::reportStatus(cairo_port* p) {
    cairo_status_t status = cairo_status(p->cairo);
    if (status == CAIRO_STATUS_SUCCESS) return;
    ScriptDumpLogMessage(this, "Cairo error : \n%s", cairo_status_to_string(status));
    // cairo keeps a context in error for good: start a fresh one on the same
    // picture so the script can go on drawing.
    cairo_t* fresh = cairo_create(p->surface);
    if (cairo_status(fresh) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(fresh);
        return;
    }
    // The fresh context has an identity transformation, default source and default font face, so
    // what a script set with translate, scale, rotate or a font family is lost; width, cap,
    // operator and text size come from the port and are applied again by each draw call.
    cairo_destroy(p->cairo);
    p->cairo = fresh;
    ScriptLock lock;
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(fresh, options);
    cairo_font_options_destroy(options);
    cairo_set_antialias(fresh, CAIRO_ANTIALIAS_NONE);
}

void gfx_context::setSource(cairo_port* p, bool foreground) {
    int slot = foreground ? p->foregroundPattern : p->backgroundPattern;
    int sourcePort = foreground ? p->foregroundSourcePort : p->backgroundSourcePort;
    cairo_pattern_t* portPattern = foreground ? p->foregroundPortPattern : p->backgroundPortPattern;
    uint32_t colour = foreground ? p->foregroundColor : p->backgroundColor;
    // A valid gradient slot wins, then a pattern made from another port, then the plain colour.
    if (slot >= 0 && slot < kPatternCount && patterns[slot].pattern) {
        cairo_set_source(p->cairo, patterns[slot].pattern);
    } else if (sourcePort >= 0 && portPattern) {
        cairo_set_source(p->cairo, portPattern);
    } else {
        cairo_set_source_rgba(p->cairo, channel(colour, 16), channel(colour, 8), channel(colour, 0), channel(colour, 24));
    }
}

void gfx_context::clearPort() {
    cairo_port* p = port();
    if (!p) return;
    logMessage("clear port x %d y %d width %d height %d", 0, 0, p->width, p->height);
    setSource(p, false);
    // The identity transformation and SOURCE operator make the whole port take the background
    // whatever the script set; save and restore put the script's transformation back.
    cairo_save(p->cairo);
    cairo_identity_matrix(p->cairo);
    cairo_set_operator(p->cairo, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(p->cairo, 0, 0, p->width, p->height);
    cairo_fill(p->cairo);
    cairo_restore(p->cairo);
    reportStatus(p);
}

void gfx_context::translate(int dx, int dy) {
    cairo_port* p = port();
    if (!p) return;
    logMessage("translate %d %d", dx, dy);
    cairo_translate(p->cairo, dx, dy);
    reportStatus(p);
}

void gfx_context::scale(int sx, int sy) {
    cairo_port* p = port();
    if (!p) return;
    logMessage("scale %d %d", sx, sy);
    // A zero factor would leave the port unable to draw anything again.
    if (sx == 0 || sy == 0) {
        argumentError("Scale(%d, %d): a factor of 0 is refused", sx, sy);
        return;
    }
    cairo_scale(p->cairo, sx, sy);
    reportStatus(p);
}

void gfx_context::rotate(int a) {
    cairo_port* p = port();
    if (!p) return;
    logMessage("rotate %d", a);
    // A full turn is 1000 units: 250 rotates a quarter turn (π / 2).
    cairo_rotate(p->cairo, a * M_PI / 500.0);
    reportStatus(p);
}

void gfx_context::resetTransformation() {
    cairo_port* p = port();
    if (!p) return;
    logMessage("resetTransformation");
    cairo_identity_matrix(p->cairo);
    reportStatus(p);
}

void gfx_context::drawRect(int cx, int cy, int w, int h) {
    cairo_port* p = port();
    if (!p) return;
    // The rectangle is centred on (cx, cy): cx 50 with w 10 starts at 45; an odd size puts the
    // extra pixel on the right or bottom.
    int left = cx - w / 2;
    int top = cy - h / 2;
    logMessage("draw rect x %d y %d width %d height %d", left, top, w, h);
    setSource(p, true);
    cairo_rectangle(p->cairo, left, top, w, h);
    cairo_set_operator(p->cairo, static_cast<cairo_operator_t>(p->operation));
    cairo_fill(p->cairo);
    reportStatus(p);
}

// Every colour setter: the trace line, then the colour becomes the paint of
// that side and a gradient slot chosen before gives way to it.
template <typename... Values>
void gfx_context::setPaintColour(bool foreground, uint32_t colour, const char* trace, Values... values) {
    // The port is looked up first, so a colour set while no port can be made is lost.
    cairo_port* p = port();
    if (!p) return;
    logMessage(trace, values...);
    (foreground ? p->foregroundColor : p->backgroundColor) = colour;
    (foreground ? p->foregroundPattern : p->backgroundPattern) = -1;
}

void gfx_context::setForegroundColor(uint32_t c) { setPaintColour(true, c, "set foreground color %x", c); }
void gfx_context::setBackgroundColor(uint32_t c) { setPaintColour(false, c, "set background color %x", c); }

void gfx_context::setForegroundColorF(double r, double g, double b, double a) {
    // Each fraction becomes a byte through fractionToByte, so 1.0 gives 255 and a negative or NaN
    // value gives 0.
    setPaintColour(true, packColour(fractionToByte(r), fractionToByte(g), fractionToByte(b), fractionToByte(a)),
                   "set foreground color %f %f %f %f", r, g, b, a);
}

void gfx_context::setBackgroundColorF(double r, double g, double b, double a) {
    setPaintColour(false, packColour(fractionToByte(r), fractionToByte(g), fractionToByte(b), fractionToByte(a)),
                   "set background color %f %f %f %f", r, g, b, a);
}

void gfx_context::setForegroundColorInt(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    setPaintColour(true, packColour(r, g, b, a), "set foreground int color %d %d %d %d", r, g, b, a);
}

void gfx_context::setBackgroundColorInt(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    setPaintColour(false, packColour(r, g, b, a), "set background int color %d %d %d %d", r, g, b, a);
}

void gfx_context::setPortSource(int n, bool foreground) {
    cairo_port* p = port();
    if (!p) return;
    const char* which = foreground ? "foreground" : "background";
    logMessage("set %s color from port %d", which, n);
    cairo_pattern_t*& portPattern = foreground ? p->foregroundPortPattern : p->backgroundPortPattern;
    // Only ports 1 to kPortCount - 1 that already have a surface can be a source; the earlier
    // pattern of that side is replaced.
    if (n >= 1 && n < kPortCount && ports[n].surface) {
        if (portPattern) cairo_pattern_destroy(portPattern);
        portPattern = cairo_pattern_create_for_surface(ports[n].surface);
        if (portPattern) {
            (foreground ? p->foregroundPattern : p->backgroundPattern) = -1;
            (foreground ? p->foregroundSourcePort : p->backgroundSourcePort) = n;
        }
    } else if (n < 1 || n >= kPortCount) {
        argumentError("Set%sColorFromPort(%d): only ports 1 to 3 can be a source", foreground ? "Foreground" : "Background", n);
    }
    if (!portPattern) logMessage("!!! Could not set %s color from port %d", which, n);
}

void gfx_context::setForegroundColorFromPort(int n) { setPortSource(n, true); }
void gfx_context::setBackgroundColorFromPort(int n) { setPortSource(n, false); }

void gfx_context::setOperation(int op) {
    cairo_port* p = port();
    if (!p) return;
    logMessage("set operation %d", op);
    // The operator is stored on the port and applied by each later draw call.
    if (op < 0 || op > kLastOperator) {
        argumentError("SetOperation(%d): operators run from 0 to %d", op, kLastOperator);
        return;
    }
    p->operation = op;
}

void gfx_context::line(int x0, int y0, int x1, int y1) {
    cairo_port* p = port();
    if (!p) return;
    logMessage("line %d %d %d %d", x0, y0, x1, y1);
    setSource(p, true);
    cairo_move_to(p->cairo, x0, y0);
    cairo_line_to(p->cairo, x1, y1);
    // Width, cap and operator are applied on every call, because the port, not the cairo context,
    // keeps them.
    cairo_set_line_width(p->cairo, p->lineWidth);
    cairo_set_line_cap(p->cairo, static_cast<cairo_line_cap_t>(p->lineCap));
    cairo_set_operator(p->cairo, static_cast<cairo_operator_t>(p->operation));
    cairo_stroke(p->cairo);
    reportStatus(p);
}

void gfx_context::lineWidth(double w) {
    cairo_port* p = port();
    if (!p) return;
    logMessage("lineWidth %f", w);
    // The negated test also rejects NaN; 0 is allowed.
    if (!(w >= 0.0) || w > kMaxLineWidth) {
        argumentError("LineWidth(%f): widths run from 0 to %.0f", w, kMaxLineWidth);
        return;
    }
    p->lineWidth = w;
}

void gfx_context::lineCap(int c) {
    cairo_port* p = port();
    if (!p) return;
    logMessage("setLineCap %d", c);
    // Caps 0, 1 and 2 are cairo's butt, round and square.
    if (c < CAIRO_LINE_CAP_BUTT || c > CAIRO_LINE_CAP_SQUARE) {
        argumentError("LineCap(%d): caps are 0, 1 and 2", c);
        return;
    }
    p->lineCap = c;
}

void gfx_context::arc(int x, int y, int r, int a0, int a1) {
    cairo_port* p = port();
    if (!p) return;
    logMessage("arc %d %d %d %d %d", x, y, r, a0, a1);
    if (r < 0) {
        argumentError("Arc: radius %d is below 0", r);
        return;
    }
    setSource(p, true);
    cairo_set_line_width(p->cairo, p->lineWidth);
    // Angles are in degrees; the path is not cleared first, so a current point left by pathMoveTo
    // adds a line to the start of the arc.
    cairo_arc(p->cairo, x, y, r, a0 * M_PI / 180.0, a1 * M_PI / 180.0);
    cairo_set_line_cap(p->cairo, static_cast<cairo_line_cap_t>(p->lineCap));
    cairo_set_operator(p->cairo, static_cast<cairo_operator_t>(p->operation));
    cairo_stroke(p->cairo);
    reportStatus(p);
}

void gfx_context::arcFill(int x, int y, int r, int a0, int a1) {
    cairo_port* p = port();
    if (!p) return;
    logMessage("arcFill %d %d %d %d %d", x, y, r, a0, a1);
    if (r < 0) {
        argumentError("ArcFill: radius %d is below 0", r);
        return;
    }
    setSource(p, true);
    cairo_set_line_width(p->cairo, p->lineWidth);
    // The path runs from the centre, along the arc and back, which fills a pie slice: 0 to 90
    // gives a quarter disc.
    cairo_new_path(p->cairo);
    cairo_move_to(p->cairo, x, y);
    cairo_arc(p->cairo, x, y, r, a0 * M_PI / 180.0, a1 * M_PI / 180.0);
    cairo_close_path(p->cairo);
    cairo_set_operator(p->cairo, static_cast<cairo_operator_t>(p->operation));
    cairo_fill(p->cairo);
    reportStatus(p);
}

void gfx_context::newPath() {
    cairo_port* p = port();
    if (!p) return;
    logMessage("newPath");
    // The path calls skip reportStatus; a cairo error shows at the next call that reports it.
    cairo_new_path(p->cairo);
}

void gfx_context::closePath() {
    cairo_port* p = port();
    if (!p) return;
    logMessage("closePath");
    cairo_close_path(p->cairo);
}

void gfx_context::pathMoveTo(int x, int y) {
    cairo_port* p = port();
    if (!p) return;
    logMessage("path move to %d %d", x, y);
    cairo_move_to(p->cairo, x, y);
}

void gfx_context::pathLineTo(int x, int y) {
    cairo_port* p = port();
    if (!p) return;
    logMessage("path line to %d %d", x, y);
    cairo_line_to(p->cairo, x, y);
}

void gfx_context::pathCurveTo(int x1, int y1, int x2, int y2, int x3, int y3) {
    cairo_port* p = port();
    if (!p) return;
    logMessage("path curve to %d %d %d %d %d %d", x1, y1, x2, y2, x3, y3);
    cairo_curve_to(p->cairo, x1, y1, x2, y2, x3, y3);
}

void gfx_context::pathStroke() {
    cairo_port* p = port();
    if (!p) return;
    logMessage("path stroke");
    setSource(p, true);
    cairo_set_line_width(p->cairo, p->lineWidth);
    cairo_set_line_cap(p->cairo, static_cast<cairo_line_cap_t>(p->lineCap));
    cairo_set_operator(p->cairo, static_cast<cairo_operator_t>(p->operation));
    // cairo_stroke and cairo_fill consume the path, so each stroke or fill needs a new one.
    cairo_stroke(p->cairo);
}

void gfx_context::pathFill() {
    cairo_port* p = port();
    if (!p) return;
    logMessage("path fill");
    setSource(p, true);
    cairo_set_line_width(p->cairo, p->lineWidth);
    cairo_set_line_cap(p->cairo, static_cast<cairo_line_cap_t>(p->lineCap));
    cairo_set_operator(p->cairo, static_cast<cairo_operator_t>(p->operation));
    cairo_fill(p->cairo);
}

// ---------------------------------------------------------------------------
// Text

void gfx_context::drawText(int x, int y, const std::string& text) {
    cairo_port* p = port();
    if (!p) return;
    logMessage("draw text %d %d %s", x, y, text.c_str());
    // cairo refuses malformed UTF-8 by putting the port in error for good.
    if (!utf8_is_complete(text)) {
        argumentError("DrawText: the text is not UTF-8");
        return;
    }
    ScriptLock lock;
    cairo_move_to(p->cairo, x, y);
    // A text size of 0 or below keeps whatever size the cairo context already has.
    if (p->textSize > 0) cairo_set_font_size(p->cairo, p->textSize);
    setSource(p, true);
    cairo_show_text(p->cairo, text.c_str());
    reportStatus(p);
}

void gfx_context::setTextSize(int size) {
    cairo_port* p = port();
    if (!p) return;
    logMessage("set text size %d", size);
    // Only the upper bound is checked: a size of 0 or below makes later text use cairo's current
    // size.
    if (size > kMaxTextSize) {
        argumentError("SetTextSize(%d): sizes run up to %d", size, kMaxTextSize);
        return;
    }
    p->textSize = size;
}

int gfx_context::getTextWidth(const std::string& text) {
    cairo_port* p = port();
    if (!p) return 0;
    logMessage("get text width %s", text.c_str());
    if (!utf8_is_complete(text)) {
        argumentError("GetTextWidth: the text is not UTF-8");
        return 0;
    }
    ScriptLock lock;
    if (p->textSize > 0) cairo_set_font_size(p->cairo, p->textSize);
    cairo_text_extents_t extents;
    cairo_text_extents(p->cairo, text.c_str(), &extents);
    reportStatus(p);
    // The width is truncated to whole units.
    return static_cast<int>(extents.width);
}

int gfx_context::setTextSizeForWidth(const std::string& text, int target) {
    cairo_port* p = port();
    if (!p) return 0;
    if (!utf8_is_complete(text)) {
        argumentError("SetTextSizeForWidth: the text is not UTF-8");
        return 0;
    }
    reportStatus(p);
    // A bisection between 5 and 512 starting at 24: if 24 is too wide the next try is (5 + 24) / 2
    // = 14, if it fits the next is (24 + 512) / 2 = 268. Each step stores the tried size in
    // textSize.
    int lower = 5;
    int upper = 512;
    int size = 24;
    ScriptLock lock;
    for (int step = 0; step < kTextSizeForWidthSteps; ++step) {
        p->textSize = size;
        cairo_set_font_size(p->cairo, size);
        cairo_text_extents_t extents;
        cairo_text_extents(p->cairo, text.c_str(), &extents);
        reportStatus(p);
        if (static_cast<int>(extents.width) > target) {
            upper = size;
            size = (lower + size) / 2;
        } else {
            lower = size;
            size = (size + upper) / 2;
        }
    }
    reportStatus(p);
    logMessage("setTextSizeForWidth %s %d -> %d", text.c_str(), target, size);
    return size;
}

void gfx_context::setTextFamilly(const std::string& name) {
    cairo_port* p = port();
    if (!p) return;
    logMessage("setTextFamilly %s", name.c_str());
    if (!utf8_is_complete(name)) {
        argumentError("SetTextFamillyName: the name is not UTF-8");
        return;
    }
    ScriptLock lock;
    cairo_select_font_face(p->cairo, name.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    reportStatus(p);
}

void gfx_context::setTextFontFamillyIndex(int index) {
    cairo_port* p = port();
    if (!p) return;
    logMessage("setTextFontFamillyIndex %d", index);
    ScriptLock lock;
    // An index outside the list selects a face named "not found".
    cairo_select_font_face(p->cairo, GetFontFamillyNameCStr(index), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    reportStatus(p);
}

int gfx_context::getFontFamillyIndex() {
    // 0 counts as not yet looked up, so "Arial" is searched again; a result of -1 is kept.
    if (control.textFontIndex == 0) control.textFontIndex = findFont("Arial");
    logMessage("getFontFamillyIndex %d", control.textFontIndex);
    return control.textFontIndex;
}

void gfx_context::supportText() {
    control.supportText = 1;
    control.textFontIndex = findFont("Arial");
}

void gfx_context::setText(const std::string& value) {
    logMessage("setText %s", value.c_str());
    // Nothing is stored until getText has made the string.
    if (text) *text = value;
}

std::string& gfx_context::getText() {
    logMessage("getText");
    // The string is made on first use; if that fails, a shared empty string is returned, cleared
    // on every such call.
    if (!text) text = new (std::nothrow) std::string();
    static std::string empty;
    if (!text) {
        empty.clear();
        return empty;
    }
    logMessage("getText %s", text->c_str());
    return *text;
}

std::string& GFXWrapper::getTextChecked() {
    // One empty string per thread, handed out when the magic check fails.
    static thread_local std::string empty;
    if (!MagicCheck(this)) {
        empty.clear();
        return empty;
    }
    return getText();
}

int gfx_context::simpleFastRand() {
    // The seed steps a linear congruential generator; bits 16 to 30 are returned, so results run 0
    // to 32767.
    randomSeed = randomSeed * 214013u + 2531011u;
    return static_cast<int>((randomSeed >> 16) & 0x7FFF);
}

// ---------------------------------------------------------------------------
// The flame filter: each pixel becomes the average of the four below it, one
// step darker, so bright shapes rise and cool.

void gfx_context::filter(int) {
    cairo_port& p = ports[0];
    if (!p.surface) return;
    int w = cairo_image_surface_get_width(p.surface);
    int h = cairo_image_surface_get_height(p.surface);
    int stride = cairo_image_surface_get_stride(p.surface);
    // Rows must be contiguous (stride equal to 4 * width), and at least two rows are needed for
    // the pixels two rows below.
    if (w < 1 || h < 2 || stride != w * 4) {
        argumentError("Filter: port 0 of %d x %d pixels is too small", w, h);
        return;
    }
    static const auto table = [] {
        struct Table {
            uint8_t t[1024];
        } table{};
        // t[s] is s / 4 - 1 for sums of 4 and above and 0 below: four channels of 200 sum to 800
        // and give 199.
        for (int s = 4; s < 1024; ++s) table.t[s] = static_cast<uint8_t>(s / 4 - 1);
        return table;
    }();
    cairo_surface_flush(p.surface);
    uint8_t* pixels = cairo_image_surface_get_data(p.surface);
    size_t W = static_cast<size_t>(w);
    size_t count = W * static_cast<size_t>(h - 2);
    // Each pixel reads the row below (left, centre, right) and the pixel two rows down; at a row's
    // ends the left or right neighbour wraps to the adjacent row. Going forward, only rows not yet
    // rewritten are read.
    for (size_t i = 0; i < count; ++i) {
        uint8_t* out = pixels + i * 4;
        const uint8_t* a = pixels + (i + W - 1) * 4;
        const uint8_t* b = pixels + (i + W) * 4;
        const uint8_t* c = pixels + (i + W + 1) * 4;
        const uint8_t* d = pixels + (i + 2 * W) * 4;
        for (int k = 0; k < 3; ++k) out[k] = table.t[a[k] + b[k] + c[k] + d[k]];
        out[3] = 0;
    }
    // The last two rows have nothing below them and just pass their own value through the table:
    // 200 becomes 49. Alpha is set to 0 on every pixel.
    for (size_t i = count; i < W * static_cast<size_t>(h); ++i) {
        uint8_t* out = pixels + i * 4;
        for (int k = 0; k < 3; ++k) out[k] = table.t[out[k]];
        out[3] = 0;
    }
    cairo_surface_mark_dirty(p.surface);
}

void gfx_context::printLog() {
    cairo_port* p = port();
    if (!p) return;
    int saved = p->textSize;
    p->textSize = 16;
    // Lines go 16 units apart at size 16 until the first empty entry; the port's text size is
    // restored afterwards.
    for (int i = 0; i < kLogLineCount && logLines[i]; ++i) {
        std::string text = drawable(logLines[i]);
        ScriptLock lock;
        cairo_move_to(p->cairo, 0, 16 * (i + 1));
        cairo_set_font_size(p->cairo, p->textSize);
        setSource(p, true);
        cairo_show_text(p->cairo, text.c_str());
        reportStatus(p);
    }
    p->textSize = saved;
}

// ---------------------------------------------------------------------------
// Control block and time

void gfx_context::setLogging(int on) { logging = on; }

// Unsigned subtraction keeps the difference right even when currentTime has wrapped past
// startTime.
uint32_t gfx_context::getTime() { return currentTime - startTime; }

uint32_t gfx_context::getCycleTime() {
    uint32_t elapsed = currentTime - startTime;
    // With a duration of 1000, 2500 ms elapsed gives 500; a duration of 0 gives the plain elapsed
    // time.
    return control.duration > 0 ? elapsed % static_cast<uint32_t>(control.duration) : elapsed;
}

void gfx_context::setDuration(int ms) {
    if (ms < 0) {
        argumentError("SetDuration(%d): a duration cannot be below 0", ms);
        return;
    }
    control.duration = ms;
}

int gfx_context::getBeatNum() { return lastSecond; }
void gfx_context::supportRotation(int) { control.supportRotation = 1; }
void gfx_context::supportFrequencyInput() { control.supportFrequencyInput = 1; }
void gfx_context::supportShapes(int) { control.supportShapes = 1; }

void gfx_context::supportColors(int n) {
    if (n < 0 || n > 9) {
        argumentError("SupportColors(%d): a script takes 0 to 9 colours", n);
        return;
    }
    control.numColors = n;
}

void gfx_context::setDefaultColor(int i, uint32_t colour) {
    if (i < 0 || i >= kScriptColorCount) {
        argumentError("SetDefaultColor(%d): colour slots run from 0 to %d", i, kScriptColorCount - 1);
        return;
    }
    control.colors[i] = static_cast<int32_t>(colour);
}

int gfx_context::getRotation() { return control.rotation; }

uint32_t gfx_context::getColor(int i) {
    if (i < 0 || i >= kScriptColorCount) {
        argumentError("GetColor(%d): colour slots run from 0 to %d", i, kScriptColorCount - 1);
        return 0;
    }
    return static_cast<uint32_t>(control.colors[i]);
}

int gfx_context::getShapeNum() {
    int count = getNumShapes();
    if (count <= 0) return 0;
    // The shape number wraps onto the available shapes: 7 of 5 gives 2.
    return control.shapeNum % count;
}

// ---------------------------------------------------------------------------

void gfx_context::release() {
    // Every pointer is nulled after freeing, so a second call does nothing harmful; the audio
    // input is not closed here, releaseAudio does that.
    for (char*& line : logLines) {
        std::free(line);
        line = nullptr;
    }
    for (cairo_port& p : ports) {
        if (p.foregroundPortPattern) cairo_pattern_destroy(p.foregroundPortPattern);
        if (p.backgroundPortPattern) cairo_pattern_destroy(p.backgroundPortPattern);
        p.foregroundPortPattern = nullptr;
        p.backgroundPortPattern = nullptr;
    }
    destroyPorts();
    releasePatterns();
    audioRelease();
    delete text;
    text = nullptr;
}
