/*
 * Loads the shapes.xml beside a script into a library of shapes held in calloc'd blocks. Each
 * shape keeps its commands with coordinates stored relative to the centre of its width and height.
 * pathShapeCreate replays a shape into the current cairo path, scaled into a box given by its
 * centre and size. ScriptGetShape renders the same path, filled white on black, into a bitmap
 * copied out of a temporary context. The file must be the script folder's own regular file, within
 * the byte, nesting, shape and command limits, or nothing is loaded.
 */
#include "script_shapes.h"

#include <tinyxml2.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <vector>

#include "support/XmlFileText.h"
#include "support/XmlNesting.h"

#include "script_gfx_context.h"
#include "script_limits.h"
#include "script_system.h"

namespace {

// Bounds that keep a broken or hostile file from taking the process's memory.
constexpr int kMaxShapes = 4096;
constexpr int kMaxCommands = 65536;
constexpr uintmax_t kMaxFileBytes = kMaxShapesFileBytes;

// The leading decimal digits with an optional sign; no digits count as 0.
int32_t leadingInteger(const char* text) {
    // A missing attribute reads as 0.
    if (!text) return 0;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    int64_t value = 0;
    // The value is clamped while it is accumulated, so "99999999999" gives 2147483647 and its
    // negative gives -2147483647. The first non-digit ends the number: "12px" gives 12.
    for (; *text >= '0' && *text <= '9'; ++text) value = std::min<int64_t>(value * 10 + (*text - '0'), INT32_MAX);
    return static_cast<int32_t>(negative ? -value : value);
}

// A missing attribute returns false and leaves out as it was; one without digits returns true with
// 0.
bool readAttribute(const tinyxml2::XMLElement* element, const char* name, int32_t& out) {
    const char* text = element->Attribute(name);
    if (!text) return false;
    out = leadingInteger(text);
    return true;
}

int32_t GetWidth(const tinyxml2::XMLElement* commands) { return leadingInteger(commands->Attribute("width")); }
int32_t GetHeight(const tinyxml2::XMLElement* commands) { return leadingInteger(commands->Attribute("height")); }
const char* GetName(const tinyxml2::XMLElement* commands) { return commands->Attribute("name"); }

// The subtraction is done in 64 bits and clamped, so extreme attributes cannot overflow.
int32_t centred(int32_t value, int32_t half) {
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(value) - half, INT32_MIN, INT32_MAX));
}

// The types are MoveTo 1, LineTo 2, CurveTo 3 and ClosePath 4. An unknown element, or one lacking
// a coordinate it needs, keeps type 0: it still takes a slot, but drawing skips it. Coordinates
// are stored less half the box, so with width 200 an x of 150 becomes 50.
ShapeCommand readCommand(const tinyxml2::XMLElement* element, int32_t halfWidth, int32_t halfHeight) {
    ShapeCommand command{};
    const char* kind = element->Name();
    int32_t x = 0, y = 0, p1x = 0, p1y = 0, p2x = 0, p2y = 0;
    // Both are read whatever the first gives.
    const bool hasX = readAttribute(element, "x", x);
    const bool hasY = readAttribute(element, "y", y);
    const bool point = hasX && hasY;
    if (std::strcmp(kind, "MoveTo") == 0 && point) {
        command.type = 1;
    } else if (std::strcmp(kind, "LineTo") == 0 && point) {
        command.type = 2;
    } else if (std::strcmp(kind, "CurveTo") == 0 && point && readAttribute(element, "p1x", p1x) &&
               readAttribute(element, "p1y", p1y) && readAttribute(element, "p2x", p2x) &&
               readAttribute(element, "p2y", p2y)) {
        command.type = 3;
    } else if (std::strcmp(kind, "ClosePath") == 0) {
        command.type = 4;
    }
    command.x = centred(x, halfWidth);
    command.y = centred(y, halfHeight);
    command.p1x = centred(p1x, halfWidth);
    command.p1y = centred(p1y, halfHeight);
    command.p2x = centred(p2x, halfWidth);
    command.p2y = centred(p2y, halfHeight);
    return command;
}

