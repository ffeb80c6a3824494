/*
 * Keeps the programming page's cue grid in step with the engine. Bus events arrive in handleEvent,
 * which loads a sequence, adds, removes, selects, recolours and re-lays cue items, or wraps a
 * reported edit into an undo command in pushCommand. Key presses, drags and selection changes go
 * back out as posted events. selectedCueIds remembers what was last reported, so that a cleared
 * selection is reported once. lastMoveOffset and lastPointerPosition carry drag-scroll state
 * between calls. currentDrag is set only while dragMoveEvent's post runs, so answerDrop can match
 * the controller's answer to that one event.
 */
#include "sequence/SequenceGrid.h"

#include <algorithm>
#include <cstdlib>

#include <QCursor>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMutexLocker>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

#include "common/AddVisualCommand.h"
#include "common/CommandEvent.h"
#include "common/DeleteVisualCommand.h"
#include "common/EnginePost.h"
#include "common/MoveVisualCommand.h"
#include "common/ReplaceVisualCommand.h"
#include "common/ResizeVisualCommand.h"
#include "controllers/ControllerEvents.h"
#include "core/PendingClose.h"
#include "core/ServiceManager.h"
#include "model/Application.h"
#include "model/InternalVideoFile.h"
#include "model/Layer.h"
#include "model/PatternFile.h"
#include "model/ResizeVisualElementsEvent.h"
#include "model/Sequence.h"
#include "model/SystemVideoFile.h"
#include "model/VisualPositionElementReplacementEvent.h"
#include "model/VisualSourceEvent.h"
#include "sequence/LayerEnabledButton.h"
#include "sequence/SequanceHorizontalLine.h"
#include "sequence/SequanceVisualElement.h"
#include "sequence/SequenceCursor.h"
#include "sequence/SequenceGridEventListener.h"
#include "sequence/SequenceGridSize.h"
#include "sequence/SequenceSceneGrid.h"
#include "visuallistwidget/VisualSources.h"

namespace {

// Row count the cursor starts with; loadSequence replaces it with the sequence's layer count.
const int kRows = 8;
// Room around the items so that the last column and row are not cut off.
const int kSceneMargin = 8;
// dragEnterEvent reads these three keys in this order, and the first one that is not empty decides
// the kind of visual.
const char* const kInternalKey = "progamming/internal";
const char* const kPatternKey = "progamming/pattern";
const char* const kFileKey = "progamming/file";

// pushCommand hands these to MoveVisualCommand as (second, third, first), with the id list last.
typedef GenericTripletEvent<std::vector<long long>, std::vector<Coordinate>, std::vector<Coordinate>> MoveCommandEvent;

// Shared cell width, cell height and cell divider that every pixel conversion here uses.
SequenceGridSize& grid() { return T_StaticSingleton<SequenceGridSize>::Instance(); }

using ControllerEvents::as;

// True only when the service manager has an application that holds a programming cue; otherwise
// SelectedCuesChanged is ignored.
bool hasProgrammingSequence() {
    std::shared_ptr<Application> application = T_StaticSingleton<ServiceManager>::Instance().getApplication();
    return application && application->getProgrammingCue();
}

// One drag payload as the 8-bit text the engine takes.
std::string payload(const QMimeData* mime, const char* key) {
    // A key missing from the payload gives an empty QByteArray and so an empty string, which the
    // callers treat as absent.
    return QString::fromUtf8(mime->data(key)).toStdString();
}

}  // namespace

// The cursor is put in the scene here, but the line is only built and waits outside it until
// loadSequence adds it.
SequenceGrid::SequenceGrid(QWidget* parent)
    : QGraphicsView(parent),
      scene(new SequenceSceneGrid(this)),
      cursor(new SequenceCursor(kRows)),
      line(nullptr),
      listener(std::make_shared<SequenceGridEventListener>(this)) {
    setAcceptDrops(true);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setRenderHint(QPainter::Antialiasing, false);
    setRenderHint(QPainter::SmoothPixmapTransform, false);
    setRenderHint(QPainter::TextAntialiasing, false);
    setScene(scene);
    scene->addItem(cursor);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    line = new SequanceHorizontalLine(0, 0);
    // updateCursorPositionSignal is emitted from the engine's thread, so this auto connection
    // queues updateCursorPosition onto the view's GUI thread.
    connect(scene, &QGraphicsScene::selectionChanged, this, &SequenceGrid::selectionChanged);
    connect(this, &SequenceGrid::updateCursorPositionSignal, this, &SequenceGrid::updateCursorPosition);
}

