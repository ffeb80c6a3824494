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
// script starts afresh whenever the clip comes back to its start.
class PatternPlayback : public BasicPlayback {
public:
    PatternPlayback(PatternFile* pattern, const std::shared_ptr<PlaybackAttributes>& attributes,
                    const std::shared_ptr<DestinationRectangleCalculator>& calculator);
    ~PatternPlayback() override;

    std::shared_ptr<Frame> getFrame() override;
    double getRealDuration() override { return realDuration; }
    void acceptVisit(PlaybackVisitor* visitor) override;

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
    bool hasContext() const { return context != nullptr; }
    // Whether the script draws: its file there, loaded, and not stopped since
    // (the program closing).
    bool isDrawing() const;
    const PatternSettings& getPatternSettings() const { return patternSettings; }

private:
    void passText();

    std::string name;
    void* context = nullptr;
    CBitMap* lastBitmap = nullptr;
    std::shared_ptr<TrellScriptServiceWrapper> scriptService;
    // The script service's stop count when the script was loaded.
    unsigned scriptStopsAtLoad = 0;
    // A missing script still gets a context, which shows the error instead of the pattern.
    bool scriptPresent = false;
    double realDuration = 0.0;
    PatternSettings patternSettings;
    bool restart = true;
};
