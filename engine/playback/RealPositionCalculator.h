#pragma once

class BasicPlayback;

// Says which moment of a visual's own material is shown at the visual's
// current position, honouring its play mode, play times, the tempo and
// whether it fills its layer.
class RealPositionCalculator {
public:
    explicit RealPositionCalculator(BasicPlayback* playback) : playback(playback) {}
    virtual ~RealPositionCalculator() = default;

    virtual double calculateRealPosition() = 0;
    virtual void handleBpmChange(int previousBpm, int bpm) {}

    // The position p within a span of d milliseconds mapped onto the material's
    // r milliseconds, played the element's number of times in its play mode.
    double calculateRealPositionRespectingPlayMode(double d, double p, double r) const;

protected:
    double defaultBpmRatio() const;

    BasicPlayback* playback;
};