SequenceGrid::~SequenceGrid() {
    // The scene frees what it holds; the line is the grid's while it is out of it.
    if (!line->scene()) delete line;
    if (!cursor->scene()) delete cursor;
    // The scene is a child of this view and is destroyed later; cutting its signals first keeps
    // selectionChanged from running on a grid that is being torn down.
    disconnect(scene, nullptr, this, nullptr);
}

// Linear scan over every scene item in Qt's default descending stacking order; loops that call it
// for each id cost ids times items.
SequanceVisualElement* SequenceGrid::findCueItem(long long id) const {
    for (QGraphicsItem* item : scene->items()) {
        auto* cue = dynamic_cast<SequanceVisualElement*>(item);
        if (cue && cue->getVisualPositionElement() && cue->getVisualPositionElement()->getId() == id) return cue;
    }
    return nullptr;
}

std::vector<SequanceVisualElement*> SequenceGrid::cueItems() const {
    std::vector<SequanceVisualElement*> list;
    for (QGraphicsItem* item : scene->items())
        if (auto* cue = dynamic_cast<SequanceVisualElement*>(item)) list.push_back(cue);
    return list;
}

// Runs on the GUI thread, reached only through the queued signal or direct calls.
void SequenceGrid::updateCursorPosition(int x) {
    cursor->setPosition(x);
    cursor->updateGeometry();
}

// ---------------------------------------------------------------- events

void SequenceGrid::handleEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    switch (event->getSignal()) {
    case PlaybackCursorMoved:
        // From the output engine's thread: only the signal, queued to the GUI thread.
        if (auto x = as<GenericEvent<int>>(event)) Q_EMIT updateCursorPositionSignal(x->getData());
        break;
    // A null sequence is ignored and leaves the current scene as it is.
    case SequenceSelected:
        if (auto selected = as<GenericPEvent<Sequence>>(event))
            if (selected->getData()) loadSequence(selected->getData());
        break;
    case CuesRemoved:
        if (auto ids = as<GenericListEvent<long long>>(event)) removeCues(ids->getList());
        break;
    case AcceptVisualDrop:
        answerDrop(*event, true);
        break;
    case RefuseVisualDrop:
        answerDrop(*event, false);
        break;
    // The cue list can come in either of two event shapes; both end in the same addCues.
    case CuesAdded:
        if (auto list = as<GenericListPEvent<VisualPositionElement>>(event))
            addCues(list->getList());
        else if (auto elements = as<GenericEvent<std::vector<VisualPositionElement*>>>(event))
            addCues(elements->getData());
        break;
    case BusyCellsChanged:
        if (auto cells = as<GenericPairEvent<int, int>>(event)) busyCellsChanged(cells->getFirst(), cells->getSecond());
        break;
    case CursorDragged:
        if (auto drag = as<GenericPairEvent<int, int>>(event)) cursorDragged(drag->getFirst(), drag->getSecond());
        break;
    case CueGhostShown:
    case CueGhostHidden:
        if (auto offset = as<GenericPairEvent<int, int>>(event))
            updateMovingCues(event->getSignal() == CueGhostShown, offset->getFirst(), offset->getSecond());
        break;
    case ScrollGridToGhost:
        if (auto codes = as<GenericPairEvent<int, int>>(event)) scrollToGhost(codes->getFirst(), codes->getSecond());
        break;
    case CuesMovedInSequence:
        if (auto ids = as<GenericListEvent<long long>>(event)) {
            // Resetting to zero lets the next ghost update pass the unchanged-offset check in
            // updateMovingCues.
            lastMoveOffset[0] = lastMoveOffset[1] = 0;
            for (long long id : ids->getList())
                if (SequanceVisualElement* item = findCueItem(id)) {
                    item->resetAppearance();
                    item->update();
                }
        }
        break;
    case CuesSizeChanged:
    case CuesResized:
        if (auto ids = as<GenericListEvent<long long>>(event))
            for (long long id : ids->getList())
                if (SequanceVisualElement* item = findCueItem(id)) {
                    item->updateGeometry();
                    item->update();
                }
        break;
    case CuesMoved:
        if (auto ids = as<GenericListEvent<long long>>(event))
            for (long long id : ids->getList())
                if (SequanceVisualElement* item = findCueItem(id)) item->resetAppearance();
        break;
    case SelectedCuesChanged:
        if (auto ids = as<GenericListEvent<long long>>(event))
            if (hasProgrammingSequence()) selectCues(ids->getList());
        break;
    case ClearCueSelection:
        clearCueSelection();
        break;
    case CueColorChanged:
        if (auto colour = as<GenericIdEvent<int>>(event))
            if (SequanceVisualElement* item = findCueItem(colour->getId())) {
                item->setColor(static_cast<unsigned int>(colour->getData()));
                item->update();
            }
        break;
    // Each finished edit from the controller becomes one undo command.
    case CreateMoveCueCommand:
    case CreateAddVisualCommand:
    case CreateReplaceVisualCommand:
    case CreateResizeCueCommand:
        pushCommand(event);
        break;
    default:
        break;
    }
}

