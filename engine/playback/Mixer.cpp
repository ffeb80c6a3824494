/*
 * Composes a tree's frames. getFrame clears a fresh 32-bit bitmap at the aspect-preserved size,
 * stamps it with the cell position and the beat clock, then asks each child in order for its frame
 * and blits it on top. calculateBlittingSurfaces clips each child's destination to the output and
 * scales the cut back into source pixels. extractBlitParameters turns the frame's copy and mask
 * modes into blitter settings. Timing answers are folded from the children, and the mixer deletes
 * its children.
 */
#include "playback/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/HostFunctions.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "playback/EffectBitmaps.h"
#include "playback/PlaybackVisitor.h"
#include "services/BlitterServiceWrapper.h"

namespace {

// Clamps into the int16_t range of CRect fields, with NaN as 0, so a huge or undefined scaled edge
// cannot wrap when it is stored.
int truncToInt(float value) {
    if (std::isnan(value)) return 0;
    if (value > 32767.0f) return 32767;
    if (value < -32768.0f) return -32768;
    return static_cast<int>(value);
}

}  // namespace

Mixer::Mixer(int64_t id, const std::shared_ptr<PlaybackAttributes>& attributes)
    : Playback(id, attributes),
      blitterService(T_StaticSingleton<ServiceManager>::Instance().getBlitterService()) {}

Mixer::~Mixer() {
    for (Playback* child : children) delete child;
}

void Mixer::addPlayback(Playback* playback) {
    if (!playback) return;
    // Parent and attributes are set before the child is stored, so a child registered in the id
    // index under other attributes moves to this mixer's.
    playback->setParent(this);
    playback->setPlaybackAttributes(getPlaybackAttributes());
    setPlaybackForIndex(getPlaybackCount(), playback);
}

void Mixer::setPlaybackForIndex(int index, Playback* playback) {
    // A refused index still consumes the playback: it is deleted, since the caller handed over
    // ownership.
    if (index < 0 || index > getPlaybackCount()) {
        T_StaticSingleton<Trace>::Instance().UserError("Mixer: no place %d among %d layers", index,
                                                       getPlaybackCount());
        delete playback;
        return;
    }
    if (index == getPlaybackCount()) {
        children.push_back(playback);
        return;
    }
    // Putting a child back in its own place must not delete it, or the slot would hold a destroyed
    // node.
    if (children[index] == playback) return;
    delete children[index];
    children[index] = playback;
}

Playback* Mixer::getPlaybackForIndex(int index) const {
    if (index < 0 || index >= getPlaybackCount()) return nullptr;
    return children[index];
}

std::shared_ptr<Frame> Mixer::getFrame() {
    // Without a blitter there is nothing to compose with. The output bitmap
    // comes from the host allocator, so no decoder plug-in is needed for it.
    const auto& attributes = getPlaybackAttributes();
    if (!blitterService || !attributes) return nullptr;
    int W = attributes->getAspectRatioPreservedWidth();
    int H = attributes->getAspectRatioPreservedHeight();
    CBitMap* output = AllocBitmap(W, H, 32, 0);
    if (!output) return nullptr;
    // The whole H rows, stride padding included, are zeroed, so every pixel no child covers stays
    // zero.
    if (H > 0) std::memset(output->data, 0, static_cast<size_t>(H) * static_cast<size_t>(output->rowBytes));
    setTimesInBeats();
    CRect whole{0, 0, static_cast<int16_t>(H), static_cast<int16_t>(W)};
    auto frame = std::make_shared<Frame>(output, whole, TRANSFERT_COPY, MASK_NONE,
                                         static_cast<int32_t>(getDurationInCells()), getPositionCell(),
                                         timesInBeats.hundredths, timesInBeats.beat, timesInBeats.bar);
    for (Playback* child : children) {
        if (!child) continue;
        std::shared_ptr<Frame> childFrame = child->getFrame();
        if (!childFrame) continue;
        // Pictures come from plug-ins: one whose rows cannot hold its width of
        // 32-bit pixels would make the blitter read past its end.
        if (!EffectBitmaps::isReadable32(childFrame->getBitMap())) continue;
        blit(*childFrame, output);
    }
    return frame;
}

