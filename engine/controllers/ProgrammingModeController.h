#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/AbstractStateMachine.h"
#include "core/Event.h"
#include "core/State.h"
#include "model/CellGridFreeIndicator.h"
#include "model/Coordinate.h"
#include "model/SizeI.h"
#include "model/VisualDimension.h"

class CueSettingsEvent;
class LoadedEvent;
class Sequence;
class SizeVisualElementsEvent;
class TrellScriptServiceWrapper;
class VisualPositionElement;
class VisualSourceEvent;

// The engine side of programming mode: the selection of cues, a one-cue
// clipboard, the occupancy grid of the programming sequence and the drags on
// it. It changes the programming sequence, mostly through the sequence
// service, and announces every result. Edits that must be undoable come back
// as the events of the undo commands the grid makes from its requests.
class ProgrammingModeController : public AbstractStateMachine {
public:
    enum {
        INACTIVE_STATE = 0,
        ACTIVE_STATE = 1,
        ADDING_STATE = 2,
        MOVING_STATE = 3,
        RESIZING_STATE = 4,
        COPY_STATE = 5,
    };

    ProgrammingModeController();
    ~ProgrammingModeController() override;

    Signal* getSubscribedSignals() override;
    // The playback cell arrives on the output engine thread, which holds the
    // output controller's lock while this controller posts to that one: it is
    // stored without this controller's lock, so the two never wait on each other.
    void receiveEvent(std::shared_ptr<Event> event) override;

    void selectSequence(const std::string& name);
    // Appends the cues of the list to the selection.
    void selectElement(const std::vector<long long>& ids);
    void updateFullLayerVisuals();

    // One drag step of a move or copy.
    void cueMoveGhostElement(const GenericEvent<Coordinate>* event);
    void setNewCoordinatesToSelectedElement(const std::vector<Coordinate>& positions);
    // Whether the selected cues, dragged from their start positions to where
    // they are now, leave a sequence its file holds; says so to the user when not.
    bool dragFits();
    void updateExitCellMatrix();
    void sceneToCellLayer(Coordinate position, Coordinate& out);

    std::vector<long long> getSelectedCueIds();
    bool hasClipboardCue();
    int getPlaybackCell() const { return playbackCell.load(); }

    class InactiveState : public State<ProgrammingModeController> {
    public:
        explicit InactiveState(ProgrammingModeController* owner) : State<ProgrammingModeController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;
    };

    class ActiveState : public State<ProgrammingModeController> {
    public:
        explicit ActiveState(ProgrammingModeController* owner) : State<ProgrammingModeController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;

        void toggleEnabledLayer(const GenericEvent<int>* event);
        void addVisualAfterSelected(VisualSourceEvent* event);
        void cueResize(const SizeVisualElementsEvent* event);
        void setCueVisualSettings(CueSettingsEvent* event);
        // Resizes a cue as part of a change admitted whole already.
        void resizeAdmitted(long long id, const SizeI& place);
        void setCueMixingSettings(CueSettingsEvent* event);
        void setCueEffectSettings(CueSettingsEvent* event);
        void setCueLayerOccupied(long long id, bool occupied);
        StateResult startElementMove(const GenericIdEvent<Coordinate>* event);
        StateResult startCopyElementMove(const GenericIdEvent<Coordinate>* event);
        StateResult dropNewVisual(VisualSourceEvent* event);

    private:
        void createSequence(const std::string& name);
        void renameSequence(const std::string& name);
        void duplicateSequence();
        void addVisualAtPlaybackCell(VisualSourceEvent* event);
        void copyCue();
        void insertCues(const std::vector<VisualPositionElement*>& cues);
        // The insertion once the sequence's room admitted it.
        void placeCues(const std::vector<VisualPositionElement*>& cues);
        void replaceCue(long long outId, VisualPositionElement* in);
        // The cues out of the sequence and its grid, the selection cleared.
        void removeCues(const std::vector<long long>& ids);
        void clearSelection();
        StateResult startResize();
        std::vector<long long> settingsTargets(const CueSettingsEvent& event);
    };

    class AddingState : public State<ProgrammingModeController> {
    public:
        explicit AddingState(ProgrammingModeController* owner) : State<ProgrammingModeController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;
        void dropDone();
        void draggingVisual(const LoadedEvent* event);
        bool elementPositionForCoordinates(const Coordinate& position, Coordinate& out);
    };

    class MovingState : public State<ProgrammingModeController> {
    public:
        explicit MovingState(ProgrammingModeController* owner) : State<ProgrammingModeController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;
        void moveElementEnded();
    };

    class ResizingState : public State<ProgrammingModeController> {
    public:
        explicit ResizingState(ProgrammingModeController* owner) : State<ProgrammingModeController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;
    };

    class CopyState : public State<ProgrammingModeController> {
    public:
        explicit CopyState(ProgrammingModeController* owner) : State<ProgrammingModeController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;
        void moveCopyElementEnded();
    };

private:
    // The programming sequence, null when there is none.
    static Sequence* programmingSequence();
    // The (start cell, layer index) of every selected cue that exists.
    void refillStartPositions();
    // What the moving and copy states share: the drag steps, the marks on
    // leaving, and the release, which runs released and ends the drag.
    StateResult followCueDrag(const std::shared_ptr<Event>& event, const std::function<void()>& released);

    std::shared_ptr<TrellScriptServiceWrapper> trellScriptService;
    long long grabbedCueId;
    std::vector<long long> selectedCueIds;
    std::unique_ptr<VisualPositionElement> clipboardCue;
    std::vector<Coordinate> ghostPositions;
    std::vector<Coordinate> startPositions;
    int grabOffset;
    Coordinate dragPosition;
    CellGridFreeIndicator cellGrid;
    std::unique_ptr<VisualPositionElement> droppedCue;
    VisualPositionElement* dropTargetCue;
    std::atomic<int> playbackCell;
    std::vector<SizeI> resizeStartSizes;
    // Whether each was a full-layer cue then.
    std::vector<bool> resizeStartFull;
    // Set while the resize that makes a cue full-layer is posted: the
    // settings edit that asks for it was admitted with it as one change.
    bool resizeAdmitted = false;
    VisualDimension gridDimension;
};
