#pragma once

// The drawing context of one script: four cairo pictures (the ports; port 0 is
// what the host receives), their paint settings, ten gradient slots, and the
// timing, audio, shape and text state the runtime keeps per script.

#include <cairo.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "TrellScriptServices.h"
#include "script_memory.h"

#ifndef AS_USE_NAMESPACE
#define AS_USE_NAMESPACE
#endif
namespace AngelScript {
class asIScriptEngine;
class asIScriptFunction;
class asIScriptContext;
}  // namespace AngelScript

struct kiss_fftr_state;
struct AudioInputService;
struct BeatService;
struct TrellShapes;

constexpr uint32_t kGfxMagic = 0xFF345618;
constexpr int kPortCount = 4;
constexpr int kPatternCount = 10;
constexpr int kLogLineCount = 10;
constexpr int kPatternColorCount = 20;
// Ports are at least 1 and at most this many pixels a side.
constexpr int kMaxPortSide = 4096;
constexpr int kAudioBufferBytes = 4096;
constexpr int kFftSize = 1024;
constexpr int kFftBins = kFftSize / 2 + 1;

struct cairo_port {
    cairo_surface_t* surface;
    cairo_t* cairo;
    uint32_t backgroundColor;
    int backgroundPattern;
    int backgroundSourcePort;
    cairo_pattern_t* backgroundPortPattern;
    uint32_t foregroundColor;
    int foregroundPattern;
    int foregroundSourcePort;
    cairo_pattern_t* foregroundPortPattern;
    int width;
    int height;
    double lineWidth;
    int lineCap;
    int operation;
    int textSize;
};

// Positions are fixed point: 65536 is the far end of the gradient.
struct gfx_pattern_color {
    int32_t position;
    uint32_t color;
};

struct gfx_pattern_colors {
    int32_t count;
    gfx_pattern_color entries[kPatternColorCount];

    void clear() { count = 0; }
    bool append(int32_t position, uint32_t color);
    // Stable sort by position.
    void sort();
    // The colour at x of a gradient repeating every period.
    uint32_t eval(int64_t x, int64_t period) const;
    void dumpTable() const;
    // Refines source into this table with HSV midpoints; true when the
    // straight RGB gradients were already close enough.
    bool copyTableAndInterpolate(const gfx_pattern_colors& source);
    void cycle(int offset, int period);
};

struct gfx_pattern {
    cairo_pattern_t* pattern;
    int kind;  // 2 linear, 3 radial, 0 never set
    double x0, y0, r0;
    double x1, y1, r1;
    gfx_pattern_colors colors;
};

struct gfx_context {
    AngelScript::asIScriptEngine* engine;
    AngelScript::asIScriptFunction* initFunction;
    AngelScript::asIScriptFunction* renderFunction;
    AngelScript::asIScriptFunction* beatFunction;
    AngelScript::asIScriptContext* execution;
    script_control control;
    uint32_t deadline;
    int32_t timeout;
    uint32_t startTime;
    uint32_t currentTime;
    int32_t lastSecond;
    int32_t zeroTimeCount;
    int32_t internalTimeBase;
    uint32_t magic;
    uint32_t randomSeed;
    int32_t width;
    int32_t height;
    int currentPort;
    cairo_port ports[kPortCount];
    gfx_pattern patterns[kPatternCount];
    CBitMap* bitmapView;
    TrellShapes* shapes;
    char* logLines[kLogLineCount];
    int errorFlag;
    // Set when an entry point ran past the time limit: no entry point runs again.
    int timedOut;
    // The host's stops counted when the script was loaded: once the count
    // moves on, the script is stopped for good.
    unsigned stopsAtLoad;
    int logging;
    ScriptMemoryBudget* memory;

    // Audio and beat.
    const AudioInputService* audioInput;
    const BeatService* beatService;
    void* audioHandle;
    uint8_t audioBuffer[kAudioBufferBytes];
    uint32_t audioWriteCount;
    uint32_t audioFftCount;
    float fftInput[kFftSize];
    float fftOutput[kFftBins * 2];
    float fftMagnitudes[kFftBins];
    kiss_fftr_state* fftConfig;

    std::string* text;