void Mixer::blit(const Frame& frame, CBitMap* output) {
    CBitMap* source = frame.getBitMap();
    CRect destination = frame.getDestinationRectangle();
    CRect sourceRect = calculateBlittingSurfaces(destination, bitmapWidth(*source), bitmapHeight(*source));
    BlitParameters parameters = extractBlitParameters(frame);
    // calculateBlittingSurfaces collapses an off-output or empty destination to zero height or
    // width, and these checks turn that into no draw.
    if (destination.bottom <= destination.top || destination.right <= destination.left) return;
    if (sourceRect.bottom <= sourceRect.top || sourceRect.right <= sourceRect.left) return;
    blitterService->blit(source, output, &sourceRect, &destination, parameters);
}

// Example: output 640x480, source 320x240, destination left -100, top 0, right 540, bottom 480.
// Scale x is 320/640 = 0.5, so the 100 clipped pixels cut trunc(100*0.5) = 50 source columns and
// left becomes 0. The source width 320-50 = 270 is rounded down to 268, giving source right 318;
// the destination width 540 is already a multiple of 4.
CRect Mixer::calculateBlittingSurfaces(CRect& destination, int sourceWidth, int sourceHeight) {
    const auto& attributes = getPlaybackAttributes();
    int W = attributes ? attributes->getAspectRatioPreservedWidth() : 0;
    int H = attributes ? attributes->getAspectRatioPreservedHeight() : 0;
    CRect whole{0, 0, static_cast<int16_t>(sourceHeight), static_cast<int16_t>(sourceWidth)};
    // Wholly above or below the output: the destination gets zero height, so nothing is drawn.
    if (destination.bottom < 0 || destination.top > H) {
        destination.top = destination.bottom = 0;
        return whole;
    }
    if (destination.right < 0 || destination.left > W) {
        destination.left = destination.right = 0;
        return whole;
    }
    int destinationHeight = destination.bottom - destination.top;
    int destinationWidth = destination.right - destination.left;
    if (destinationHeight <= 0 || destinationWidth <= 0) {
        // No area to draw into: nothing is drawn.
        destination.bottom = destination.top;
        destination.right = destination.left;
        return whole;
    }
    float scaleY = static_cast<float>(sourceHeight) / static_cast<float>(destinationHeight);
    float scaleX = static_cast<float>(sourceWidth) / static_cast<float>(destinationWidth);
    int sourceTop = 0;
    if (destination.top < 0) {
        sourceTop = truncToInt(-destination.top * scaleY);
        destination.top = 0;
    }
    int sourceLeft = 0;
    if (destination.left < 0) {
        sourceLeft = truncToInt(-destination.left * scaleX);
        destination.left = 0;
    }
    int sourceBottom = sourceHeight;
    if (destination.bottom > H) {
        // The part hanging below H is scaled back into source rows and taken off the source's
        // bottom.
        sourceBottom = truncToInt(sourceHeight - scaleY * (destination.bottom - H));
        destination.bottom = static_cast<int16_t>(H);
    }
    int sourceRight = sourceWidth;
    if (destination.right > W) {
        sourceRight = truncToInt(sourceWidth - scaleX * (destination.right - W));
        destination.right = static_cast<int16_t>(W);
    }
    // The source and destination widths are each rounded down to a multiple of 4, measured from
    // their left edges.
    int sourceCut = sourceRight - sourceLeft;
    sourceCut -= sourceCut % 4;
    sourceRight = sourceLeft + sourceCut;
    int destinationCut = destination.right - destination.left;
    destinationCut -= destinationCut % 4;
    destination.right = static_cast<int16_t>(destination.left + destinationCut);
    return CRect{static_cast<int16_t>(sourceTop), static_cast<int16_t>(sourceLeft), static_cast<int16_t>(sourceBottom),
                 static_cast<int16_t>(sourceRight)};
}

