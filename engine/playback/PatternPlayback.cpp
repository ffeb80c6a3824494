#include "playback/PatternPlayback.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/ServiceManager.h"
#include "model/PatternFile.h"
#include "playback/MediaFileReport.h"
#include "playback/MediaFiles.h"
#include "playback/PlaybackPaths.h"
#include "playback/PlaybackVisitor.h"
#include "services/TrellScriptServiceWrapper.h"

namespace {

unsigned scriptTime(double realPosition) {
    double t = std::trunc(realPosition);
    if (!(t > 0.0)) return 0;
    return t >= static_cast<double>(UINT_MAX) ? UINT_MAX : static_cast<unsigned>(t);
}

}  // namespace

PatternPlayback::PatternPlayback(PatternFile* pattern, const std::shared_ptr<PlaybackAttributes>& attributes,
                                 const std::shared_ptr<DestinationRectangleCalculator>& calculator)
    : BasicPlayback(pattern, attributes, calculator),
      name(pattern->getName()),
      // A refused name is reported by whoever builds the tree, once for all its visuals.
      script(PlaybackPaths::patternPath(name, false)),
      scriptService(T_StaticSingleton<ServiceManager>::Instance().getTrellScriptService()),
      patternSettings(pattern->getPatternSettings()) {
    if (!scriptService || script.empty()) return;
    scriptStopsAtLoad = scriptService->getScriptStops();
    MediaFiles::Pattern facts = MediaFiles::pattern(name, script);
    loadable = facts.loadable;
    realDuration = facts.duration;
}

PatternPlayback::~PatternPlayback() { releaseScript(); }

void PatternPlayback::initTrellScriptContext() {
    if (!scriptService || script.empty() || context) return;
    // Scripts were stopped since the tree was built: the program is closing,
    // and a script started now would run as usual and could hold the close
    // for its time limit.
    if (scriptService->getScriptStops() != scriptStopsAtLoad) return;
    scriptPresent = MediaFiles::exists(script);
    context = scriptService->loadScriptByName(name, destinationWidth(), destinationHeight());
    if (!context) {
        MediaFileReport::reportOnce(MediaFileReport::UnloadablePattern, name);
        return;
    }
    scriptService->initScriptWithTime(context, 0);
    initVisualSettings();
    lastBitmap = nullptr;
    // Started just now: a first frame at the start needs no second start.
    restart = false;
}

bool PatternPlayback::openScript() {
    if (context) return true;
    if (loadFailed) return false;
    initTrellScriptContext();
    loadFailed = context == nullptr;
    return context != nullptr;
}

void PatternPlayback::releaseScript() {
    if (scriptService && context) scriptService->releseScript(context);
    context = nullptr;
    lastBitmap = nullptr;
    restart = true;
}

bool PatternPlayback::stop() {
    releaseScript();
    loadFailed = false;
    return true;
}

void PatternPlayback::passText() {
    const std::string& text = patternSettings.getText();
    int length = static_cast<int>(std::min<size_t>(text.size(), INT_MAX));
    scriptService->setText(context, text.c_str(), length);
}

void PatternPlayback::initVisualSettings() {
    if (!scriptService || !context) return;
    if (scriptService->getSupportRotation(context)) scriptService->setRotation(context, patternSettings.getRotation());
    if (scriptService->getSupportShapes(context)) scriptService->setShapeNum(context, patternSettings.getShape());
    if (scriptService->getSupportNumColors(context)) scriptService->setColors(context, patternSettings.getColors());
    if (scriptService->getSupportText(context)) {
        scriptService->setTextFontIndex(context, patternSettings.getFontIndex());
        passText();
    }
}

void PatternPlayback::resize() {
    if (!scriptService || !context) return;
    scriptService->resize(context, destinationWidth(), destinationHeight());
    // A resize may give the context a new surface and free the old one: the
    // bitmap kept from the last render is no longer to be handed out.
    lastBitmap = nullptr;
    initVisualSettings();
}

CBitMap* PatternPlayback::renderBitMap(int64_t t) {
    if (!scriptService || !context) return nullptr;
    scriptService->renderScriptForTime(context, t > 0 ? static_cast<unsigned>(std::min<int64_t>(t, UINT_MAX)) : 0);
    lastBitmap = scriptService->getBitMap(context);
    return lastBitmap;
}

bool PatternPlayback::isDrawing() const {
    return scriptService && context && scriptPresent && scriptService->getScriptStops() == scriptStopsAtLoad;
}

std::shared_ptr<Frame> PatternPlayback::getFrame() {
    // A script loaded now is loaded at the drawn size.
    const bool changed = calculateDestinationRectangle();
    if (context && changed) resize();
    std::shared_ptr<Frame> frame = createFrame();
    if (openScript()) {
        unsigned t = scriptTime(getRealPosition());
        if (t != 0) {
            scriptService->renderScriptForTime(context, t);
            lastBitmap = scriptService->getBitMap(context);
            restart = true;
        } else if (restart || !lastBitmap) {
            // Still at the start: the script begins afresh once, and draws
            // again only when its surface has changed since.
            if (restart) {
                scriptService->initScriptWithTime(context, 0);
                initVisualSettings();
                restart = false;
            }
            scriptService->renderScriptForTime(context, 0);
            lastBitmap = scriptService->getBitMap(context);
        }
        frame->setBitMap(lastBitmap);
    }
    // Asked after drawing: a stop that came meanwhile may have cut the script short.
    if (!isDrawing())
        if (const auto& attributes = getPlaybackAttributes()) attributes->notePartNotDrawn();
    return frame;
}

void PatternPlayback::setRotation(int rotation) {
    patternSettings.setRotation(rotation);
    if (scriptService && context && scriptService->getSupportRotation(context))
        scriptService->setRotation(context, rotation);
}

void PatternPlayback::setShape(int shape) {
    patternSettings.setShape(shape);
    if (scriptService && context && scriptService->getSupportShapes(context))
        scriptService->setShapeNum(context, shape);
}

void PatternPlayback::setColors(const std::vector<int32_t>& colors) {
    patternSettings.setColors(colors);
    if (scriptService && context && scriptService->getSupportNumColors(context))
        scriptService->setColors(context, patternSettings.getColors());
}

void PatternPlayback::setFontIndex(int index) {
    patternSettings.setFontIndex(index);
    if (scriptService && context && scriptService->getSupportText(context))
        scriptService->setTextFontIndex(context, index);
}

void PatternPlayback::setText(const std::string& text) {
    patternSettings.setText(text);
    if (scriptService && context && scriptService->getSupportText(context)) passText();
}

void PatternPlayback::acceptVisit(PlaybackVisitor* visitor) {
    if (visitor) visitor->visit(this);
}