    // Life.
    void init(int width, int height);
    void release();
    void logMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // An argument a script gave that the call cannot take: always logged.
    void argumentError(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Ports (script_gfx_context.cpp).
    int setPort(int n);
    cairo_port* port();  // the current port, made when needed; null when that fails
    void destroyPorts();
    void clearPort();
    void translate(int dx, int dy);
    void scale(int sx, int sy);
    void rotate(int a);
    void resetTransformation();
    void drawRect(int cx, int cy, int w, int h);
    void setForegroundColor(uint32_t c);
    void setBackgroundColor(uint32_t c);
    void setForegroundColorF(double r, double g, double b, double a);
    void setBackgroundColorF(double r, double g, double b, double a);
    void setForegroundColorInt(uint32_t r, uint32_t g, uint32_t b, uint32_t a);
    void setBackgroundColorInt(uint32_t r, uint32_t g, uint32_t b, uint32_t a);
    void setForegroundColorFromPort(int n);
    void setBackgroundColorFromPort(int n);
    void setOperation(int op);
    void line(int x0, int y0, int x1, int y1);
    void lineWidth(double w);
    void lineCap(int c);
    void arc(int x, int y, int r, int a0, int a1);
    void arcFill(int x, int y, int r, int a0, int a1);
    void newPath();
    void closePath();
    void pathMoveTo(int x, int y);
    void pathLineTo(int x, int y);
    void pathCurveTo(int x1, int y1, int x2, int y2, int x3, int y3);
    void pathStroke();
    void pathFill();
    void drawText(int x, int y, const std::string& text);
    void setTextSize(int size);
    int getTextWidth(const std::string& text);
    int setTextSizeForWidth(const std::string& text, int width);
    void setTextFamilly(const std::string& name);
    void setTextFontFamillyIndex(int index);
    int getFontFamillyIndex();
    void supportText();
    void setText(const std::string& text);
    std::string& getText();
    int simpleFastRand();
    void filter(int unused);
    void printLog();

    // Script control block and time (script_gfx_context.cpp).
    void setLogging(int on);
    uint32_t getTime();
    uint32_t getCycleTime();
    void setDuration(int ms);
    int getBeatNum();
    void supportRotation(int unused);
    void supportFrequencyInput();
    void supportShapes(int unused);
    void supportColors(int n);
    void setDefaultColor(int i, uint32_t colour);
    int getRotation();
    uint32_t getColor(int i);
    int getShapeNum();

    // Colour helpers and gradient slots (script_draw.cpp).
    uint32_t encodeColor(uint32_t r, uint32_t g, uint32_t b, uint32_t a);
    uint32_t fadeColor(uint32_t colour, uint32_t f);
    uint32_t normalizeColor(uint32_t colour);
    uint32_t setColorIntensity(uint32_t colour, uint32_t a);
    uint32_t colorInterpolate(uint32_t c1, uint32_t c2, uint32_t step, uint32_t steps);
    void setPattern(int p, int x0, int y0, uint32_t c0, int x1, int y1, uint32_t c1);
    void setPatternWithConstantIntensity(int p, int x0, int y0, uint32_t c0, int x1, int y1, uint32_t c1);
    void setLinearPattern(int p, int x0, int y0, int x1, int y1);
    void setRadialPattern(int p, int cx0, int cy0, int r0, int cx1, int cy1, int r1);
    void setRadialPattern(int p, int cx0, int cy0, int r0, uint32_t c0, int cx1, int cy1, int r1, uint32_t c1);
    void setPatternColor(int p, int i, uint32_t c);
    void cyclePattern(int p, int offset, int period);
    void cyclePatternRGB(int p, int offset, int period);
    void setForegroundPattern(int p);
    void createPatternFromColorTable(int p, const gfx_pattern_colors& table);
    void HSV_InterpolatePattern(int p, gfx_pattern_colors& out);
    void releasePatterns();

    // Audio and beat (script_audio.cpp).
    void supportAudioInput();
    void setAudio(const short* samples, int bytes, int unused);
    void releaseAudio();
    void audioRelease();
    void audioUpdateFFT();
    int audioGetWave(int position, int range);
    int audioGetFFT(int position, int range);
    int audioGetFFTAverage(int centre, int width, int range);
    int getBeatsPerMinute();
    int getNumResonators();
    int getSelectedResonator();
    double getResonatorValue(int i);

    // Shapes (script_shapes.cpp).
    void pathShapeCreate(int index, int cx, int cy, int w, int h);
    int getNumShapes();

private:
    void setSource(cairo_port* p, bool foreground);
    template <typename... Values>
    void setPaintColour(bool foreground, uint32_t colour, const char* trace, Values... values);
    gfx_pattern* twoColourSlot(gfx_pattern* slot, uint32_t c0, uint32_t c1);
    gfx_pattern* radialSlot(int p, int cx0, int cy0, int r0, int cx1, int cy1, int r1);
    void reportStatus(cairo_port* p);
    bool makePort(int n);
    void setPortSource(int n, bool foreground);
    bool patternSlot(int p, const char* error);
    gfx_pattern* makeSlot(int p, int kind, double x0, double y0, double r0, double x1, double y1, double r1);
    void cycle(int p, int offset, int period, bool hsv);
};

// The record as scripts see it: each script function is a method that first
// checks the record's magic value, then forwards to gfx_context.
struct GFXWrapper : gfx_context {
    template <auto Method, typename R, typename... A>
    R checked(A... arguments);
    // GetText hands out a reference, so it has a wrapper of its own.
    std::string& getTextChecked();
};

bool MagicCheck(const gfx_context* context);

template <auto Method, typename R, typename... A>
R GFXWrapper::checked(A... arguments) {
    if (!MagicCheck(this)) return R();
    return (this->*Method)(arguments...);
}

// Allocates a zero-filled context of that size, or null.
gfx_context* NewGfxContext(int width, int height);
void DeleteGfxContext(gfx_context* context);
int ClampPortSide(int value);
