/*
 * Sets up a script engine for one drawing context by registering the string and array add-ons,
 * plain helper functions, the gfx_context operations scripts may call, two global integers and
 * three enumerations. Each context operation becomes a script global whose hidden object is the
 * context pointer, and it runs through GFXWrapper::checked, so the record's magic value is tested
 * on every call before the forwarded method runs. A failed registration is only logged and setup
 * goes on with the next entry, so a bad declaration leaves just that one name missing.
 * ScriptConfigureEngine has to run before scripts are built on the engine, because AngelScript
 * resolves script names against these declarations.
 */
#include "script_interface.h"

#include <angelscript/scriptarray.h>

#include <cstdint>
#include <string>

#include "script_font.h"
#include "script_gfx_context.h"
#include "script_string.h"
#include "script_system.h"
#include "script_text.h"

using namespace AngelScript;

namespace {

// A pointer to GFXWrapper::checked for one gfx_context operation.
template <typename T>
struct Binder;

// The primary template has no definition, so only pointers to gfx_context members compile. This
// specialization splits such a pointer into its return type R and argument types A, so it can name
// the matching checked instantiation.
template <typename R, typename... A>
struct Binder<R (gfx_context::*)(A...)> {
    template <R (gfx_context::*Method)(A...)>
    static asSFuncPtr get() {
        // The static_cast turns that instantiation into a pointer to a GFXWrapper member with the
        // same signature as the gfx_context method. asSMethodPtr is keyed by the size of a member
        // pointer so AngelScript can copy its bytes. GFXWrapper adds no fields, so the gfx_context
        // pointer given in Registrar::method serves as its this.
        return asSMethodPtr<sizeof(void (GFXWrapper::*)())>::Convert(
            static_cast<R (GFXWrapper::*)(A...)>(&GFXWrapper::template checked<Method, R, A...>));
    }
};

// Method is a template value so it can be baked into the wrapper at compile time. An overloaded
// name cannot be deduced here and must first be static_cast to one exact type, as done for SetPort
// and SetRadialPattern.
template <auto Method>
asSFuncPtr checkedMethod() {
    return Binder<decltype(Method)>::template get<Method>();
}


// Holds the engine and the single context that every method registration is bound to.
struct Registrar {
    asIScriptEngine* engine;
    gfx_context* context;

    // AngelScript returns negative codes on failure. They are logged with the label and otherwise
    // ignored.
    void report(int result, const char* label) {
        if (result < 0) ScriptDumpLogMessage(nullptr, "Error %d registering function or property %s", result, label);
    }
    void method(const char* declaration, asSFuncPtr pointer, const char* label) {
        // asCALL_THISCALL_ASGLOBAL makes the script see a plain global function, while the engine
        // passes context as the object on each call. A context's engine can therefore drive only
        // that one record.
        report(engine->RegisterGlobalFunction(declaration, pointer, asCALL_THISCALL_ASGLOBAL, context), label);
    }
    void free(const char* declaration, asSFuncPtr pointer, const char* label) {
        // Free functions get no context, so they skip the magic check.
        report(engine->RegisterGlobalFunction(declaration, pointer, asCALL_CDECL), label);
    }
};

struct EnumValue {
    const char* name;
    uint32_t value;
};

// Every entry has FF in the top byte. Red, Green and Blue show that the low three bytes hold red,
// green and blue.
const EnumValue kColors[] = {
    {"Red", 0xFFFF0000u},        {"Green", 0xFF00FF00u},     {"Blue", 0xFF0000FFu},   {"Black", 0xFF000000u},
    {"White", 0xFFFFFFFFu},      {"Pink", 0xFFFFC0CBu},      {"Violet", 0xFFEE82EEu}, {"Purple", 0xFF800080u},
    {"DarkViolet", 0xFF9400D3u}, {"Navy", 0xFF000080u},      {"Turquoise", 0xFF40E0D0u},
    {"SpringGreen", 0xFF00FF7Fu}, {"Gold", 0xFFFFD700u},     {"Orange", 0xFFFFA500u}, {"DarkOrange", 0xFFFF8C00u},
    {"Brown", 0xFFA52A2Au},      {"Gray", 0xFF808080u},
};

// A name's position is the number a script passes to SetOperation. The order follows
// cairo_operator_t, from Clear at 0 to HSLLuminosity at 28.
const char* const kOperators[] = {"Clear",   "Source",     "Over",      "In",         "Out",       "Atop",
                                  "Dest",    "DestOver",   "DestIn",    "DestOut",    "DestAtop",  "Xor",
                                  "Add",     "Saturate",   "Multiply",  "Screen",     "Overlay",   "Darken",
                                  "Lighten", "ColorDodge", "ColorBurn", "HardLight",  "SoftLight", "Difference",
                                  "Exclusion", "HSLHue",   "HSLSatusation", "HSLColor", "HSLLuminosity"};

void registerEnum(asIScriptEngine* engine, const char* name, const char* labelPrefix, const EnumValue* values,
                  size_t count) {
    int result = engine->RegisterEnum(name);
    if (result < 0) ScriptDumpLogMessage(nullptr, "Error %d registering function or property %s", result, name);
    for (size_t i = 0; i < count; ++i) {
        // Enum values are ints, so colours above 0x7FFFFFFF keep their bits but read as negative.
        // For example, Black 0xFF000000 becomes -16777216.
        result = engine->RegisterEnumValue(name, values[i].name, static_cast<int>(values[i].value));
        // A failed value is logged and the loop goes on, so the other names of the enum are still
        // registered.
        if (result < 0)
            ScriptDumpLogMessage(nullptr, "Error %d registering function or property %s %s", result, labelPrefix,
                                 values[i].name);
    }
}

}  // namespace

