// Writing the mapping file. The text is built in a temporary file beside the
// target and renamed over it, so a failed write never leaves half a mapping.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Server/TrellNetMappingFile.h"
#include "support/FileCopyBeside.h"
#include "Server/TrellNetServer.h"
#include "log/TrellNetLog.h"

namespace {

// The format id's bytes in memory order (least significant first), up to the first zero.
void formatString(uint32_t id, char out[5]) {
    // Byte i of the id goes to out[i], so an id of 0x00004241 gives 'A', 'B', 0, 0, and the text
    // "AB" ends at the first zero byte.
    for (int i = 0; i < 4; ++i) out[i] = (char)((id >> (8 * i)) & 0xFF);
    out[4] = 0;
    // Zero bytes are left alone so the string still ends at the first one. Control bytes and the
    // XML characters <, & and > become '?' so the text can sit inside an element. Bytes of 0x80
    // and above pass, because the check casts to unsigned char.
    for (int i = 0; i < 4; ++i)
        if (out[i] != 0 && ((unsigned char)out[i] < 0x20 || out[i] == '<' || out[i] == '&' || out[i] == '>'))
            out[i] = '?';
}

// Mode 0 gives "normal", mode 1 gives "bilinear", and any other value gives "unknown".
const char* filterModeText(int mode) { return mode == 0 ? "normal" : mode == 1 ? "bilinear" : "unknown"; }

}  // namespace

// Writes one Node element from a copy of interface index's setup. The Format and Output loops both
// stop at kTrellMaxOutputs, so the numformats and num_outputs values written can be larger than
// the number of elements that follow.
void WriteNode(TrellServer* server, FILE* f, int index) {
    TrellInterfaceSetUp s;
    server->copyInterfaceSetup(index, s);
    fprintf(f, "\t<Node>\n");
    fprintf(f, "\t\t<Trell-Net id=\"%u\" manufacturer=\"%u\"></Trell-Net>\n", s.device_id, s.manufacturer_id);
    fprintf(f, "\t\t<num_outputs>%d</num_outputs>\n", (int)s.num_outputs);
    fprintf(f, "\t\t<type>%d</type>\n", (int)s.interface_type);
    fprintf(f, "\t\t<version>%d,%d</version>\n", (int)s.major, (int)s.minor);
    fprintf(f, "\t\t<numformats>%d</numformats>\n", (int)s.num_formats);
    fprintf(f, "\t\t<groupsize>%d</groupsize>\n", (int)s.group_size);
    char text[5];
    for (uint32_t k = 0; k < s.num_formats && k < (uint32_t)kTrellMaxOutputs; ++k) {
        formatString(s.format_ids[k], text);
        fprintf(f, "\t\t<Format>\n");
        fprintf(f, "\t\t\t<formatid>%d</formatid>\n", (int)s.format_ids[k]);
        fprintf(f, "\t\t\t<formatstring>%s</formatstring>\n", text);
        // %.64s writes at most 64 characters of the description.
        fprintf(f, "\t\t\t<formatdescription>%.64s</formatdescription>\n",
                TrellServer::formatDescription(s.format_ids[k]));
        fprintf(f, "\t\t</Format>\n");
    }
    for (uint32_t k = 0; k < s.num_outputs && k < (uint32_t)kTrellMaxOutputs; ++k) {
        const TrellInterfaceOutputSetUp& o = s.outputs[k];
        formatString(o.format_id, text);
        fprintf(f, "\t\t<Output>\n");
        fprintf(f, "\t\t\t<index>%d</index>\n", (int)k);
        fprintf(f, "\t\t\t<size>%d,%d</size>\n", (int)o.width, (int)o.height);
        fprintf(f, "\t\t\t<formatid>%d</formatid>\n", (int)o.format_id);
        fprintf(f, "\t\t\t<formatstring>%s</formatstring>\n", text);
        fprintf(f, "\t\t</Output>\n");
    }
    fprintf(f, "\t</Node>\n");
}

// Writes a VideoMapping element. tabs is its indentation, so it can nest at any depth. The
// filtermode line is always bilinear, whatever the mapping header says.
static void writeVideoMapping(FILE* f, const char* tabs, int32_t cx, int32_t cy, int32_t w, int32_t h, int32_t rotation,
                              int32_t hflip, int32_t vflip) {
    fprintf(f, "%s<VideoMapping>\n", tabs);
    // %05x pads to at least five hex digits, so 0x1000 is written as 0x01000; a negative value
    // cast to unsigned prints eight digits, -1 giving 0xffffffff.
    fprintf(f, "%s\t<center>0x%05x,0x%05x</center>\n", tabs, (unsigned)cx, (unsigned)cy);
    fprintf(f, "%s\t<size>0x%05x,0x%05x</size>\n", tabs, (unsigned)w, (unsigned)h);
    fprintf(f, "%s\t<rotation>%d</rotation>\n", tabs, rotation);
    fprintf(f, "%s\t<horizontalflip>%s</horizontalflip>\n", tabs, hflip ? "true" : "false");
    fprintf(f, "%s\t<verticalflip>%s</verticalflip>\n", tabs, vflip ? "true" : "false");
    fprintf(f, "%s\t<filtermode>bilinear</filtermode>\n", tabs);
    fprintf(f, "%s</VideoMapping>\n", tabs);
}