void SequenceGrid::pushCommand(std::shared_ptr<Event> event) {
    QUndoCommand* command = nullptr;
    switch (event->getSignal()) {
    case CreateMoveCueCommand:
        if (auto move = as<MoveCommandEvent>(event))
            command = new MoveVisualCommand(move->getSecond(), move->getThird(), move->getFirst());
        break;
    case CreateAddVisualCommand:
        if (auto added = as<GenericPEvent<VisualPositionElement>>(event)) {
            // The element is the grid's now: the command keeps a copy of its own.
            std::unique_ptr<VisualPositionElement> element(added->getData());
            if (auto* pattern = dynamic_cast<PatternFile*>(element.get()))
                command = new AddVisualCommand(*pattern);
            else if (auto* internal = dynamic_cast<InternalVideoFile*>(element.get()))
                command = new AddVisualCommand(*internal);
            else if (auto* system = dynamic_cast<SystemVideoFile*>(element.get()))
                command = new AddVisualCommand(*system);
        }
        break;
    case CreateReplaceVisualCommand:
        if (auto replaced = as<VisualPositionElementReplacementEvent>(event))
            command = new ReplaceVisualCommand(replaced->getOldElement(), replaced->getNewElement());
        break;
    case CreateResizeCueCommand:
        if (auto resized = as<ResizeVisualElementsEvent>(event))
            command = new ResizeVisualCommand(resized->getElementIds(), resized->getOldSizes(), resized->getNewSizes());
        break;
    default:
        break;
    }
    if (command) postCommand(command);
    // Added cues can widen the items' bounds, so the scene rect is refreshed for every add
    // request, with or without a command.
    if (event->getSignal() == CreateAddVisualCommand) updateSceneRect();
}

// ---------------------------------------------------------------- the scene

void SequenceGrid::loadSequence(Sequence* sequence) {
    // scene->clear() deletes every item it holds, so the cursor and line are taken out first and
    // re-added below.
    if (line->scene()) scene->removeItem(line);
    if (cursor->scene()) scene->removeItem(cursor);
    // Frees items that removeCues took out of the scene and whose deferred clear has not run yet.
    removedItems.clear();
    scene->clear();
    selectedCueIds.clear();
    lastMoveOffset[0] = lastMoveOffset[1] = 0;

    cursor->setRowCount(sequence->getLayerCount());
    // The cursor starts one cell width from the left edge, at the first grid column.
    cursor->setPosition(grid().getCellWidth());
    cursor->updateGeometry();
    scene->addItem(cursor);
    line->setLength(sequence->getDurationInCells());
    scene->addItem(line);

    const int layers = sequence->getLayerCount();
    for (int i = 0; i < layers; ++i) {
        Layer* layer = sequence->getLayer(i);
        if (!layer) continue;
        // The first argument counts down: with 8 layers, index 0 gets 8 and index 7 gets 1.
        scene->addItem(new LayerEnabledButton(layers - i, i, layer->isEnabled()));
        for (int k = 0; k < layer->getElementsCount(); ++k) {
            // A switch to a large sequence stops for a closing signal.
            if (PendingClose::stopped()) break;
            if (VisualPositionElement* element = layer->getVisualElement(k))
                scene->addItem(new SequanceVisualElement(element));
        }
    }
    updateSceneRect();
    // The bottom rows are the ones in view.
    verticalScrollBar()->setSliderPosition(verticalScrollBar()->maximum());
}