#define GFX(name) checkedMethod<&gfx_context::name>()

// The string type is registered first because later declarations such as "string &in" name it, and
// AngelScript rejects a declaration whose types are not yet known.
void ScriptConfigureEngine(asIScriptEngine* engine, gfx_context* context) {
    // Only strings and the array add-on: scripts reach nothing outside their context.
    RegisterScriptString(engine);
    // The true argument makes the add-on the default array type, which is what the T[] syntax in
    // scripts maps to.
    RegisterScriptArray(engine, true);

    // Everything registered through r.method below is tied to this one context pointer.
    Registrar r{engine, context};
    r.free("void Print(string &in)", asFUNCTION(ScriptPrintString), "Print");
    r.method("void SetLogging(int)", GFX(setLogging), "setLogging");
    r.method("uint GetTime()", GFX(getTime), "getTime");
    r.method("uint GetCycleTime()", GFX(getCycleTime), "getCycleTime");
    r.method("void SetDuration(int)", GFX(setDuration), "setDuration");
    r.method("int Rand()", GFX(simpleFastRand), "rand");
    // These helpers work without a context and run even when the record's magic check would fail.
    r.free("int GetNumberofFonts()", asFUNCTION(GetNumberOfFonts), "GetNumberofFonts");
    r.free("string GetFontFamillyName (int)", asFUNCTIONPR(GetFontFamillyName, (int), std::string), "GetFontFamillyName");
    r.free("int StringLength (string &in)", asFUNCTION(StringLength), "StringLength");
    r.free("string StringGetChar (string &in, int)", asFUNCTION(StringGetChar), "StringGetChar");
    r.free("double Sin(double)", asFUNCTION(SystSinus), "sin");
    r.free("double Cos(double)", asFUNCTION(SystCosinus), "cos");
    r.method("int AudioGetWave (int, int)", GFX(audioGetWave), "AudioGetWave");
    r.method("int GetBeatNum ()", GFX(getBeatNum), "getBeatNum");
    r.method("int GetBeatsPerMinute ()", GFX(getBeatsPerMinute), "getBeatsPerMinute");
    r.method("int GetNumResonators ()", GFX(getNumResonators), "getNumResonators");
    r.method("int GetSelectedResonator ()", GFX(getSelectedResonator), "getSelectedResonator");
    r.method("double GetResonatorValue (int)", GFX(getResonatorValue), "getResonatorValue");
    r.method("int AudioGetFFT (int, int)", GFX(audioGetFFT), "AudioGetFFT");
    r.method("int AudioGetFFTAverage (int, int, int)", GFX(audioGetFFTAverage), "AudioGetFFTAverage");
    r.method("void Filter (int)", GFX(filter), "filter");
    r.method("void SupportRotation (int)", GFX(supportRotation), "supportRotation");
    r.method("void SupportAudioInput ()", GFX(supportAudioInput), "supportAudioInput");
    r.method("void SupportFrequencyInput ()", GFX(supportFrequencyInput), "supportFrequencyInput");
    r.method("void SupportShapes (int)", GFX(supportShapes), "supportShapes");
    r.method("void SupportText ()", GFX(supportText), "supportText");
    r.method("void SupportColors (int)", GFX(supportColors), "supportColors");
    r.method("void SetDefaultColor (int, uint32)", GFX(setDefaultColor), "setDefaultColor");
    r.method("int GetRotation ()", GFX(getRotation), "getRotation");
    r.method("uint32 GetColor (int)", GFX(getColor), "getColor");
    r.method("int GetShapeNum ()", GFX(getShapeNum), "getShapeNum");
    r.method("void ClearPort ()", GFX(clearPort), "clearPort");
    // The C++ method returns int but the script is given void, so scripts never see the result.
    r.method("void SetPort (int)", checkedMethod<static_cast<int (gfx_context::*)(int)>(&gfx_context::setPort)>(), "setPort");
    r.method("void Translate (int, int)", GFX(translate), "translate");
    r.method("void Scale (int, int)", GFX(scale), "scale");
    r.method("void Rotate (int)", GFX(rotate), "rotate");
    r.method("void ResetTransformation ()", GFX(resetTransformation), "resetTransformation");
    r.method("void DrawRect (int, int, int, int)", GFX(drawRect), "drawRect");
    r.method("void SetForegroundColor (uint32)", GFX(setForegroundColor), "setForegroundColor");
    r.method("void SetBackgroundColor (uint32)", GFX(setBackgroundColor), "setBackgroundColor");
    // The colour helpers only compute values, yet they still go through checked. When the magic
    // check fails they return 0.
    r.method("uint32 EncodeColor (uint32, uint32, uint32, uint32)", GFX(encodeColor), "encodeColor");
    r.method("uint32 FadeColor (uint32, uint32)", GFX(fadeColor), "fadeColor");
    r.method("uint32 NormalizeColor (uint32)", GFX(normalizeColor), "normalizeColor");
    r.method("uint32 SetColorIntensity (uint32, uint32)", GFX(setColorIntensity), "setColorIntensity");
    r.method("uint32 ColorInterpolate (uint32, uint32, uint32, uint32)", GFX(colorInterpolate), "colorInterpolate");
    // AngelScript picks among same-named functions by argument types. SetForegroundColor(uint32)
    // and this double version can coexist.
    r.method("void SetForegroundColor (double, double, double, double)", GFX(setForegroundColorF), "setForegroundColorF");
    r.method("void SetBackgroundColor (double, double, double, double)", GFX(setBackgroundColorF), "setBackgroundColorF");
    r.method("void SetForegroundColorInt (uint32, uint32, uint32, uint32)", GFX(setForegroundColorInt),
             "setForegroundColorInt");
    r.method("void SetBackgroundColorInt (uint32, uint32, uint32, uint32)", GFX(setBackgroundColorInt),
             "setBackgroundColorInt");
    r.method("void SetForegroundColorFromPort (int)", GFX(setForegroundColorFromPort), "setForegroundColorFromPort");
    r.method("void SetBackgroundColorFromPort (int)", GFX(setBackgroundColorFromPort), "setBackgroundColorFromPort");
    r.method("void SetOperation (int)", GFX(setOperation), "setOperation");
    r.method("void Line (int, int, int, int)", GFX(line), "line");
    r.method("void LineWidth (double)", GFX(lineWidth), "lineWidth");
    r.method("void LineCap (int)", GFX(lineCap), "lineCap");
    r.method("void Arc (int, int, int, int, int)", GFX(arc), "arc");
    r.method("void ArcFill (int, int, int, int, int)", GFX(arcFill), "arcFill");
    r.method("void NewPath ()", GFX(newPath), "newPath");
    r.method("void ClosePath ()", GFX(closePath), "closePath");
    r.method("void PathCurveTo (int, int, int, int, int, int)", GFX(pathCurveTo), "pathCurveTo");
    r.method("void PathMoveTo (int, int)", GFX(pathMoveTo), "pathMoveTo");
    r.method("void PathLineTo (int, int)", GFX(pathLineTo), "pathLineTo");
    r.method("void PathStroke ()", GFX(pathStroke), "pathStroke");
    r.method("void PathFill ()", GFX(pathFill), "pathFill");
    r.method("void PathShapeCreate (int, int, int, int, int)", GFX(pathShapeCreate), "pathShapeCreate");
    r.method("int GetNumShapes (void)", GFX(getNumShapes), "getNumShapes");
    r.method("void DrawText (int, int, string &in)", GFX(drawText), "drawText");
    r.method("void SetTextSize (int)", GFX(setTextSize), "setTextSize");
    r.method("int SetTextSizeForWidth (string &in, int)", GFX(setTextSizeForWidth), "setTextSizeForWidth");
    r.method("int GetTextWidth (string &in)", GFX(getTextWidth), "getTextWidth");
    r.method("int GetFontFamillyIndex (void)", GFX(getFontFamillyIndex), "getFontFamillyIndex");
    r.method("void SetTextFamillyName (string &in)", GFX(setTextFamilly), "setTextFamillyName");
    r.method("void SetTextFontFamillyIndex (int)", GFX(setTextFontFamillyIndex), "setTextFontFamillyIndex");
    r.method("void SetText (string &in)", GFX(setText), "setText");
    // Bound directly as a GFXWrapper method rather than through checkedMethod, with the same
    // context pointer as its this.
    r.method("string & GetText (void)", asMETHOD(GFXWrapper, getTextChecked), "getText");
    r.method("void SetPattern (int, int, int, uint32, int, int, uint32)", GFX(setPattern), "setPattern");
    // The label only appears in the error log, so its odd text changes nothing for scripts.
    r.method("void SetPatternWithConstantIntensity (int, int, int, uint32, int, int, uint32)",
             GFX(setPatternWithConstantIntensity), "setPatternsetPatternWithConstantIntensity");
    r.method("void SetLinearPattern (int, int, int, int, int)", GFX(setLinearPattern), "SetLinearPattern");
    // The two SetRadialPattern overloads share one name, so each is cast to its exact signature
    // before it can be a template argument.
    r.method("void SetRadialPattern (int, int, int, int, int, int, int)",
             checkedMethod<static_cast<void (gfx_context::*)(int, int, int, int, int, int, int)>(
                 &gfx_context::setRadialPattern)>(),
             "setRadialPattern");
    r.method("void SetRadialPattern (int, int, int, int, uint32, int, int, int, uint32)",
             checkedMethod<static_cast<void (gfx_context::*)(int, int, int, int, uint32_t, int, int, int, uint32_t)>(
                 &gfx_context::setRadialPattern)>(),
             "setRadialPattern");
    r.method("void SetPatternColor (int, int, uint32)", GFX(setPatternColor), "setPatternColor");
    r.method("void CyclePattern (int, int, int)", GFX(cyclePattern), "cyclePattern");
    r.method("void CyclePatternRGB (int, int, int)", GFX(cyclePatternRGB), "cyclePatternRGB");
    r.method("void SetForegroundPattern (int)", GFX(setForegroundPattern), "setForegroundPattern");

    // Registered by address and not declared const, so scripts read and write context->width and
    // context->height directly, without a magic check.
    r.report(engine->RegisterGlobalProperty("int gWidth", &context->width), "gWidth");
    r.report(engine->RegisterGlobalProperty("int gHeight", &context->height), "gHeight");

    registerEnum(engine, "gColor", "gColor", kColors, sizeof kColors / sizeof kColors[0]);
    // 0, 1 and 2 follow cairo's butt, round and square line caps.
    const EnumValue caps[] = {{"But", 0}, {"Round", 1}, {"Square", 2}};
    registerEnum(engine, "gLineCap", "gLineCap", caps, 3);
    // Built at run time so that each operator's value is simply its index in kOperators.
    EnumValue operators[sizeof kOperators / sizeof kOperators[0]];
    for (size_t i = 0; i < sizeof kOperators / sizeof kOperators[0]; ++i)
        operators[i] = EnumValue{kOperators[i], static_cast<uint32_t>(i)};
    // The prefix argument only shapes the error log text.
    registerEnum(engine, "gOperator", "gLineCap", operators, sizeof operators / sizeof operators[0]);
}
