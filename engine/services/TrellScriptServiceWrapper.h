#pragma once

#include <string>
#include <vector>

#include "bitmap.h"

// The engine's interface to the pattern script renderer ('TSCR'). A context is
// the renderer's handle of one loaded script.
class TrellScriptServiceWrapper {
public:
    virtual ~TrellScriptServiceWrapper() = default;

    virtual void* loadScript(const char* path, int width, int height) = 0;
    // Loads a script of the patterns folder by its file name.
    virtual void* loadScriptByName(const std::string& name, int width, int height) = 0;
    virtual void initScriptWithTime(void* context, unsigned time) = 0;
    virtual void releseScript(void* context) = 0;
    virtual void renderScriptForTime(void* context, unsigned time) = 0;
    // The rendered bitmap, owned by the context.
    virtual CBitMap* getBitMap(void* context) = 0;
    virtual int getSupportRotation(void* context) = 0;
    virtual void setRotation(void* context, int rotation) = 0;
    virtual int getSupportNumColors(void* context) = 0;
    virtual void setColors(void* context, const std::vector<int>& colors) = 0;
    virtual int getSupportShapes(void* context) = 0;
    virtual void setShapeNum(void* context, int shapeNum) = 0;
    virtual void getShapeName(void* context, int index, int length, char* buffer) = 0;
    // A new bitmap of the shape, owned by the caller.
    virtual CBitMap* getShape(void* context, int index, int width, int height) = 0;
    virtual int getNumberOfShapes(void* context) = 0;
    virtual int getDuration(void* context) = 0;
    virtual void releaseBitMap(CBitMap* bitmap) = 0;
    virtual int getSupportText(void* context) = 0;
    virtual void setTextFontIndex(void* context, int index) = 0;
    virtual void setTextBold(void* context, int bold) = 0;
    virtual void setTextOblique(void* context, int oblique) = 0;
    virtual int getFontIndexForName(const std::string& name) = 0;
    virtual std::string getFontNameForIndex(int index) = 0;
    virtual std::vector<std::string> getAllFonts() = 0;
    virtual void setText(void* context, const char* text, int length) = 0;
    virtual void resize(void* context, int width, int height) = 0;
    // Stops every script loaded so far at its next line and runs none of them
    // again: the program is closing, and its engine threads must not wait out
    // a stuck script's time limit before they can be joined. Scripts loaded
    // afterwards run as usual.
    virtual void abortScripts() {}
    // The entry of abortScripts for a caller that cannot go through this
    // object (a signal handler); null when the plug-in has none.
    using AbortEntry = void (*)();
    virtual AbortEntry getAbortEntry() const { return nullptr; }
    // How often scripts were stopped so far: a script loaded while the count
    // was lower than it is now has been stopped, and what it drew is not whole.
    virtual unsigned getScriptStops() const { return 0; }
};
