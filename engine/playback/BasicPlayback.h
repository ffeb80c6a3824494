#pragma once

#include <cstdint>
#include <memory>

#include "model/MixingSettings.h"
#include "model/VisualSettings.h"
#include "playback/DestinationRectangleCalculator.h"
#include "playback/Playback.h"
#include "playback/RealPositionCalculator.h"

class VisualPositionElement;

// The base of every leaf built for one visual on a layer: its place on the
// layer's time line, its position inside itself and inside its material, its
// zone, and private copies of its settings that commands may change.
class BasicPlayback : public Playback {
public:
    BasicPlayback(VisualPositionElement* element, const std::shared_ptr<PlaybackAttributes>& attributes,
                  const std::shared_ptr<DestinationRectangleCalculator>& calculator);
    BasicPlayback(int64_t id, int startCell, int durationInCells, const CRect& zoneRectangle,
                  const std::shared_ptr<PlaybackAttributes>& attributes,
                  const std::shared_ptr<DestinationRectangleCalculator>& calculator);
    ~BasicPlayback() override = default;

    bool jumpTo(double ms) override;
    bool jumpToNextFrame() override;
    double getDuration() override { return duration; }
    double getBeggining() override { return beginning; }
    double getPosition() override { return position; }
    double getStartCell() override { return startCell; }
    double getDurationInCells() override { return durationInCells; }
    // The length of the material itself.
    virtual double getRealDuration() = 0;

    double getPreviousPosition() const { return previousPosition; }
    double getRealPosition() const { return realPosition; }
    void setStartCell(int cell);
    void setDurationInCells(int cells);
    void setRectangle(const CRect& rect) { zoneRectangle = rect; }
    void setRectangleSize(int width, int height);
    const CRect& getRectangle() const { return zoneRectangle; }
    const CRect& getDestinationRectangle() const { return destinationRectangle; }
    void setZoneID(int64_t id) { zoneId = id; }
    int64_t getZoneID() const { return zoneId; }
    VisualSettings& getVisualSettings() { return visualSettings; }
    MixingSettings& getMixingSettings() { return mixingSettings; }
    void setRealPositionCalculator(const std::shared_ptr<RealPositionCalculator>& calculator);
    const std::shared_ptr<RealPositionCalculator>& getRealPositionCalculator() const { return realPositionCalculator; }
    void calculateRealPosition();
    // Recomputes the place on the time line at the tree's tempo, keeping a
    // playing element at the same musical position after a change of tempo.
    void calculatePositionAndDuration();
    // True when the destination changed since the last call.
    bool calculateDestinationRectangle();
    std::shared_ptr<Frame> createFrame();

protected:
    int destinationWidth() const { return destinationRectangle.right - destinationRectangle.left; }
    int destinationHeight() const { return destinationRectangle.bottom - destinationRectangle.top; }

private:
    void initialise();

    double previousPosition = 0.0;
    double position = 0.0;
    double realPosition = 0.0;
    double duration = 0.0;
    double beginning = 0.0;
    int32_t durationInCells;
    int32_t startCell;
    int64_t zoneId = 0;
    // The tempo the positions were last computed at.
    unsigned int positionBpm = 0;
    CRect zoneRectangle{0, 0, 0, 0};
    CRect destinationRectangle{0, 0, 0, 0};
    VisualSettings visualSettings;
    MixingSettings mixingSettings;
    std::shared_ptr<DestinationRectangleCalculator> destinationRectangleCalculator;
    std::shared_ptr<RealPositionCalculator> realPositionCalculator;
};