// The children are counted first so the commands take one block, then filled in a second pass.
// False comes only from a failed allocation, and the caller then releases the whole library,
// including this name.
bool LoadShape(const tinyxml2::XMLElement* element, ShapeDefinition& shape) {
    shape.width = GetWidth(element);
    shape.height = GetHeight(element);
    const char* name = GetName(element);
    shape.name = name ? strdup(name) : nullptr;
    int count = 0;
    for (const tinyxml2::XMLElement* c = element->FirstChildElement(); c; c = c->NextSiblingElement()) ++count;
    if (count > kMaxCommands) {
        ScriptDumpLogMessage(nullptr, "shapes.xml: a shape of %d commands is cut to %d", count, kMaxCommands);
        count = kMaxCommands;
    }
    shape.commandCount = count;
    shape.commands = count > 0 ? static_cast<ShapeCommand*>(std::calloc(static_cast<size_t>(count), sizeof(ShapeCommand)))
                               : nullptr;
    if (count > 0 && !shape.commands) return false;
    int i = 0;
    for (const tinyxml2::XMLElement* c = element->FirstChildElement(); c && i < count; c = c->NextSiblingElement())
        shape.commands[i++] = readCommand(c, shape.width / 2, shape.height / 2);
    return true;
}

// Maps a stored coordinate to the drawn box: thousandths of its size around its centre.
double mapped(int32_t centre, int32_t size, int32_t u) {
    // Scales a stored offset by size/1000 and adds the centre; centre 100, size 40 and u 500 give
    // 100 + 20000/1000 = 120, truncated toward zero.
    int64_t v = static_cast<int64_t>(centre) + static_cast<int64_t>(size) * u / 1000;
    return static_cast<double>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

TrellShapes* LoadShapes(const char* scriptPath) {
    if (!scriptPath) return nullptr;
    namespace fs = std::filesystem;
    std::error_code ec;
    // The folder is the resolved parent of the script's path.
    fs::path folder = fs::weakly_canonical(fs::path(scriptPath), ec).parent_path();
    if (ec || folder.empty()) return nullptr;
    fs::path file = folder / "shapes.xml";
    if (!fs::exists(file, ec)) return nullptr;
    // The library is the one in the script's own folder, not one a link leads elsewhere to.
    fs::path real = fs::canonical(file, ec);
    // The canonical file's folder must be the same resolved folder, so a shapes.xml that is a link
    // to a file elsewhere is refused, as is anything but a regular file.
    if (ec || real.parent_path() != folder || !fs::is_regular_file(real, ec)) {
        ScriptDumpLogMessage(nullptr, "Refused %s: it is not a file of the script's folder", file.c_str());
        return nullptr;
    }
    // A failed size query sets ec, so it is refused too.
    if (fs::file_size(real, ec) > kMaxFileBytes || ec) {
        ScriptDumpLogMessage(nullptr, "Refused %s: larger than %ju bytes", file.c_str(), kMaxFileBytes);
        return nullptr;
    }
    // Read once, scanned, then parsed from the same bytes.
    std::vector<char> text;
    size_t length = 0;
    // The read enforces the cap again, so a file that grew after the size check is still refused.
    const XmlFileRead read = readXmlFileText(real.string(), static_cast<size_t>(kMaxFileBytes), text, length);
    if (read == XmlFileRead::TooLarge) {
        ScriptDumpLogMessage(nullptr, "Refused %s: larger than %ju bytes", file.c_str(), kMaxFileBytes);
        return nullptr;
    }
    if (read != XmlFileRead::Read) {
        ScriptDumpLogMessage(nullptr, "Refused %s: it could not be read", file.c_str());
        return nullptr;
    }
    // A non-null answer is a phrase that finishes the log sentence.
    if (const char* beyond = xmlBeyondLimits(text.data(), length)) {
        ScriptDumpLogMessage(nullptr, "Refused %s: it %s", file.c_str(), beyond);
        return nullptr;
    }
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), length) != tinyxml2::XML_SUCCESS) {
        ScriptDumpLogMessage(nullptr, "shapes.xml: %s", document.ErrorStr());
        return nullptr;
    }
    // Only Commands children of a Shapes root are shapes; every other element is passed over.
    const tinyxml2::XMLElement* root = document.FirstChildElement("Shapes");
    if (!root) return nullptr;
    int count = 0;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("Commands"); e; e = e->NextSiblingElement("Commands"))
        ++count;
    // An empty library is not kept, so no shapes and no file look the same to getNumShapes.
    if (count == 0) return nullptr;
    if (count > kMaxShapes) {
        ScriptDumpLogMessage(nullptr, "shapes.xml: %d shapes, the first %d are taken", count, kMaxShapes);
        count = kMaxShapes;
    }
    // Zeroed blocks let ReleaseShapes free a part-filled library: unfilled entries hold null
    // pointers.
    auto* library = static_cast<TrellShapes*>(std::calloc(1, sizeof(TrellShapes)));
    if (!library) return nullptr;
    library->shapes = static_cast<ShapeDefinition*>(std::calloc(static_cast<size_t>(count), sizeof(ShapeDefinition)));
    if (!library->shapes) {
        std::free(library);
        return nullptr;
    }
    library->count = count;
    int i = 0;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("Commands"); e && i < count;
         e = e->NextSiblingElement("Commands")) {
        // count is already set, so the release also covers the entries after the failed one, which
        // are still zero.
        if (!LoadShape(e, library->shapes[i++])) {
            ReleaseShapes(library);
            return nullptr;
        }
    }
    return library;
}

