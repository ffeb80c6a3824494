#pragma once

#include <memory>
#include <vector>

#include <QGraphicsView>
#include <QMutex>
#include <QPoint>

#include "core/EventListener.h"

class QDropEvent;
class Sequence;
class SequanceHorizontalLine;
class SequanceVisualElement;
class SequenceCursor;
class SequenceGridEventListener;
class SequenceSceneGrid;
class VisualPositionElement;

// The editing surface of the programming page: the programming sequence as
// eight layer rows of cues on the background grid, a layer button at the head
// of each row and the play cursor across them. Key presses and visuals
// dropped from the browser become requests to the programming controller; its
// answers add, remove, select and lay out the cue items; every finished edit
// it reports is wrapped into an undo command. While a cue or the cursor is
// dragged towards an edge the view scrolls and pulls the pointer back.
class SequenceGrid : public QGraphicsView, public EventListener {
    Q_OBJECT
public:
    explicit SequenceGrid(QWidget* parent = nullptr);
    ~SequenceGrid() override;

    std::shared_ptr<SequenceGridEventListener> getEventListener() const { return listener; }
    void receiveEvent(std::shared_ptr<Event> event) override { handleEvent(event); }
    // On the posting thread; only the cursor's position comes from the engine's.
    virtual void handleEvent(std::shared_ptr<Event> event);

    SequenceSceneGrid* getScene() const { return scene; }
    SequenceCursor* getCursor() const { return cursor; }
    SequanceHorizontalLine* getHorizontalLine() const { return line; }
    // The first cue item of the element, null when there is none.
    SequanceVisualElement* findCueItem(long long id) const;
    std::vector<SequanceVisualElement*> cueItems() const;

Q_SIGNALS:
    void updateCursorPositionSignal(int x);

public Q_SLOTS:
    void selectionChanged();
    void updateCursorPosition(int x);
    bool isLeftScrollingAllowed(int offset, int px);
    bool isRightScrollingAllowed(int offset, int px);
    bool isTopScrollingAllowed(int offset, int py);
    bool isBottomScrollingAllowed(int offset, int py);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void loadSequence(Sequence* sequence);
    void updateSceneRect();
    void addCues(const std::vector<VisualPositionElement*>& elements);
    void removeCues(const std::vector<long long>& ids);
    void selectCues(const std::vector<long long>& ids);
    void clearCueSelection();
    void busyCellsChanged(int gridWidth, int sequenceLength);
    void cursorDragged(int step, int x);
    void scrollToGhost(int vertical, int horizontal);
    void updateMovingCues(bool free, int cellOffset, int layerOffset);
    void answerDrop(const Event& event, bool accepted);
    void pushCommand(std::shared_ptr<Event> event);
    void postDroppedVisual(const std::string& name, int type, QDragEnterEvent* event);
    QRectF visibleScene() const;
    // Puts the pointer back over what is dragged after a scroll.
    void warpPointer(const QPoint& global);

    SequenceSceneGrid* scene;
    SequenceCursor* cursor;
    SequanceHorizontalLine* line;
    std::shared_ptr<SequenceGridEventListener> listener;
    QPoint lastPointerPosition;
    int lastMoveOffset[2] = {0, 0};
    double pointerScenePos[2] = {0, 0};
    QRectF visibleSceneRect;
    QMutex mutex;
    std::vector<long long> selectedCueIds;
    // The drag being answered inside dragMoveEvent; answers for any other are ignored.
    QDropEvent* currentDrag = nullptr;
    // Taken out of the scene, freed once the event that removed them is over.
    std::vector<std::unique_ptr<SequanceVisualElement>> removedItems;
};