// Margin is added only to the right and bottom: items spanning 0 to 800 px wide give a scene 808
// px wide.
void SequenceGrid::updateSceneRect() {
    QRectF bounds = scene->itemsBoundingRect();
    bounds.setWidth(bounds.width() + kSceneMargin);
    bounds.setHeight(bounds.height() + kSceneMargin);
    scene->setSceneRect(bounds);
    viewport()->update();
}

void SequenceGrid::addCues(const std::vector<VisualPositionElement*>& elements) {
    // Signals stay blocked while items are added, so selectionChanged runs once at the end with
    // all new cues, which replace the old selection.
    const bool blocked = scene->blockSignals(true);
    scene->clearSelection();
    for (VisualPositionElement* element : elements) {
        if (!element) continue;
        auto* item = new SequanceVisualElement(element);
        scene->addItem(item);
        item->setSelected(true);
    }
    scene->blockSignals(blocked);
    selectionChanged();
}

void SequenceGrid::removeCues(const std::vector<long long>& ids) {
    // Not blocked: if cues were selected, selectionChanged fires here and may post
    // CueSelectionCleared.
    scene->clearSelection();
    for (long long id : ids) {
        SequanceVisualElement* item = findCueItem(id);
        if (!item) continue;
        item->setSelected(false);
        scene->removeItem(item);
        // removeItem hands ownership back to the caller, so the unique_ptr now owns the item.
        removedItems.emplace_back(item);
    }
    // An item may be removed while one of its own handlers runs further up the stack.
    if (!removedItems.empty()) QTimer::singleShot(0, this, [this] { removedItems.clear(); });
    updateSceneRect();
}

void SequenceGrid::selectCues(const std::vector<long long>& ids) {
    // Blocked so that a selection the controller asked for is not echoed back as
    // CueSelectionChanged.
    const bool blocked = scene->blockSignals(true);
    scene->clearSelection();
    // Focus lets the Ctrl+C, Ctrl+V and Delete keys that follow reach keyPressEvent.
    setFocus(Qt::OtherFocusReason);
    selectedCueIds.clear();
    for (long long id : ids)
        if (SequanceVisualElement* item = findCueItem(id)) {
            item->setSelected(true);
            // Kept, so that clearing this selection by hand is reported.
            selectedCueIds.push_back(id);
        }
    scene->blockSignals(blocked);
}

void SequenceGrid::clearCueSelection() {
    // CueSelectionCleared is posted on every call, even when nothing was selected.
    const bool blocked = scene->blockSignals(true);
    scene->clearSelection();
    scene->blockSignals(blocked);
    selectedCueIds.clear();
    EnginePost::post(CueSelectionCleared);
}

void SequenceGrid::selectionChanged() {
    const QList<QGraphicsItem*> selected = scene->selectedItems();
    // An empty selection is reported only if cues were reported before, so repeated clears post
    // once.
    if (selected.isEmpty()) {
        if (!selectedCueIds.empty()) {
            EnginePost::post(CueSelectionCleared);
            selectedCueIds.clear();
        }
        return;
    }
    selectedCueIds.clear();
    // A lone non-cue item, such as a layer button, clears the ids without posting anything.
    if (selected.size() == 1 && !dynamic_cast<SequanceVisualElement*>(selected.first())) return;
    for (QGraphicsItem* item : selected)
        if (auto* cue = dynamic_cast<SequanceVisualElement*>(item))
            if (cue->getVisualPositionElement()) selectedCueIds.push_back(cue->getVisualPositionElement()->getId());
    // Several non-cue items with no cue still post CueSelectionChanged, with an empty list.
    EnginePost::post(new GenericListEvent<long long>(CueSelectionChanged, selectedCueIds));
}

void SequenceGrid::busyCellsChanged(int gridWidth, int sequenceLength) {
    // The line is taken out while its length changes and put back only if it was already in the
    // scene, so this never adds it before loadSequence does.
    const bool shown = line->scene() != nullptr;
    if (shown) scene->removeItem(line);
    line->setLength(gridWidth);
    if (shown) scene->addItem(line);
    scene->setGridWidth(gridWidth);
    scene->setSequenceEnd(sequenceLength);
    updateSceneRect();
}

// ---------------------------------------------------------------- keys

