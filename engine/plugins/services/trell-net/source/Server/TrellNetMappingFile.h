#pragma once

#include <cstdint>
#include <cstdio>

#include "Server/TrellNetTypes.h"

class TiXmlDocument;
class TrellServer;

typedef void (*TrellMappingGlobalsCallback)(void* context, const TrellMappingGlobals& globals);
typedef void (*TrellMappingDeviceCallback)(void* context, const TrellDeviceSetUp& setup);
typedef void (*TrellMappingTemplateCallback)(void* context, const TrellTemplateSetUp& setup);
typedef void (*TrellMappingInterfaceCallback)(void* context, const TrellInterfaceSetUp& setup);

// Largest mapping resolution taken from a file (and from another server).
constexpr int kTrellMaxMappingSize = 16384;
// Mapping files larger than this are not read. The mapping the server holds is bounded by its tables (512 nodes of 32
// outputs and formats, 32 windows each, 1,024 templates): written with every
// number at its longest it takes under 15.8 MB, so whatever is read is saved
// and read again. The parser's time and memory grow with every element of a
// larger file.
constexpr long kTrellMaxMappingFileSize = 16L * 1024 * 1024;
// The preferences, which the program never writes, hold two values.
constexpr long kTrellMaxPreferencesFileSize = 2L * 1024 * 1024;

// Reads and parses one of the plug-in's XML files. False, with a log line naming
// `what` and the reason, when the file cannot be read, is larger than maxBytes,
// nests too deeply or does not parse; a missing file is not logged.
bool LoadXmlFile(TiXmlDocument& document, const char* path, const char* what,
                 long maxBytes = kTrellMaxMappingFileSize);

// The whole file with four zero bytes after its end; null when it cannot be read
// or is larger than maxBytes. The caller frees it.
char* LoadFile(const char* path, long* size = nullptr, long maxBytes = kTrellMaxMappingFileSize);

// Reads "Mapping.trn" and hands each element to its callback (null callbacks are
// skipped). -1 when the file cannot be read or parsed, 0 otherwise.
int LoadMapping(TrellMappingGlobalsCallback globals, TrellMappingDeviceCallback device,
                TrellMappingTemplateCallback templ, TrellMappingInterfaceCallback iface, const char* path,
                void* context);

// Writes the server's mapping to a temporary file beside `path` and renames it
// into place; -1 (and the old file untouched) when anything fails.
int SaveMapping(TrellServer* server, const char* path);
// Keeps a copy of the file at `path` beside it, under the first free name of
// "<path>.bak", "<path>.bak2" ... "<path>.bak99"; the file itself stays as it is.
// 0 when the copy was made (its name is logged), -1 otherwise.
int KeepMappingFileCopy(const char* path);
void WriteNode(TrellServer* server, FILE* f, int index);
void WriteDevice(FILE* f, const TrellDeviceSetUp& setup);
void WriteTemplate(FILE* f, const TrellTemplateSetUp& setup);

// Lays every output out on a grid over the whole mapping space, in the order of
// their unique ids, row after row. Fewer than 4 outputs make one row; otherwise
// the rows are the largest divisor of the count from floor(sqrt(n)) + 1 down.
// The grid's rows and columns are answered through the pointers that are given.
void AutoMap(TrellServer* server, int* rows, int* columns);

// Whether a placement is worth a line in the file.
inline bool isPlacedSetUp(const TrellDeviceSetUp& s) {
    return s.width != 0 || s.height != 0 || s.center_x != 0 || s.center_y != 0;
}