void ReleaseShapes(TrellShapes* library) {
    if (!library) return;
    // Freeing a null command block or name does nothing.
    for (int i = 0; i < library->count && library->shapes; ++i) {
        std::free(library->shapes[i].commands);
        std::free(library->shapes[i].name);
    }
    std::free(library->shapes);
    std::free(library);
}

// Only adds to the current path; filling or stroking is left to the script. A bad index is
// reported only when a library is loaded; without one the call is silent.
void gfx_context::pathShapeCreate(int index, int cx, int cy, int w, int h) {
    cairo_port* p = port();
    if (!p) return;
    logMessage("path shape create %d %d %d %d %d", index, cx, cy, w, h);
    if (index < 0 || !shapes || index >= shapes->count) {
        if (shapes) argumentError("PathShapeCreate: no shape %d", index);
        return;
    }
    const ShapeDefinition& shape = shapes->shapes[index];
    // A shape with no commands adds nothing to the path.
    if (!shape.commands) return;
    for (int i = 0; i < shape.commandCount; ++i) {
        const ShapeCommand& c = shape.commands[i];
        switch (c.type) {
        case 1: cairo_move_to(p->cairo, mapped(cx, w, c.x), mapped(cy, h, c.y)); break;
        case 2: cairo_line_to(p->cairo, mapped(cx, w, c.x), mapped(cy, h, c.y)); break;
        case 3:
            cairo_curve_to(p->cairo, mapped(cx, w, c.p1x), mapped(cy, h, c.p1y), mapped(cx, w, c.p2x),
                           mapped(cy, h, c.p2y), mapped(cx, w, c.x), mapped(cy, h, c.y));
            break;
        case 4: cairo_close_path(p->cairo); break;
        default: break;
        }
    }
}

int gfx_context::getNumShapes() { return shapes ? shapes->count : 0; }

// The caller's library is borrowed for the drawing and set back to null before the temporary is
// released, so the temporary never holds it afterwards.
CBitMap* ScriptGetShape(gfx_context* context, int index, int width, int height) {
    if (!context) return nullptr;
    if (width < 1 || height < 1 || width > kMaxPortSide || height > kMaxPortSide) {
        ScriptDumpLogMessage(nullptr, "ScriptGetShape: a thumbnail of %d x %d is refused", width, height);
        return nullptr;
    }
    gfx_context* temporary = NewGfxContext(width, height);
    if (!temporary) return nullptr;
    CBitMap* bitmap = nullptr;
    if (temporary->setPort(0) == 0) {
        temporary->setBackgroundColor(0);
        temporary->clearPort();
        temporary->setForegroundColor(0xFFFFFFFFu);
        temporary->shapes = context->shapes;
        // The shape fills the whole thumbnail, centred on its middle pixel.
        temporary->pathShapeCreate(index, width / 2, height / 2, width, height);
        temporary->pathFill();
        temporary->shapes = nullptr;
        cairo_surface_t* surface = temporary->ports[0].surface;
        // Pending drawing is flushed before the pixels are read directly.
        cairo_surface_flush(surface);
        int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* pixels = cairo_image_surface_get_data(surface);
        if (stride > 0 && pixels) {
            bitmap = static_cast<CBitMap*>(std::calloc(1, sizeof(CBitMap)));
            // Each row is copied at cairo's stride, so rowBytes is the stride and not width times
            // four.
            void* copy = bitmap ? std::malloc(static_cast<size_t>(stride) * static_cast<size_t>(height)) : nullptr;
            if (bitmap && copy) {
                std::memcpy(copy, pixels, static_cast<size_t>(stride) * static_cast<size_t>(height));
                bitmap->data = copy;
                bitmap->bitsPerPixel = 32;
                bitmap->bounds = CRect{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
                bitmap->rowBytes = stride;
                bitmap->ownsData = 1;
                bitmap->pixelFormat = 3;
            } else {
                // If either block fails, the caller gets null and nothing is left allocated.
                std::free(bitmap);
                bitmap = nullptr;
            }
        }
    }
    // The temporary context is released and deleted on every path once it has been made.
    temporary->release();
    DeleteGfxContext(temporary);
    return bitmap;
}