void SequenceGrid::keyPressEvent(QKeyEvent* event) {
    QMutexLocker guard(&mutex);
    // Exactly Ctrl is required: Ctrl+Shift+C posts nothing. C and V are consumed either way and
    // never reach the base view.
    const bool control = event->modifiers() == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_C:
        if (control) EnginePost::post(CopyCue);
        return;
    case Qt::Key_V:
        if (control) EnginePost::post(PasteCue);
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
        // All selected cues go into one DeleteVisualCommand, so a multi-cue delete is undone in
        // one step.
        std::vector<VisualPositionElement*> cues;
        for (QGraphicsItem* item : scene->selectedItems())
            if (auto* cue = dynamic_cast<SequanceVisualElement*>(item))
                if (cue->getVisualPositionElement()) cues.push_back(cue->getVisualPositionElement());
        if (!cues.empty()) postCommand(new DeleteVisualCommand(cues));
        return;
    }
    default:
        QGraphicsView::keyPressEvent(event);
    }
}

// ---------------------------------------------------------------- drops

void SequenceGrid::postDroppedVisual(const std::string& name, int type, QDragEnterEvent* event) {
    // Accepting the enter lets the move and drop events for this drag arrive.
    event->acceptProposedAction();
    EnginePost::post(new VisualSourceEvent(DropNewVisual, name, static_cast<VisualPositionElementType>(type),
                                           grid().getCellNumberDivider()));
}

void SequenceGrid::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* mime = event->mimeData();
    // The private keys are trusted only from this program's own lists.
    if (VisualSources::isOwnDrag(mime)) {
        // Only the first non-empty key is read: an internal name hides pattern and file, and a
        // pattern hides file.
        const std::string internal = payload(mime, kInternalKey);
        const std::string pattern = internal.empty() ? payload(mime, kPatternKey) : std::string();
        const std::string file = internal.empty() && pattern.empty() ? payload(mime, kFileKey) : std::string();
        if (!internal.empty()) {
            // A name is posted only if it lies in its folder, and a file only if its path is
            // absolute and readable; anything else posts nothing.
            if (VisualSources::isNameInFolder(internal, VisualSources::videosFolder()))
                postDroppedVisual(internal, VISUAL_TYPE_INTERNAL_VIDEO, event);
        } else if (!pattern.empty()) {
            if (VisualSources::isNameInFolder(pattern, VisualSources::patternsFolder()))
                postDroppedVisual(pattern, VISUAL_TYPE_PATTERN, event);
        } else if (!file.empty()) {
            const QString path = QString::fromStdString(file);
            if (QFileInfo(path).isAbsolute() && VisualSources::isReadableFile(path))
                postDroppedVisual(file, VISUAL_TYPE_SYSTEM_VIDEO, event);
        }
    }
    // Checked apart from the private keys: only the first URL counts, and only a readable local
    // file, posted by its absolute path.
    if (mime && mime->hasUrls() && !mime->urls().isEmpty()) {
        const QUrl url = mime->urls().first();
        if (url.isLocalFile() && VisualSources::isReadableFile(url.toLocalFile()))
            postDroppedVisual(QFileInfo(url.toLocalFile()).absoluteFilePath().toStdString(), VISUAL_TYPE_SYSTEM_VIDEO,
                              event);
    }
    QGraphicsView::dragEnterEvent(event);
}

void SequenceGrid::dragMoveEvent(QDragMoveEvent* event) {
    // Drags that start in this view are left alone: nothing is posted and nothing is accepted or
    // ignored.
    if (event->source() == this) return;
    const QPointF point = mapToScene(event->position().toPoint());
    EnginePost::post(
        new GenericEvent<Coordinate>(VisualDragMoved, Coordinate(static_cast<int>(point.x()), static_cast<int>(point.y()))));
    // Refused unless the controller answers otherwise, within the post below.
    event->ignore();
    // answerDrop acts only while this pointer is set, so answers that come after the post returns
    // find it null and do nothing.
    currentDrag = event;
    EnginePost::post(new LoadedEvent(VisualDragEntered, event));
    currentDrag = nullptr;
}

void SequenceGrid::answerDrop(const Event& event, bool accepted) {
    const auto* answer = dynamic_cast<const LoadedEvent*>(&event);
    // The answer must carry the very event being handled; any other drag's answer is dropped.
    if (!answer || !currentDrag || answer->getData() != currentDrag) return;
    currentDrag->setAccepted(accepted);
    // The drop action is set to move whether the drag is accepted or refused.
    currentDrag->setDropAction(Qt::MoveAction);
}

