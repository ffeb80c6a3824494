#pragma once

#include <cstdint>

enum PlayMode : int {
    PLAY_MODE_FORWARD = 0,
    PLAY_MODE_BACKWARD = 1,
    PLAY_MODE_PING_PONG = 2
};

// How a visual plays: the zone it is drawn into, its direction, how many times it
// plays within its cells, and whether it fills its whole layer.
class VisualSettings {
public:
    VisualSettings();
    virtual ~VisualSettings() = default;

    long long getZoneId() const { return zoneId; }
    void setZoneId(long long id) { zoneId = id; }
    PlayMode getPlayMode() const { return playMode; }
    // An unknown mode (from a file) plays forward.
    void setPlayMode(PlayMode mode);
    uint16_t getPlayTimes() const { return playTimes; }
    // The playback divides the visual's length by this: 0 is taken as 1.
    void setPlayTimes(uint16_t times);
    bool isLayerOccupied() const { return layerOccupied; }
    void setLayerOccupied(bool flag) { layerOccupied = flag; }

private:
    long long zoneId;
    PlayMode playMode;
    uint16_t playTimes;
    bool layerOccupied;
};
