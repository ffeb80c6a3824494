// Reading the mapping file: XML-shaped text, one element per line.

#include "Server/TrellNetMappingFile.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Server/TrellNetServer.h"
#include "support/XmlNesting.h"
#include "log/TrellNetLog.h"

namespace {

// Null when the parent, the child or its text is missing.
const char* childText(const TiXmlElement* parent, const char* name) {
    const TiXmlElement* e = parent ? parent->FirstChildElement(name) : nullptr;
    return e ? e->GetText() : nullptr;
}

int childInt(const TiXmlElement* parent, const char* name) {
    const char* t = childText(parent, name);
    int v = 0;
    // Missing or non-numeric text reads as 0.
    if (t && sscanf(t, "%d", &v) != 1) v = 0;
    return v;
}

// "0x00200,0x00100" or "512,256".
void parsePair(const char* text, int32_t& a, int32_t& b) {
    if (!text) return;
    unsigned x = 0, y = 0;
    int ix = 0, iy = 0;
    // Any 'x' switches both numbers to hexadecimal, so "0x00200,0x00100" gives 512,256. Unless
    // both numbers parse, a and b keep what they held, which after the callers' memset is 0.
    if (strchr(text, 'x')) {
        if (sscanf(text, "%x,%x", &x, &y) == 2) a = (int32_t)x, b = (int32_t)y;
    } else if (sscanf(text, "%d,%d", &ix, &iy) == 2) {
        a = ix, b = iy;
    }
}

// Decimal only; a and b change only when both numbers parse.
void parseDecimalPair(const char* text, int32_t& a, int32_t& b) {
    int x = 0, y = 0;
    if (text && sscanf(text, "%d,%d", &x, &y) == 2) a = x, b = y;
}

int flagText(const TiXmlElement* parent, const char* name) {
    const char* t = childText(parent, name);
    // Only the exact text "true" gives 1.
    return t && strcmp(t, "true") == 0 ? 1 : 0;
}

// Counts from a file are clamped to what the records hold.
uint32_t clampCount(int value, uint32_t limit, const char* what) {
    // Negative values become 0 and larger ones become the limit, each with a log line: a groupsize
    // of 70000 becomes 65535.
    if (value < 0) {
        TrellNetLog("Mapping file: %s %d is negative, 0 taken\n", what, value);
        return 0;
    }
    if ((uint32_t)value > limit) {
        TrellNetLog("Mapping file: %s %d is more than %u, %u taken\n", what, value, limit, limit);
        return limit;
    }
    return (uint32_t)value;
}

template <typename Setup>
void readVideoMapping(const TiXmlElement* vm, Setup& s) {
    if (!vm) return;
    const char* center = childText(vm, "center");
    const char* size = childText(vm, "size");
    // Center and size are taken only together; rotation and the flips are read either way, and a
    // missing one becomes 0.
    if (vm->FirstChildElement("center") && vm->FirstChildElement("size")) {
        parsePair(center, s.center_x, s.center_y);
        parsePair(size, s.width, s.height);
    }
    s.rotation = childInt(vm, "rotation");
    s.horizontal_flip = flagText(vm, "horizontalflip");
    s.vertical_flip = flagText(vm, "verticalflip");
}

void loadInterfaces(const TiXmlElement* root, TrellMappingInterfaceCallback callback, void* context) {
    // Each Node gives one interface setup, which is handed on only when its Trell-Net id parsed to
    // a nonzero value.
    for (const TiXmlElement* node = root->FirstChildElement("Node"); node; node = node->NextSiblingElement("Node")) {
        TrellInterfaceSetUp s;
        memset(&s, 0, sizeof s);
        if (const TiXmlElement* t = node->FirstChildElement("Trell-Net")) {
            const char* id = t->Attribute("id");
            unsigned v = 0;
            if (id && sscanf(id, "%u", &v) == 1) s.device_id = v;
            const char* maker = t->Attribute("manufacturer");
            if (maker) s.manufacturer_id = (uint32_t)atoi(maker);
        }
        s.num_outputs = clampCount(childInt(node, "num_outputs"), kTrellMaxOutputs, "num_outputs");
        s.interface_type = (uint32_t)childInt(node, "type");
        s.num_formats = clampCount(childInt(node, "numformats"), kTrellMaxOutputs, "numformats");
        s.group_size = clampCount(childInt(node, "groupsize"), 0xFFFF, "groupsize");
        int major = 0, minor = 0;
        // A missing or unreadable version leaves 0,0.
        if (const char* v = childText(node, "version")) sscanf(v, "%d,%d", &major, &minor);
        s.major = (uint32_t)major;
        s.minor = (uint32_t)minor;
        if (s.num_formats != 0) {
            uint32_t k = 0;
            // Format ids fill in document order up to num_formats; extra Format elements are
            // ignored, and missing ones leave 0.
            for (const TiXmlElement* f = node->FirstChildElement("Format"); f && k < s.num_formats;
                 f = f->NextSiblingElement("Format"))
                s.format_ids[k++] = (uint32_t)childInt(f, "formatid");
        }
        if (s.num_outputs != 0) {
            for (const TiXmlElement* o = node->FirstChildElement("Output"); o; o = o->NextSiblingElement("Output")) {
                const char* index = childText(o, "index");
                const char* size = childText(o, "size");
                const char* format = childText(o, "formatid");
                // Outputs land by their index child rather than by their order. An output lacking
                // index, size or formatid is skipped, a bad index is logged, and unlisted outputs
                // stay zero.
                if (!index || !size || !format) continue;
                int i = -1;
                if (sscanf(index, "%d", &i) != 1 || i < 0 || i >= kTrellMaxOutputs) {
                    TrellNetLog("Mapping file: output index %s ignored\n", index);
                    continue;
                }
                int w = 0, h = 0, id = 0;
                // Numbers that fail to parse stay 0.
                sscanf(size, "%d,%d", &w, &h);
                sscanf(format, "%d", &id);
                s.outputs[i].width = clampCount(w, 0xFFFF, "output width");
                s.outputs[i].height = clampCount(h, 0xFFFF, "output height");
                s.outputs[i].format_id = (uint32_t)id;
            }
        }
        if (s.device_id != 0) callback(context, s);
    }
}

void loadDevices(const TiXmlElement* root, TrellMappingDeviceCallback callback, void* context) {
    // Each Element is handed on only when it has a Trell-Net id attribute, a placement that
    // isPlacedSetUp accepts, and an output and segment within the table limits.
    for (const TiXmlElement* e = root->FirstChildElement("Element"); e; e = e->NextSiblingElement("Element")) {
        TrellDeviceSetUp s;
        memset(&s, 0, sizeof s);
        readVideoMapping(e->FirstChildElement("VideoMapping"), s);
        if (const TiXmlElement* t = e->FirstChildElement("Template")) {
            if (const char* id = t->Attribute("id")) s.template_id = atoi(id);
            parseDecimalPair(childText(t, "position"), s.template_x, s.template_y);
        }
        const TiXmlElement* tn = e->FirstChildElement("Trell-Net");
        const char* id = tn ? tn->Attribute("id") : nullptr;
        if (tn) {
            unsigned v = 0;
            if (id && sscanf(id, "%u", &v) == 1) s.device_id = (int32_t)v;
            if (const char* maker = tn->Attribute("manufacturer")) s.manufacturer_id = atoi(maker);
            parsePair(childText(tn, "size"), s.pixel_width, s.pixel_height);
            if (const char* o = childText(tn, "output")) s.output = atoi(o);
            if (const char* g = childText(tn, "segment")) s.segment = atoi(g);
        }
        // Elements with an id but no size or center are skipped without a log line, unlike
        // out-of-range ones.
        if (!id || !isPlacedSetUp(s)) continue;
        if (s.output < 0 || s.output >= kTrellMaxOutputs || s.segment < 0 || s.segment >= kTrellMaxWindows) {
            TrellNetLog("Mapping file: element of device %u with output %d segment %d ignored\n",
                        (unsigned)s.device_id, s.output, s.segment);
            continue;
        }
        callback(context, s);
    }
}

void loadTemplates(const TiXmlElement* root, TrellMappingTemplateCallback callback, void* context) {
    // VideoMapping is read only when the Template has an id; the template is handed on only when
    // its device child has an id attribute.
    for (const TiXmlElement* e = root->FirstChildElement("Template"); e; e = e->NextSiblingElement("Template")) {
        TrellTemplateSetUp s;
        memset(&s, 0, sizeof s);
        const char* id = e->Attribute("id");
        if (id) {
            s.template_id = atoi(id);
            readVideoMapping(e->FirstChildElement("VideoMapping"), s);
        }
        const TiXmlElement* d = e->FirstChildElement("device");
        const char* deviceId = d ? d->Attribute("id") : nullptr;
        if (d) {
            if (deviceId) s.device_id = atoi(deviceId);
            if (const char* maker = d->Attribute("manufacturer")) s.manufacturer_id = atoi(maker);
            parseDecimalPair(childText(d, "num"), s.count_x, s.count_y);
            parsePair(childText(d, "interspace"), s.interspace_x, s.interspace_y);
            parseDecimalPair(childText(d, "size"), s.pixel_width, s.pixel_height);
        }
        if (deviceId) callback(context, s);
    }
}

}  // namespace