void SequenceGrid::dragLeaveEvent(QDragLeaveEvent* event) {
    EnginePost::post(VisualDragLeft);
    QGraphicsView::dragLeaveEvent(event);
}

void SequenceGrid::dropEvent(QDropEvent* event) {
    EnginePost::post(VisualDropped);
    QGraphicsView::dropEvent(event);
}

// ---------------------------------------------------------------- scrolling

QRectF SequenceGrid::visibleScene() const { return mapToScene(viewport()->geometry()).boundingRect(); }

// Moves the system pointer to the given global screen position.
void SequenceGrid::warpPointer(const QPoint& global) { QCursor::setPos(global); }

// Vertical 1 scrolls to the top and 2 to the bottom; horizontal 3 scrolls to the left edge. Other
// codes, and bars already at that end, change nothing.
void SequenceGrid::scrollToGhost(int vertical, int horizontal) {
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    if (vertical == 1 && v->value() > 0) v->setValue(0);
    if (vertical == 2 && v->value() < v->maximum()) v->setValue(v->maximum());
    if (horizontal == 3 && h->value() > 0) h->setValue(0);
}

void SequenceGrid::cursorDragged(int step, int x) {
    const int w = grid().getCellWidth();
    // One cell width, signed by direction: a step of -1 with w = 20 gives s = -20.
    const int s = step >= 0 ? w : -w;
    const QRectF view = visibleScene();
    // Scrolls when the next cell left of x is past the view's left edge, or two cells to the right
    // are past its right edge.
    if (view.left() - 1 > x + s || x + 2 * s > view.left() + view.width()) {
        QScrollBar* bar = horizontalScrollBar();
        const int value = bar->value();
        const int maximum = bar->maximum();
        const double width = scene->sceneRect().width();
        // One cell of scene pixels turned into scrollbar units: s = 20, maximum = 1000 and a scene
        // width of 2000 give delta = 10. A zero-width scene gives no scroll.
        int delta = width > 0 ? static_cast<int>(static_cast<double>(s) * maximum / width) : 0;
        // While x is left of the scene origin, the view never scrolls right.
        if (x < 0 && delta > 0) delta = 0;
        const int wanted = value + delta;
        bool pull = true;
        // At the right end there is no room left, so the pointer is not pulled back.
        if (wanted >= maximum) {
            bar->setValue(maximum);
            pull = false;
        } else if (wanted <= 0) {
            // Already at the left end: return before the pointer position is recorded.
            if (value == 0) return;
            bar->setValue(0);
        } else {
            bar->setValue(wanted);
        }
        // An x of 0 means no position is recorded: it starts that way and resizeEvent resets it.
        // The pull is always one cell width to the left of the recorded point.
        if (pull && lastPointerPosition.x() != 0)
            warpPointer(QPoint(lastPointerPosition.x() - w, lastPointerPosition.y()));
    }
    lastPointerPosition = QCursor::pos();
}

