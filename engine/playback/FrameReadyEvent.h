#pragma once

#include <cstdint>
#include <memory>

#include "bitmap.h"
#include "core/Event.h"
#include "playback/TimesInBeats.h"

// One rendered frame for a preview or for a controller that mixes or forwards
// frames. The bitmap was made for this event; whoever keeps it keeps a share,
// and the host frees it with the last share.
class FrameReadyEvent : public Event {
public:
    FrameReadyEvent(Signal signal, const std::shared_ptr<CBitMap>& bitMap, int position, int duration, int step,
                    int positionCell);
    FrameReadyEvent(Signal signal, const std::shared_ptr<CBitMap>& bitMap, int position, int duration, int step,
                    int positionCell, int componentId);
    FrameReadyEvent(Signal signal, const std::shared_ptr<CBitMap>& bitMap, int position, int duration, int step,
                    int positionCell, int componentId, const TimesInBeats& timesInBeats);

    std::shared_ptr<CBitMap> getBitMap() const { return bitMap; }
    int getPosition() const { return position; }
    int getDuration() const { return duration; }
    int getStep() const { return step; }
    int getPositionCell() const { return positionCell; }
    const TimesInBeats& getTimesInBeats() const { return timesInBeats; }

private:
    std::shared_ptr<CBitMap> bitMap;
    int32_t position;
    int32_t duration;
    int32_t step;
    int32_t positionCell;
    TimesInBeats timesInBeats;
};
