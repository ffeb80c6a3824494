/*
 * Each of the three constructors ends in the full one: with no component id it passes -1, and with
 * no beat time the all-zero kNoBeatTime. The bitmap is held as a shared pointer, so the event
 * keeps its own share for as long as it lives.
 */
#include "playback/FrameReadyEvent.h"

namespace {
// No beat time given: every field zero, unlike a default TimesInBeats.
const TimesInBeats kNoBeatTime(0, 0, 0);
}  // namespace

// Component id -1 is given to the base Event when none is named.
FrameReadyEvent::FrameReadyEvent(Signal signal, const std::shared_ptr<CBitMap>& bitMap, int position, int duration,
                                 int step, int positionCell)
    : FrameReadyEvent(signal, bitMap, position, duration, step, positionCell, -1, kNoBeatTime) {}

FrameReadyEvent::FrameReadyEvent(Signal signal, const std::shared_ptr<CBitMap>& bitMap, int position, int duration,
                                 int step, int positionCell, int componentId)
    : FrameReadyEvent(signal, bitMap, position, duration, step, positionCell, componentId, kNoBeatTime) {}

// The signal and component id go to the Event base; the other values are stored as given.
FrameReadyEvent::FrameReadyEvent(Signal signal, const std::shared_ptr<CBitMap>& bitMap, int position, int duration,
                                 int step, int positionCell, int componentId, const TimesInBeats& timesInBeats)
    : Event(signal, componentId),
      bitMap(bitMap),
      position(position),
      duration(duration),
      step(step),
      positionCell(positionCell),
      timesInBeats(timesInBeats) {}