void SequenceGrid::updateMovingCues(bool free, int cellOffset, int layerOffset) {
    // Same offsets as the last call: nothing to redraw or scroll.
    if (cellOffset == lastMoveOffset[0] && layerOffset == lastMoveOffset[1]) return;
    const int oldCells = lastMoveOffset[0];
    const int oldLayers = lastMoveOffset[1];
    lastMoveOffset[0] = cellOffset;
    lastMoveOffset[1] = layerOffset;

    // Seeds that the first selected cue replaces; with no selected cue they stay as they are.
    int smallestStart = 99999, largestEnd = 0, smallestLayer = 10, largestLayer = 0;
    for (QGraphicsItem* item : scene->selectedItems()) {
        auto* cue = dynamic_cast<SequanceVisualElement*>(item);
        if (!cue || !cue->getVisualPositionElement()) continue;
        if (free)
            cue->showMoveAllowed();
        else
            cue->showMoveBlocked();
        cue->update();
        const VisualPositionElement* element = cue->getVisualPositionElement();
        smallestStart = std::min(smallestStart, element->getStartCell());
        largestEnd = std::max(largestEnd, element->getStartCell() + element->getDurationInCells());
        smallestLayer = std::min(smallestLayer, element->getLayerIndex());
        largestLayer = std::max(largestLayer, element->getLayerIndex());
    }
    const int w = grid().getCellWidth();
    const int h = grid().getCellHeight();
    const int d = grid().getCellNumberDivider();
    // Cells to pixels: w = 40, d = 4 and a start of 10 give 100 px.
    const int leftPx = w * smallestStart / d;
    const int rightPx = largestEnd * w / d;

    const QRectF view = visibleScene();
    // Viewport at global (100,200) with scene (300,0) in its top-left corner: a pointer at global
    // (150,260) becomes scene (350,60).
    const QPointF origin = QPointF(viewport()->mapToGlobal(QPoint(0, 0))) - view.topLeft();
    const QPointF pointer = QPointF(QCursor::pos()) - origin;
    pointerScenePos[0] = pointer.x();
    pointerScenePos[1] = pointer.y();
    // The four scrolling checks read the pointer and this rectangle from these fields, not from
    // their arguments.
    visibleSceneRect = view;

    const int dx = cellOffset - oldCells;
    const int dy = layerOffset - oldLayers;
    // Left is kept apart because it alone picks the horizontal direction below.
    const bool left = isLeftScrollingAllowed(dx, leftPx);
    const bool scroll = left || isRightScrollingAllowed(dx, rightPx) || isTopScrollingAllowed(dy, h * smallestLayer) ||
                        isBottomScrollingAllowed(dy, h * (largestLayer + 1));
    if (scroll) {
        const int horizontal = horizontalScrollBar()->value();
        const int vertical = verticalScrollBar()->value();
        const int verticalMaximum = verticalScrollBar()->maximum();
        // Half a cell per update. When dx is nonzero but left did not allow it, the view moves
        // right.
        if (dx != 0) horizontalScrollBar()->setValue(left ? horizontal - w / 2 : horizontal + w / 2);
        // max 400, dy 1 and d 4 scroll by (400 / 2) * 1 / 4 = 50.
        if (dy != 0) verticalScrollBar()->setValue(vertical + (verticalMaximum / 2) * dy / d);
        // The pointer goes back to where it was before the scroll, so the ghost stays under it.
        if (lastPointerPosition.x() != 0) warpPointer(lastPointerPosition);
    }
    lastPointerPosition = QCursor::pos();
}

// Requires the pointer in the left third of the view and no more than one cell past its left edge,
// a leftward move, and cues that start left of the visible edge.
bool SequenceGrid::isLeftScrollingAllowed(int offset, int px) {
    const double x = pointerScenePos[0];
    const QRectF& v = visibleSceneRect;
    return x < v.left() + v.width() / 3 && x > v.left() - grid().getCellWidth() && offset < 0 && v.left() > px + 1;
}

// Requires the pointer in the right third and at most two cells past the right edge, a rightward
// move, and cues that end within two cells of the right edge or beyond it.
bool SequenceGrid::isRightScrollingAllowed(int offset, int px) {
    const double x = pointerScenePos[0];
    const QRectF& v = visibleSceneRect;
    const int w = grid().getCellWidth();
    return x > v.left() + 2 * v.width() / 3 && x < v.left() + v.width() + 2 * w && offset > 0 &&
           px + 1 > v.left() + v.width() - 2 * w;
}

// Requires the pointer in the top third and at most one cell above it, an upward move, and cue
// rows that begin above the visible top.
bool SequenceGrid::isTopScrollingAllowed(int offset, int py) {
    const double y = pointerScenePos[1];
    const QRectF& v = visibleSceneRect;
    return y < v.top() + v.height() / 3 && y > v.top() - grid().getCellHeight() && offset < 0 && v.top() > py;
}

// Requires the pointer in the bottom third and at most one cell below it, a downward move, and cue
// rows that reach past the visible bottom.
bool SequenceGrid::isBottomScrollingAllowed(int offset, int py) {
    const double y = pointerScenePos[1];
    const QRectF& v = visibleSceneRect;
    return y > v.top() + 2 * v.height() / 3 && y < v.top() + v.height() + grid().getCellHeight() && offset > 0 &&
           py + 1 > v.top() + v.height();
}

void SequenceGrid::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    QScrollBar* bar = verticalScrollBar();
    // The change is taken as an absolute value, so shrinking the view also scrolls down by that
    // many pixels, capped at the maximum.
    const int grown = std::abs(event->size().height() - event->oldSize().height());
    bar->setValue(std::min(bar->value() + grown, bar->maximum()));
    // Forgets the pointer position, so the next drag scroll does not warp to a point from before
    // the resize.
    lastPointerPosition = QPoint(0, 0);
}
