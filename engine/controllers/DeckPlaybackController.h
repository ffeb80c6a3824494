#pragma once

#include <atomic>
#include <cstdint>

#include "EventsServices.h"
#include "controllers/PlaybackController.h"
#include "model/DeckID.h"

class Sequence;

// Plays the sequence of a deck's triggered cell. Its engine has no thread: it
// moves on the performance output's ticks, so both decks share one clock.
// Each frame goes to the performance mix and to the deck's preview; the
// controller's cell lights follow the deck.
class DeckPlaybackController : public PlaybackController {
public:
    enum StateId { INACTIVE_STATE = 0, ACTIVE_STATE = 1 };
    static constexpr int CellsPerBank = 36;

    DeckPlaybackController(DeckID deck, int width, int height);
    ~DeckPlaybackController() override;

    Signal* getSubscribedSignals() override;
    void handleFrame(std::shared_ptr<Frame> frame) override;
    // A clip played once to its end leaves the deck black: its buttons then
    // show a stopped deck, told once.
    void handleBlackFrame(int durationInCells) override;

    int getComponentId() const { return componentId; }
    DeckID getDeck() const { return deck; }
    void setDeckPreviewSize(int width, int height);
    void updateState();

    // Active-state operations.
    void cellTriggered(int bank, int cell);
    void cellReleased();
    // The cell-to-sequence grid changed.
    void cellMappingsChanged();
    // The deck's tree is gone (stopped): it holds no cell any more.
    void forgetHeldCell();
    void previewPlayCommand(int state);
    void bankChanged(int bank);
    void saveCellThumbnail(int bank, int cell);
    void forwardToEngine(const std::shared_ptr<Event>& event);

    // The preview's fit of a W x H frame, width a multiple of 4.
    static void fitPreview(int W, int H, int previewWidth, int previewHeight, int& width, int& height);

private:
    void feedback(short cell, CellState state, CellPlayState playState, CellContent content);
    bool occupied(int bank, int cell);

    DeckID deck;
    int previewWidth;
    int previewHeight;
    // The buttons show the end of a clip played once, while the deck is kept
    // in play: the next clip played lights play again.
    std::atomic<bool> endReported{false};
    int16_t currentCell = -1;
    // The bank the deck shows: its cells' lights come from it.
    int currentBank = 0;
    // Whether the deck holds its current cell (not after a release or a stop),
    // the bank it was triggered in and the sequence it was given for it.
    bool holdsCell = false;
    int heldBank = 0;
    const Sequence* heldSequence = nullptr;
};
