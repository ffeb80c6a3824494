#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "controllers/PlaybackController.h"
#include "model/CueSettingsEvent.h"
#include "core/Lock.h"
#include "model/VisualDimension.h"

class VisualPositionElement;

// Plays the sequence being programmed: every frame goes to the LED network at
// the canvas size, to the output preview, and moves the play cursor of the
// sequence grid. Edits of the sequence reach the playing tree as commands.
class OutputPlaybackController : public PlaybackController {
public:
    enum StateId { INACTIVE_STATE = 0, ACTIVE_STATE = 1 };

    OutputPlaybackController(int width, int height);
    ~OutputPlaybackController() override;

    Signal* getSubscribedSignals() override;
    void handleFrame(std::shared_ptr<Frame> frame) override;
    void handleBlackFrame(int durationInCells) override;

    void sequenceSelected();
    void cueAdded(const std::vector<VisualPositionElement*>& elements);
    void cueRemoved(const std::vector<long long>& ids);
    void cuePositionChanged(const std::vector<long long>& ids);
    void cueSizeChanged(const std::vector<long long>& ids);
    void enableLayer(int64_t layerId, bool enabled);
    void setDimension(const VisualDimension& newDimension);
    // The transport buttons of the preview show the state the output is in.
    void reportPlayState(PlayStates state);
    // A new project starts stopped: nothing plays until the user asks.
    void projectReloaded();

private:
    // Posts the cursor events when the cursor enters another grid cell.
    void moveCursor(int cellNumber, int cell);

    int lastCursorCell = 0;
    VisualDimension dimension{1, 1, 1};
    // Guards the cursor and the grid geometry between the engine and the GUI.
    Lock cursorLock;
};
