/*
 * Provide do-nothing overrides of the video, image and script service wrappers: every pointer
 * answer is null, every count, duration, index or flag is 0 or false, every list or name is empty,
 * and every setter, seek or release does nothing. A test fake derives from one of them and
 * overrides only the calls it needs, so the rest stays inert. Nothing is ever allocated, so
 * nothing needs freeing.
 */
#pragma once

// Service wrappers that do nothing and know nothing: the fakes of the test
// areas derive from them and override what they stand in for.

#include <string>
#include <vector>

#include "services/FFmpegServiceWrapper.h"
#include "services/ImageServiceWrapper.h"
#include "services/TrellScriptServiceWrapper.h"

class IdleVideoService : public FFmpegServiceWrapper {
public:
    void* allocatePlayer(const char*) override { return nullptr; }
    void deletePlayer(void*) override {}
    void alocateFrameBuffer(void*, long, long) override {}
    void seek(void*, long) override {}
    CBitMap* playTo(void*, long) override { return nullptr; }
    CBitMap* getBitMap(void*) override { return nullptr; }
    long getDuration(void*) override { return 0; }
    long getDuration(const char*) override { return 0; }
    // Answers false and leaves the duration and size out-parameters as the caller set them.
    bool getBasicInfo(const char*, long&, int&, int&) override { return false; }
    CBitMap* allocateBitMap(int, int) override { return nullptr; }
    void releaseBitMap(CBitMap*) override {}
    // Width and height keep whatever values the caller passed in.
    void getMovieSize(void*, int&, int&) override {}
};

class IdleImageService : public ImageServiceWrapper {
public:
    void saveBmp(CBitMap*, const char*) override {}
    void* loadImage(const char*) override { return nullptr; }
    CBitMap* getImageBitmap(void*, int, int) override { return nullptr; }
    void deleteImage(void*) override {}
    CBitMap* loadJPG(const char*) override { return nullptr; }
    bool isImage(const char*) override { return false; }
    bool isJPGImage(const char*) override { return false; }
    // Both size queries answer false without writing width or height.
    bool getImageSize(const char*, int&, int&) override { return false; }
    bool getJPGImageSize(const char*, int&, int&) override { return false; }
};

class IdleScriptService : public TrellScriptServiceWrapper {
public:
    void* loadScript(const char*, int, int) override { return nullptr; }
    void* loadScriptByName(const std::string&, int, int) override { return nullptr; }
    void initScriptWithTime(void*, unsigned) override {}
    void releseScript(void*) override {}
    void renderScriptForTime(void*, unsigned) override {}
    CBitMap* getBitMap(void*) override { return nullptr; }
    int getSupportRotation(void*) override { return 0; }
    void setRotation(void*, int) override {}
    int getSupportNumColors(void*) override { return 0; }
    void setColors(void*, const std::vector<int>&) override {}
    int getSupportShapes(void*) override { return 0; }
    void setShapeNum(void*, int) override {}
    // Writes nothing into the buffer, so the caller sees whatever it held before.
    void getShapeName(void*, int, int, char*) override {}
    CBitMap* getShape(void*, int, int, int) override { return nullptr; }
    int getNumberOfShapes(void*) override { return 0; }
    int getDuration(void*) override { return 0; }
    void releaseBitMap(CBitMap*) override {}
    int getSupportText(void*) override { return 0; }
    void setTextFontIndex(void*, int) override {}
    void setTextBold(void*, int) override {}
    void setTextOblique(void*, int) override {}
    // Every font name maps to index 0, and every index back to an empty name.
    int getFontIndexForName(const std::string&) override { return 0; }
    std::string getFontNameForIndex(int) override { return std::string(); }
    std::vector<std::string> getAllFonts() override { return {}; }
    void setText(void*, const char*, int) override {}
    void resize(void*, int, int) override {}
};