// Finds the length by seeking to the end, and refuses files whose length is unknown or above
// maxBytes. The buffer is four zero bytes longer than the file, so the text stays terminated even
// when fread returns short.
char* LoadFile(const char* path, long* size, long maxBytes) {
    if (size) *size = 0;
    if (!path) return nullptr;
    TrellNetLog("LoadFile %s\n", path);
    FILE* f = fopen(path, "rb");
    if (!f) return nullptr;
    long length = -1;
    if (fseek(f, 0, SEEK_END) == 0) length = ftell(f);
    if (length < 0 || length > maxBytes || fseek(f, 0, SEEK_SET) != 0) {
        TrellNetLog("LoadFile %s: unreadable or larger than %ld bytes: not read\n", path, maxBytes);
        fclose(f);
        return nullptr;
    }
    char* buffer = static_cast<char*>(calloc(1, (size_t)length + 4));
    if (!buffer) {
        fclose(f);
        return nullptr;
    }
    const size_t n = fread(buffer, 1, (size_t)length, f);
    fclose(f);
    TrellNetLog("LoadFile read %d bytes\n", (int)n);
    // *size is what fread actually read, which may be less than the length.
    if (size) *size = (long)n;
    return buffer;
}

bool LoadXmlFile(TiXmlDocument& document, const char* path, const char* what, long maxBytes) {
    long size = 0;
    char* text = LoadFile(path, &size, maxBytes);
    if (!text) return false;
    // The scan reads the bytes as the parser does, a zero inside the file and
    // the four after it included.
    if (const char* beyond = xmlBeyondLimits(text, (size_t)size)) {
        TrellNetLog("%s %s %s: not read\n", what, path, beyond);
        free(text);
        return false;
    }
    document.Parse(text, nullptr, TIXML_ENCODING_UNKNOWN);
    free(text);
    if (document.Error()) {
        TrellNetLog("%s %s does not parse: %s (line %d)\n", what, path, document.ErrorDesc(), document.ErrorRow());
        return false;
    }
    return true;
}