// Writes an Element: its video mapping, then the node id, output, segment and pixel size, then a
// reference to its template and its position there.
void WriteDevice(FILE* f, const TrellDeviceSetUp& s) {
    fprintf(f, "\t<Element>\n");
    writeVideoMapping(f, "\t\t", s.center_x, s.center_y, s.width, s.height, s.rotation, s.horizontal_flip,
                      s.vertical_flip);
    fprintf(f, "\t\t<Trell-Net id=\"%u\" manufacturer=\"%u\">\n", (unsigned)s.device_id, (unsigned)s.manufacturer_id);
    fprintf(f, "\t\t\t<output>%d</output>\n", s.output);
    fprintf(f, "\t\t\t<segment>%d</segment>\n", s.segment);
    fprintf(f, "\t\t\t<size>%d,%d</size>\n", s.pixel_width, s.pixel_height);
    fprintf(f, "\t\t</Trell-Net>\n");
    fprintf(f, "\t\t<Template id=\"%d\">\n", s.template_id);
    fprintf(f, "\t\t\t<position>%d,%d</position>\n", s.template_x, s.template_y);
    fprintf(f, "\t\t</Template>\n");
    fprintf(f, "\t</Element>\n");
}

void WriteTemplate(FILE* f, const TrellTemplateSetUp& s) {
    fprintf(f, "\t<Template id=\"%d\">\n", s.template_id);
    // The id goes through uint32_t and int32_t and prints with %d, so an id above 0x7FFFFFFF shows
    // as negative here, while WriteDevice prints it with %u.
    fprintf(f, "\t\t<device id=\"%d\" manufacturer=\"%d\">\n", (int)(int32_t)(uint32_t)s.device_id, s.manufacturer_id);
    fprintf(f, "\t\t\t<num>%d,%d</num>\n", s.count_x, s.count_y);
    fprintf(f, "\t\t\t<interspace>0x%05x,0x%05x</interspace>\n", (unsigned)s.interspace_x, (unsigned)s.interspace_y);
    fprintf(f, "\t\t\t<size>%d,%d</size>\n", s.pixel_width, s.pixel_height);
    fprintf(f, "\t\t</device>\n");
    writeVideoMapping(f, "\t\t", s.center_x, s.center_y, s.width, s.height, s.rotation, s.horizontal_flip,
                      s.vertical_flip);
    fprintf(f, "\t</Template>\n");
}

// Returns 0 once the new file has replaced path, and -1 on any failure, leaving an existing file
// at path as it was.
int SaveMapping(TrellServer* server, const char* path) {
    if (!server || !path || !path[0]) return -1;
    // mkstemp needs a name ending in six X characters and replaces them in place, hence the
    // writable &temp[0] buffer.
    std::string temp = std::string(path) + ".XXXXXX";
    const int fd = mkstemp(&temp[0]);
    if (fd < 0) {
        TrellNetLog("SaveMapping %s: cannot create a temporary file: %s\n", path, strerror(errno));
        return -1;
    }
    // mkstemp creates the file with mode 0600; 0644 lets other users read the mapping once it is
    // renamed.
    fchmod(fd, 0644);
    // If fdopen fails, the descriptor still belongs to this code and is closed here, and the empty
    // temporary file is removed.
    FILE* f = fdopen(fd, "wb");
    if (!f) {
        close(fd);
        unlink(temp.c_str());
        TrellNetLog("SaveMapping %s: %s\n", path, strerror(errno));
        return -1;
    }
    fprintf(f, "<Mapping name=\"Untitled\" version=\"1.0\" resolution=\"%d,%d\" filtermode=\"%s\" >\n",
            server->mappingWidth(), server->mappingHeight(), filterModeText(server->filterMode()));
    // Order in the file: all interfaces, then the outputs for which isPlacedSetUp holds, then
    // every template for which setTemplate returns true.
    for (int i = 0; i < server->getNumInterfaces(); ++i) WriteNode(server, f, i);
    for (int i = 0; i < server->getNumOutputs(); ++i) {
        TrellDeviceSetUp s;
        // setDeviceOutputPosition copies the output's window setup into s and returns 0 when the
        // output exists.
        if (server->setDeviceOutputPosition(i, s) == 0 && isPlacedSetUp(s)) WriteDevice(f, s);
    }
    for (int i = 0; i < server->getNumTemplates(); ++i) {
        TrellTemplateSetUp t;
        if (server->setTemplate(i, t)) WriteTemplate(f, t);
    }
    fprintf(f, "</Mapping>\n");
    // ferror catches any earlier failed fprintf. fflush moves the stdio buffer to the descriptor,
    // and fsync puts it on disk before the rename makes it the mapping. The && chain stops at the
    // first failure.
    bool ok = !ferror(f) && fflush(f) == 0 && fsync(fileno(f)) == 0;
    // errno is saved before fclose can overwrite it.
    const int writeError = errno;
    if (fclose(f) != 0) ok = false;
    // The temporary file lies in the same directory, so rename replaces path in one step: readers
    // see either the old mapping or the whole new one.
    if (!ok || rename(temp.c_str(), path) != 0) {
        // When ok is still true the failure came from rename, so the current errno describes it.
        TrellNetLog("SaveMapping %s failed: %s\n", path, strerror(ok ? errno : writeError));
        unlink(temp.c_str());
        return -1;
    }
    return 0;
}

// Returns 0 when a copy of path was kept beside it, else -1. With a null path, ENOENT is the
// reported error.
int KeepMappingFileCopy(const char* path) {
    int error = ENOENT;
    const std::string kept = path ? keepFileCopyBeside(path, error) : std::string();
    if (kept.empty()) {
        TrellNetLog("Mapping file %s could not be kept beside itself: %s\n", path ? path : "", strerror(error));
        return -1;
    }
    TrellNetLog("Mapping file %s kept as %s\n", path, kept.c_str());
    return 0;
}
