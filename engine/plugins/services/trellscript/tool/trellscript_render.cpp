// trellscript-render: renders a pattern script to PNG frames through the
// script renderer plug-in, the way the program drives it. For people writing
// patterns: see each frame as the LEDs would get it.
//
//   trellscript-render SCRIPT [options]
//     --size WxH        pixel size (default 256x128)
//     --frames N        number of frames (default 1)
//     --step MS         milliseconds between frames (default 25, 40 frames a second)
//     --start MS        time of the first frame (default 0)
//     --out DIR         folder for frame-0000.png ... (default .)
//     --color I=RRGGBB  user colour I (0..9); AARRGGBB also taken
//     --rotation N      user rotation
//     --shape N         user shape number
//     --text TEXT       user text
//     --plugin PATH     the plug-in library (default: beside the program)

#include <cairo.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "TrellScriptHost.h"

namespace fs = std::filesystem;

namespace {

// Defaults match the usage text; each Given flag records that its option appeared, so
// applySettings changes only those values and leaves the rest as the script set them. Colours are
// held as ARGB.
struct Options {
    std::string script;
    int width = 256;
    int height = 128;
    long frames = 1;
    long step = 25;
    long start = 0;
    fs::path out = ".";
    fs::path plugin;
    bool colorsGiven[kScriptColorCount] = {};
    uint32_t colors[kScriptColorCount] = {};
    bool rotationGiven = false;
    int rotation = 0;
    bool shapeGiven = false;
    int shape = 0;
    bool textGiven = false;
    std::string text;
};

// Answers 2, the exit status main returns for any argument fault.
int usage(const char* message) {
    if (message) std::fprintf(stderr, "trellscript-render: %s\n", message);
    std::fprintf(stderr,
                 "usage: trellscript-render SCRIPT [--size WxH] [--frames N] [--step MS] [--start MS] [--out DIR]\n"
                 "       [--color I=RRGGBB] [--rotation N] [--shape N] [--text TEXT] [--plugin PATH]\n");
    return 2;
}

// The whole text must be a base-10 number in low..high: "40" passes, while "40ms" and an empty
// text fail; out is left untouched on failure.
bool number(const char* text, long low, long high, long& out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (!text[0] || *end || value < low || value > high) return false;
    out = value;
    return true;
}

// Looks for TRELLSCRIPT_DEFAULT_PLUGIN in the folder of the running program, read through
// /proc/self/exe; when that link cannot be read, the bare name goes to dlopen, which then searches
// its usual library path.
fs::path besideProgram() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "trellscript.so";
    return self.parent_path() / TRELLSCRIPT_DEFAULT_PLUGIN;
}

// Answers null on success or the text to show. An option taking a value consumes the next
// argument, so one given last without its value ends as unknown; the first bare argument is the
// script, and a second one is refused.
const char* parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        long n = 0;
        if (a == "--size" && hasValue) {
            int w = 0, h = 0;
            char tail = 0;
            // sscanf must fill exactly w and h: "256x128" gives 2, "256x128px" gives 3 because
            // tail is read, and "256" gives 1.
            if (std::sscanf(argv[++i], "%dx%d%c", &w, &h, &tail) != 2 || w < 1 || h < 1 || w > 4096 || h > 4096)
                return "--size takes WxH, each 1 to 4096";
            o.width = w;
            o.height = h;
        } else if (a == "--frames" && hasValue) {
            if (!number(argv[++i], 1, 100000, o.frames)) return "--frames takes 1 to 100000";
        } else if (a == "--step" && hasValue) {
            if (!number(argv[++i], 0, 3600000, o.step)) return "--step takes 0 to 3600000 ms";
        } else if (a == "--start" && hasValue) {
            if (!number(argv[++i], 0, UINT_MAX / 2, o.start)) return "--start takes a time in ms";
        } else if (a == "--out" && hasValue) {
            o.out = argv[++i];
        } else if (a == "--plugin" && hasValue) {
            o.plugin = argv[++i];
        } else if (a == "--color" && hasValue) {
            const char* v = argv[++i];
            char* end = nullptr;
            long index = std::strtol(v, &end, 10);
            // The index is decimal and must be followed at once by '=', as in "3=FF8800".
            if (end == v || *end != '=' || index < 0 || index >= kScriptColorCount) return "--color takes I=RRGGBB";
            const char* hex = end + 1;
            size_t digits = std::strlen(hex);
            char* hexEnd = nullptr;
            unsigned long colour = std::strtoul(hex, &hexEnd, 16);
            if ((digits != 6 && digits != 8) || *hexEnd) return "--color takes I=RRGGBB or I=AARRGGBB";
            // Six digits get an opaque alpha, so FF8800 becomes 0xFFFF8800; eight digits are taken
            // as given.
            o.colors[index] = static_cast<uint32_t>(digits == 6 ? (0xFF000000ul | colour) : colour);
            o.colorsGiven[index] = true;
        } else if (a == "--rotation" && hasValue) {
            if (!number(argv[++i], INT_MIN, INT_MAX, n)) return "--rotation takes a whole number";
            o.rotation = static_cast<int>(n);
            o.rotationGiven = true;
        } else if (a == "--shape" && hasValue) {
            if (!number(argv[++i], INT_MIN, INT_MAX, n)) return "--shape takes a whole number";
            o.shape = static_cast<int>(n);
            o.shapeGiven = true;
        } else if (a == "--text" && hasValue) {
            o.text = argv[++i];
            o.textGiven = true;
        } else if (!a.empty() && a[0] != '-' && o.script.empty()) {
            o.script = a;
        } else {
            return "unknown or incomplete option";
        }
    }
    if (o.script.empty()) return "no script given";
    return nullptr;
}