int LoadMapping(TrellMappingGlobalsCallback globals, TrellMappingDeviceCallback device,
                TrellMappingTemplateCallback templ, TrellMappingInterfaceCallback iface, const char* path,
                void* context) {
    TiXmlDocument doc;
    if (!LoadXmlFile(doc, path, "Mapping file")) return -1;
    const TiXmlElement* root = doc.FirstChildElement("Mapping");
    if (!root) {
        TrellNetLog("Mapping file %s has no Mapping root: nothing read\n", path);
        return -1;
    }
    // A missing resolution, or either axis outside 1..kTrellMaxMappingSize, is clamped per axis
    // with a log line: "0,20000" becomes 1,16384.
    TrellMappingGlobals g{0, 0, 0};
    if (const char* r = root->Attribute("resolution")) {
        int w = 0, h = 0;
        sscanf(r, "%d,%d", &w, &h);
        g.width = w, g.height = h;
    }
    if (g.width < 1 || g.height < 1 || g.width > kTrellMaxMappingSize || g.height > kTrellMaxMappingSize) {
        const int w = g.width < 1 ? 1 : g.width > kTrellMaxMappingSize ? kTrellMaxMappingSize : g.width;
        const int h = g.height < 1 ? 1 : g.height > kTrellMaxMappingSize ? kTrellMaxMappingSize : g.height;
        TrellNetLog("Mapping file: resolution %d,%d out of range, %d,%d taken\n", g.width, g.height, w, h);
        g.width = w, g.height = h;
    }
    const char* filter = root->Attribute("filtermode");
    // Any filtermode other than "bilinear" gives 0.
    g.filter_mode = filter && strcmp(filter, "bilinear") == 0 ? 1 : 0;
    // Callbacks run in a fixed order of globals, interfaces, elements and then templates, so a
    // receiver has the globals and every interface before the first element.
    if (globals) globals(context, g);
    if (iface) loadInterfaces(root, iface, context);
    if (device) loadDevices(root, device, context);
    if (templ) loadTemplates(root, templ, context);
    return 0;
}

void AutoMap(TrellServer* server, int* rows, int* columns) {
    if (!server) return;
    const int n = server->getNumOutputs();
    // Fewer than 4 outputs make one row. Otherwise r counts down from floor(sqrt(n))+1 to the
    // first divisor: 12 gives 4 rows of 3, 6 gives 3 rows of 2, and a prime such as 7 falls to 1
    // row of 7. With no outputs the grid is 1 by 0.
    int r = 1, c = n;
    if (n >= 4) {
        const int s = (int)std::sqrt((double)n);
        for (r = s + 1; r > 1 && n % r != 0; --r) {
        }
        c = n / r;
    }
    // sortDevices must run first so that cell i*c+j gets the output at sorted position i*c+j.
    // Since r*c equals n, each output gets exactly one cell.
    server->sortDevices();
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j) server->setOutputWindow(server->getSortIndex(i * c + j), i, r, j, c);
    if (rows) *rows = r;
    if (columns) *columns = c;
}
