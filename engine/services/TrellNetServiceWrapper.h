#pragma once

#include <string>

#include "bitmap.h"

// The engine's interface to the Trell-Net LED network service ('TRLN'). The
// implementation over the plug-in's table serialises every call with one lock,
// so output controllers on different engine threads may call it at once.
class TrellNetServiceWrapper {
public:
    virtual ~TrellNetServiceWrapper() = default;

    // Runs one cycle of the LED network with this canvas-size picture; the
    // bitmap stays the caller's.
    virtual void sendBitmap(CBitMap* bitmap) = 0;
    // Stops the network server.
    virtual void stop() = 0;
    virtual int getMappingWidth() = 0;
    virtual int getMappingHeight() = 0;
    // folder ends with the separator; the file is folder + "Mapping.trn". The
    // plug-in's result, -1 when its server is not running.
    virtual int loadTrellNetMapping(const std::string& folder) = 0;
    // Saves to the path of the last load; the plug-in's result.
    virtual int saveTrellNetMapping() = 0;
};
