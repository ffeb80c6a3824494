#pragma once

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "TrellScriptServices.h"
#include "core/Lock.h"
#include "services/TrellScriptServiceWrapper.h"

// TrellScriptServiceWrapper over the 'TSCR' table of the script renderer.
// Loading a script and every use of the control block are serialised here;
// the other calls go to the renderer unserialised (it guards its own state).
// A null table (or a null entry) makes calls that do nothing.
class TrellScriptServiceImpl : public TrellScriptServiceWrapper {
public:
    explicit TrellScriptServiceImpl(TrellScriptService* table);
    ~TrellScriptServiceImpl() override;

    void* loadScript(const char* path, int width, int height) override;
    void* loadScriptByName(const std::string& name, int width, int height) override;
    void initScriptWithTime(void* context, unsigned time) override;
    void releseScript(void* context) override;
    void renderScriptForTime(void* context, unsigned time) override;
    CBitMap* getBitMap(void* context) override;
    int getSupportRotation(void* context) override;
    void setRotation(void* context, int rotation) override;
    int getSupportNumColors(void* context) override;
    void setColors(void* context, const std::vector<int>& colors) override;
    int getSupportShapes(void* context) override;
    void setShapeNum(void* context, int shapeNum) override;
    void getShapeName(void* context, int index, int length, char* buffer) override;
    CBitMap* getShape(void* context, int index, int width, int height) override;
    int getNumberOfShapes(void* context) override;
    int getDuration(void* context) override;
    void releaseBitMap(CBitMap* bitmap) override;
    int getSupportText(void* context) override;
    void setTextFontIndex(void* context, int index) override;
    void setTextBold(void* context, int bold) override;
    void setTextOblique(void* context, int oblique) override;
    int getFontIndexForName(const std::string& name) override;
    std::string getFontNameForIndex(int index) override;
    std::vector<std::string> getAllFonts() override;
    void setText(void* context, const char* text, int length) override;
    void resize(void* context, int width, int height) override;
    void abortScripts() override;
    AbortEntry getAbortEntry() const override;
    unsigned getScriptStops() const override;

private:
    bool missing(bool present, unsigned bit, const char* name);
    // Copies the context's control block into block; false when there is none.
    bool readControl(void* context, script_control& block);
    int controlField(void* context, int32_t script_control::*field);
    void setControlField(void* context, int32_t script_control::*field, int value);

    TrellScriptService* table;
    std::map<std::string, int> fontIndexByName;
    std::map<int, std::string> fontNameByIndex;
    std::vector<std::string> allFonts;
    Lock lock;
    std::atomic<unsigned> reportedMissing{0};
};
