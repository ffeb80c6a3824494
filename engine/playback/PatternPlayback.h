#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/PatternSettings.h"
#include "playback/BasicPlayback.h"

class PatternFile;
class TrellScriptServiceWrapper;

// A leaf that runs a pattern script at the time its element shows; the
// script starts afresh whenever the clip comes back to its start. The script
// (a script engine and its drawing surface each) is loaded when the visual
// starts to play and let go when it stops: a sequence of thousands of
// patterns holds one per playing layer. Its length is known before, asked
// once per script file.
class PatternPlayback : public BasicPlayback {
public:
    PatternPlayback(PatternFile* pattern, const std::shared_ptr<PlaybackAttributes>& attributes,
                    const std::shared_ptr<DestinationRectangleCalculator>& calculator);
    ~PatternPlayback() override;

    std::shared_ptr<Frame> getFrame() override;
    double getRealDuration() override { return realDuration; }
    void acceptVisit(PlaybackVisitor* visitor) override;
    // Lets the script go; the next frame loads and starts it again.
    bool stop() override;

    // Loads the script at the drawn size, starts it and passes it the settings.
    void initTrellScriptContext();
    void initVisualSettings();
    // A script that reports no length runs endlessly.
    bool isInfinite() const { return realDuration == 0; }
    void resize();
    CBitMap* renderBitMap(int64_t t);

    void setRotation(int rotation);
    void setShape(int shape);
    void setColors(const std::vector<int32_t>& colors);
    void setFontIndex(int index);
    void setText(const std::string& text);

    const std::string& getName() const { return name; }
    // The script's path; empty for a name leading out of the patterns folder.
    const std::string& getScriptPath() const { return script; }
    bool hasContext() const { return context != nullptr; }
    // The script renderer loads the script: it will draw when the visual plays.
    bool isLoadable() const { return loadable; }
    // Whether the script draws: its file there, loaded, and not stopped since
    // (the program closing).
    bool isDrawing() const;
    const PatternSettings& getPatternSettings() const { return patternSettings; }

private:
    void passText();
    // True when the script is loaded now; a failed load is not tried again until the visual stops.
    bool openScript();
    void releaseScript();

    std::string name;
    // The script's path; empty for a name leading out of the patterns folder.
    std::string script;
    bool loadable = false;
    bool loadFailed = false;
    void* context = nullptr;
    CBitMap* lastBitmap = nullptr;
    std::shared_ptr<TrellScriptServiceWrapper> scriptService;
    // The script service's stop count when the leaf was built: a leaf built
    // before a stop loads no script after it.
    unsigned scriptStopsAtLoad = 0;
    // A missing script still gets a context, which shows the error instead of the pattern.
    bool scriptPresent = false;
    double realDuration = 0.0;
    PatternSettings patternSettings;
    bool restart = true;
};