// Writes beside the target and renames, so a reader never sees half a picture.
bool writePng(const CBitMap& bitmap, const fs::path& path) {
    // cairo reads the bitmap's pixels in place, as ARGB32 rows rowBytes apart; nothing is copied,
    // so the bitmap must outlive the surface.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(bitmap.data), CAIRO_FORMAT_ARGB32, bitmapWidth(bitmap), bitmapHeight(bitmap),
        bitmap.rowBytes);
    fs::path temporary = path;
    temporary += ".part";
    bool ok = cairo_surface_write_to_png(surface, temporary.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    std::error_code ec;
    if (ok) fs::rename(temporary, path, ec);
    if (!ok || ec) fs::remove(temporary, ec);
    return ok && !ec;
}

// Starts from the block the context holds after init. Rotation and shape change only when given
// and the script's support flag allows, and colours change whenever given. ScriptSetControl takes
// back only rotation, colours, shape and font fields, and text goes through ScriptSetText only
// when supported.
void applySettings(TrellScriptService* t, void* context, const Options& o) {
    // ScriptGetControl answers a per-thread copy, which is copied again here before it is edited.
    script_control control = *t->ScriptGetControl(context);
    if (control.supportRotation && o.rotationGiven) control.rotation = o.rotation;
    if (control.supportShapes && o.shapeGiven) control.shapeNum = o.shape;
    for (int i = 0; i < kScriptColorCount; ++i)
        if (o.colorsGiven[i]) control.colors[i] = static_cast<int32_t>(o.colors[i]);
    t->ScriptSetControl(context, &control);
    if (control.supportText && o.textGiven) t->ScriptSetText(context, o.text.data(), static_cast<int>(o.text.size()));
}

}  // namespace

// Parse, find the plug-in, check the script, make the output folder, start the host, load, init at
// time 0, apply settings, render and save each frame, then release.
int main(int argc, char** argv) {
    Options o;
    if (const char* problem = parse(argc, argv, o)) return usage(problem);
    if (o.plugin.empty()) o.plugin = besideProgram();
    std::error_code ec;
    fs::path script = fs::absolute(o.script, ec);
    if (ec || !fs::is_regular_file(script, ec)) return usage("the script is not a readable file");
    fs::create_directories(o.out, ec);
    if (ec) return usage("cannot make the output folder");

    TrellScriptHost host(o.plugin.string());
    // start is tried only when the library opened and has plugin_main; either failure leaves its
    // reason in host.error.
    TrellScriptService* t = host.ok() ? host.start() : nullptr;
    if (!t || !t->LoadScript) {
        std::fprintf(stderr, "trellscript-render: cannot start %s: %s\n", o.plugin.c_str(), host.error.c_str());
        return 1;
    }
    void* context = t->LoadScript(script.c_str(), o.width, o.height);
    if (!context) {
        std::fprintf(stderr, "trellscript-render: the script did not load (see trell-script.log)\n");
        return 1;
    }
    // Settings are applied after init, so the support flags they test are those the context holds
    // once init has run.
    t->ScriptInitWithTime(context, 0);
    applySettings(t, context, o);
    int written = 0;
    for (long frame = 0; frame < o.frames; ++frame) {
        // Time 0 is the host's "at the start"; the first frame after it is 1 ms.
        unsigned time = static_cast<unsigned>(o.start + frame * o.step);
        t->ScriptRenderWithTime(context, time);
        // The first frame that has no picture or cannot be written stops the run; later frames are
        // not tried.
        CBitMap* bitmap = t->ScriptGetBitMap(context);
        if (!bitmap || !bitmap->data) {
            std::fprintf(stderr, "trellscript-render: frame %ld has no picture\n", frame);
            break;
        }
        char name[32];
        // At least four digits: frame 7 is frame-0007.png, frame 12345 is frame-12345.png.
        std::snprintf(name, sizeof name, "frame-%04ld.png", frame);
        if (!writePng(*bitmap, o.out / name)) {
            std::fprintf(stderr, "trellscript-render: cannot write %s\n", (o.out / name).c_str());
            break;
        }
        ++written;
    }
    t->ScriptRelease(context);
    std::printf("trellscript-render: %d frame(s) of %dx%d in %s\n", written, o.width, o.height, o.out.c_str());
    // Exit 1 when the loop stopped early, 0 only when every frame was written.
    return written == o.frames ? 0 : 1;
}
