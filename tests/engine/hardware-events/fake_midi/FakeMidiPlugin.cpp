// A 'MIDI' service with an empty table: the tests fill in its entries with
// recording functions of their own, so that what the events plug-in passes
// to the MIDI plug-in can be seen.

#include "NotebridgeServices.h"
#include "PluginEntry.h"

namespace {

Notebridge gFakeNotebridge;

const ServicePluginDefinition kDefinition = {kServiceMidi, &gFakeNotebridge.head, nullptr, nullptr};

}  // namespace

LUMIVANE_SERVICE_PLUGIN(kDefinition)