BlitParameters Mixer::extractBlitParameters(const Frame& frame) {
    BlitParameters parameters;
    std::memset(&parameters, 0, sizeof(parameters));
    parameters.transparency = frame.getTransparency();
    parameters.mode = frame.getCopyMode();
    if (frame.getMaskMode() == MASK_CHROMINANCE) {
        parameters.maskFilterType = frame.getMaskFilterType();
        // Hue in degrees (0-360) onto the blitter's 0-255 hue scale.
        parameters.maskCenter = static_cast<int32_t>(frame.getMaskCenter() * 0.7083333333333334);
        parameters.maskWidth = frame.getMaskWidth();
        parameters.maskSlope = 32;
        parameters.keyKind = 4;
        parameters.mode = 49;
    } else if (frame.getMaskMode() == MASK_LUMINANCE) {
        parameters.maskFilterType = frame.getMaskFilterType();
        parameters.maskCenter = frame.getMaskCenter();
        parameters.maskWidth = frame.getMaskWidth();
        parameters.maskSlope = frame.getMaskSlope();
        parameters.keyKind = 0;
        parameters.mode = 33;
    } else {
        parameters.keyKind = 0;
    }
    return parameters;
}

// Derives a bar, beat and hundredths clock from the position in ms, with four beats to a bar,
// counted from 1. Example: at 120 bpm and position 2500 ms, 2500 / 0.5 / 10 = 500 hundredths, so 5
// whole beats, hundredths 0, beat 5 % 4 + 1 = 2, bar floor(1.25) + 1 = 2.
void Mixer::setTimesInBeats() {
    const auto& attributes = getPlaybackAttributes();
    unsigned int tempo = attributes ? attributes->getBpm() : 120;
    // A zero tempo would divide by zero below.
    if (tempo == 0) tempo = 1;
    double p = getPosition();
    double q = std::floor(p / (60.0 / tempo) / 10.0);
    // Before the start, or beyond what the counters hold, the clock stands still.
    if (!(q >= 0.0)) q = 0.0;
    if (q > 2.0e9) q = 2.0e9;
    int32_t hundredths100 = static_cast<int32_t>(q);
    int32_t c = static_cast<int32_t>(std::floor(hundredths100 / 100.0));
    timesInBeats.hundredths = hundredths100 % 100;
    timesInBeats.beat = c % 4 + 1;
    timesInBeats.bar = static_cast<int32_t>(std::floor(c * 0.25) + 1.0);
}

bool Mixer::jumpTo(double ms) {
    // True when at least one child moved; every child is asked, even after one answers true.
    bool any = false;
    for (Playback* child : children)
        if (child && child->jumpTo(ms)) any = true;
    return any;
}

bool Mixer::jumpToNextFrame() {
    // Once the furthest child has reached the longest duration, no child is stepped.
    if (finished()) return false;
    bool any = false;
    for (Playback* child : children)
        if (child && child->jumpToNextFrame()) any = true;
    return any;
}

double Mixer::getDuration() {
    double longest = 0.0;
    for (Playback* child : children)
        if (child) longest = std::max(longest, child->getDuration());
    return longest;
}

double Mixer::getPosition() {
    double furthest = 0.0;
    for (Playback* child : children)
        if (child) furthest = std::max(furthest, child->getPosition());
    return furthest;
}

double Mixer::getDurationInCells() {
    double longest = 0.0;
    for (Playback* child : children)
        if (child) longest = std::max(longest, child->getDurationInCells());
    return longest;
}

void Mixer::acceptVisit(PlaybackVisitor* visitor) {
    if (visitor) visitor->visit(this);
}

bool Mixer::stop() {
    // True only when every child stopped; each is asked to stop regardless.
    bool all = true;
    for (Playback* child : children)
        if (child && !child->stop()) all = false;
    return all;
}
