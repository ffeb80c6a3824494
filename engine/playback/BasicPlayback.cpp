/*
 * Keeps one visual's place on the layer's time line in milliseconds, derived from its start and
 * length in cells at the tree's tempo, and moves its position through it frame by frame or by
 * jumps. Both constructors end in initialise, which sets the tempo, the real-position calculator,
 * the timing and the destination rectangle, in that order. Setting cells recomputes the timing,
 * and a tempo change found then rescales the positions. The zone rectangle can change without the
 * destination following until calculateDestinationRectangle is called.
 */
#include "playback/BasicPlayback.h"

#include "core/ServiceManager.h"
#include "model/VisualPositionElement.h"
#include "playback/LimitedVisualRealPositionCalculator.h"
#include "services/ZoneService.h"

BasicPlayback::BasicPlayback(VisualPositionElement* element, const std::shared_ptr<PlaybackAttributes>& attributes,
                             const std::shared_ptr<DestinationRectangleCalculator>& calculator)
    : Playback(element->getId(), attributes),
      durationInCells(element->getDurationInCells()),
      startCell(element->getStartCell()),
      zoneId(element->getVisualSettings().getZoneId()),
      visualSettings(element->getVisualSettings()),
      mixingSettings(element->getMixingSettings()),
      destinationRectangleCalculator(calculator) {
    // Without a zone service the zone rectangle stays empty at {0, 0, 0, 0}.
    std::shared_ptr<ZoneService> zones = T_StaticSingleton<ServiceManager>::Instance().getZoneService();
    if (zones) zoneRectangle = zones->getZoneRectangle(zoneId);
    initialise();
}

BasicPlayback::BasicPlayback(int64_t id, int startCell, int durationInCells, const CRect& zoneRectangle,
                             const std::shared_ptr<PlaybackAttributes>& attributes,
                             const std::shared_ptr<DestinationRectangleCalculator>& calculator)
    : Playback(id, attributes),
      durationInCells(durationInCells),
      startCell(startCell),
      zoneRectangle(zoneRectangle),
      destinationRectangleCalculator(calculator) {
    initialise();
}

void BasicPlayback::initialise() {
    const auto& attributes = getPlaybackAttributes();
    // positionBpm is set first so the first timing pass finds no tempo change and rescales
    // nothing; a missing or zero tempo counts as 120 here.
    positionBpm = attributes && attributes->getBpm() > 0 ? attributes->getBpm() : 120;
    // The calculator is made before the timing pass, which may report a tempo change to it.
    realPositionCalculator = std::make_shared<LimitedVisualRealPositionCalculator>(this);
    calculatePositionAndDuration();
    calculateDestinationRectangle();
}

bool BasicPlayback::jumpTo(double ms) {
    // The position before the jump stays readable through getPreviousPosition, and the real
    // position is then recomputed by the calculator.
    previousPosition = position;
    position = ms;
    calculateRealPosition();
    return !finished();
}

bool BasicPlayback::jumpToNextFrame() {
    // A finished playback does not move and reports false.
    if (finished()) return false;
    previousPosition = position;
    position = position + frameDistance();
    calculateRealPosition();
    return !finished();
}

void BasicPlayback::setStartCell(int cell) {
    startCell = cell;
    calculatePositionAndDuration();
}

void BasicPlayback::setDurationInCells(int cells) {
    durationInCells = cells;
    calculatePositionAndDuration();
}

void BasicPlayback::setRectangleSize(int width, int height) {
    // The top-left corner stays; width and height give the new bottom and right, stored as 16-bit
    // coordinates. The destination rectangle is not recomputed here.
    zoneRectangle.bottom = static_cast<int16_t>(zoneRectangle.top + height);
    zoneRectangle.right = static_cast<int16_t>(zoneRectangle.left + width);
}

void BasicPlayback::setRealPositionCalculator(const std::shared_ptr<RealPositionCalculator>& calculator) {
    if (calculator) realPositionCalculator = calculator;
}

void BasicPlayback::calculateRealPosition() {
    if (realPositionCalculator) realPosition = realPositionCalculator->calculateRealPosition();
}

void BasicPlayback::calculatePositionAndDuration() {
    const auto& attributes = getPlaybackAttributes();
    unsigned int tempo = attributes ? attributes->getBpm() : 120;
    // Tempo 0 is taken as 1 so the division below is never by zero.
    if (tempo == 0) tempo = 1;
    double beatsPerSecond = tempo / 60.0;
    // A cell lasts 125 ms at 60 bpm: at 120 bpm (2 beats a second) start cell 8 begins at 8 * 125
    // / 2 = 500 ms.
    beginning = (static_cast<int64_t>(startCell) * 125) / beatsPerSecond;
    duration = (static_cast<int64_t>(durationInCells) * 125) / beatsPerSecond;
    timingChanged();
    // Positions are rescaled from the tempo they were computed at, not from the
    // tree's previous tempo: a later change of cells must not rescale them again.
    unsigned int previousTempo = positionBpm > 0 ? positionBpm : tempo;
    positionBpm = tempo;
    if (previousTempo == tempo) return;
    // A slower tempo stretches positions: from 120 to 60 bpm the ratio is 2, so a position of 1000
    // ms becomes 2000 ms, the same musical place.
    double ratio = static_cast<double>(previousTempo) / static_cast<double>(tempo);
    previousPosition *= ratio;
    position *= ratio;
    if (realPositionCalculator)
        realPositionCalculator->handleBpmChange(static_cast<int>(previousTempo), static_cast<int>(tempo));
}

bool BasicPlayback::calculateDestinationRectangle() {
    if (!destinationRectangleCalculator) return false;
    CRect rect = destinationRectangleCalculator->calculateDestinationRectangle(zoneRectangle);
    // An unchanged rectangle reports false so callers can skip redrawing work.
    if (rect.top == destinationRectangle.top && rect.left == destinationRectangle.left &&
        rect.bottom == destinationRectangle.bottom && rect.right == destinationRectangle.right)
        return false;
    destinationRectangle = rect;
    return true;
}

std::shared_ptr<Frame> BasicPlayback::createFrame() {
    auto frame = std::make_shared<Frame>();
    frame->setDestinationRectangle(destinationRectangle);
    frame->setCopyMode(mixingSettings.getCopyMode());
    frame->setMaskMode(mixingSettings.getMaskMode());
    frame->setMaskFilterType(mixingSettings.getMaskFilterType());
    frame->setMaskCenter(mixingSettings.getMaskCenter());
    frame->setMaskWidth(mixingSettings.getMaskWidth());
    frame->setMaskSlope(mixingSettings.getMaskSlope());
    frame->setTransparency(mixingSettings.getTransparency());
    // Duration and position are given in cells here, not milliseconds.
    frame->setDuration(static_cast<int32_t>(getDurationInCells()));
    frame->setPosition(getPositionCell());
    return frame;
}
