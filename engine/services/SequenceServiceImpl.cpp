/*
 * Implements SequenceService over the model reached through the ServiceManager singleton; the
 * sequence edited is the application service's active one, or the model's programming cue without
 * that service. Edits change the model directly, keep the caller's busy-cells matrix in step by
 * freeing a cue's cells before it changes and occupying them after, and report through EventBus
 * events. New cues instead leave as CreateAddVisualCommand events carrying a new element. Edits
 * that can grow a sequence file are first put to SequenceRoom, and new names are checked against
 * loaded sequences and the folder's files.
 */
#include "services/SequenceServiceImpl.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "core/Event.h"
#include "core/EventBus.h"
#include "core/FileSystemService.h"
#include "core/PendingClose.h"
#include "core/ServiceManager.h"
#include "core/StringTools.h"
#include "core/Trace.h"
#include "model/VisualSourceEvent.h"
#include "model/Application.h"
#include "model/CellGridFreeIndicator.h"
#include "model/IDGenerator.h"
#include "model/InternalVideoFile.h"
#include "model/Layer.h"
#include "model/Message.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"
#include "model/SequenceFiles.h"
#include "model/SystemVideoFile.h"
#include "model/VisualPositionElement.h"
#include "model/Zone.h"
#include "core/FileNameGuard.h"
#include "services/PersistanceService.h"
#include "services/SequenceRoom.h"
#include "services/ApplicationService.h"
#include "services/DeckService.h"
#include "services/FFmpegServiceWrapper.h"
#include "services/ImageServiceWrapper.h"
#include "services/TrellScriptServiceWrapper.h"
#include "services/ZoneService.h"

namespace {

// Layers given to every new or duplicated sequence.
const int kLayerCount = 8;
// Width and height used by every reset of the busy-cells matrix.
const long kMatrixWidth = 100;
const long kMatrixHeight = 7;
// Length given to a still picture.
const int kStillCells = 32;
// Length of a pattern whose script reports a duration of 0.
const int kEndlessPatternCells = 32;
// Text a new pattern starts with when its script supports text.
const char* const kProductName = "Lumivane";

ServiceManager& services() { return T_StaticSingleton<ServiceManager>::Instance(); }
EventBus& bus() { return T_StaticSingleton<EventBus>::Instance(); }

void post(Event* event) { bus().postEvent(event); }
void postSignal(Signal signal) { bus().postSignal(signal); }

void postMessage(Message message) { post(new GenericEvent<Message>(ShowMessage, message)); }

}  // namespace

// Asked of the service manager on each call rather than kept, so it may be null.
std::shared_ptr<Application> SequenceServiceImpl::application() { return services().getApplication(); }

// Null when neither source has a sequence; every caller checks before use.
Sequence* SequenceServiceImpl::programmingSequence() {
    if (auto service = services().getApplicationService()) return service->getActiveProgrammingSequence();
    auto model = application();
    return model ? model->getProgrammingCue() : nullptr;
}

// The event carries the matrix width and the sequence length in cells.
void SequenceServiceImpl::postBusyCellsChanged(CellGridFreeIndicator& matrix, int length) {
    post(new GenericPairEvent<int, int>(BusyCellsChanged, matrix.getWidth(), length));
}

// Names go first, then the index of currentName within them, as two events.
void SequenceServiceImpl::postSequenceList(const std::string& currentName) {
    auto model = application();
    std::vector<std::string> names = model ? model->getCueNames() : std::vector<std::string>();
    int index = StringTools::getElementPosition(names, currentName);
    post(new GenericListEvent<std::string>(SequenceNames, names));
    post(new GenericEvent<int>(CurrentSequenceIndex, index));
}

// ---------------------------------------------------------------- visuals

VisualPositionElement* SequenceServiceImpl::createVisual(VisualSourceEvent* event) {
    // A null event gives null for every type.
    if (!event) return nullptr;
    switch (event->getType()) {
    case VISUAL_TYPE_PATTERN: {
        // The pattern is returned even when no script loads, with default length and settings.
        auto* pattern = new PatternFile(event->getName());
        pattern->getVisualSettings().setZoneId(-1);
        auto scripts = services().getTrellScriptService();
        void* context = scripts ? scripts->loadScriptByName(event->getName(), 0, 0) : nullptr;
        if (!context) return pattern;
        scripts->initScriptWithTime(context, 0);
        // Pattern length is 8 cells per second, truncated: 1500 ms gives 12 cells, 100 ms gives 0;
        // a reported 0 means endless and takes kEndlessPatternCells.
        int milliseconds = scripts->getDuration(context);
        pattern->setDurationInCells(milliseconds == 0 ? kEndlessPatternCells
                                                      : static_cast<int>(milliseconds * 8.0 / 1000));
        PatternSettings& settings = pattern->getPatternSettings();
        settings.setColorsNumberSupported(scripts->getSupportNumColors(context));
        settings.setRotationSupported(scripts->getSupportRotation(context) != 0);
        settings.setShapeSupported(scripts->getSupportShapes(context) != 0);
        settings.setTextSupported(scripts->getSupportText(context) != 0);
        if (settings.isTextSupported()) settings.setText(kProductName);
        // The context is released on this path only, the only one where it loaded.
        scripts->releseScript(context);
        return pattern;
    }
    case VISUAL_TYPE_SYSTEM_VIDEO: {
        std::unique_ptr<VisualPositionElement> video(new SystemVideoFile(event->getName()));
        // Not a file the decoder plays: the element is not used.
        if (!createVideo(video.get(), event->getName(), event->getCellNumberDivider())) return nullptr;
        return video.release();
    }
    case VISUAL_TYPE_INTERNAL_VIDEO: {
        std::unique_ptr<VisualPositionElement> video(new InternalVideoFile(event->getName()));
        std::string folder;
        // Without a file-system service the folder stays empty and the bare name is used as the
        // path.
        if (auto files = services().getFileSystemService()) folder = files->getVideosPathStr();
        if (!createVideo(video.get(), folder + event->getName(), event->getCellNumberDivider())) return nullptr;
        return video.release();
    }
    default:
        return nullptr;
    }
}

VisualPositionElement* SequenceServiceImpl::createVideo(VisualPositionElement* element, const std::string& path,
                                                        int cellNumberDivider) {
    if (!element) return nullptr;
    auto images = services().getImageService();
    // A file the image service opens is a still picture with a fixed length; the decoder is not
    // asked about it.
    if (images && images->isImage(path.c_str())) {
        element->setDurationInCells(kStillCells);
        return element;
    }
    auto decoder = services().getFFmpegService();
    long milliseconds = decoder ? decoder->getDuration(path.c_str()) : 0;
    if (milliseconds <= 0) return nullptr;
    // A length the decoder reports for a broken file may be absurd: it is
    // kept within what a cue can hold before it becomes an int.
    double exact =
        std::min(static_cast<double>(milliseconds) * 2 * 8.0 / 1000, static_cast<double>(VisualPositionElement::MaxCells));
    int cells = static_cast<int>(exact);
    // A divider below 1 would divide by zero; one cell per step is the finest grid.
    int divider = std::clamp(cellNumberDivider, 1, VisualPositionElement::MaxCells);
    // Rounds up to a multiple of the divider: 40 cells with divider 3 leaves remainder 1 and
    // becomes 42; 40 with divider 8 stays 40.
    int remainder = cells % divider;
    if (remainder != 0) cells += divider - remainder;
    element->setDurationInCells(cells);
    element->getVisualSettings().setZoneId(-1);
    return element;
}

void SequenceServiceImpl::addVisualInLayer(VisualSourceEvent* event) {
    Sequence* sequence = programmingSequence();
    if (!sequence) return;
    // A new visual goes only to a layer holding no element.
    Layer* layer = findFirstAvailableLayer(sequence);
    if (!layer) {
        post(new GenericEvent<std::string>(ShowMessage, "addinlayer.noavailablelayer"));
        return;
    }
    VisualPositionElement* element = createVisual(event);
    if (!element) return;
    // It fills its layer and, when the sequence has a length, takes exactly that length.
    element->getVisualSettings().setLayerOccupied(true);
    int length = sequence->getDurationInCells();
    if (length > 0) element->setDurationInCells(length);
    element->setLayer(layer);
    element->setLayerIndex(layer->getIndex());
    // A refused element is never handed on, so it is deleted here.
    if (!SequenceRoom::admits(sequence, {element})) {
        delete element;
        return;
    }
    // The element belongs to the add command the interface builds from this.
    post(new GenericPEvent<VisualPositionElement>(CreateAddVisualCommand, element));
}

void SequenceServiceImpl::removeVisual(const std::vector<long long>& ids, CellGridFreeIndicator& matrix) {
    Sequence* sequence = programmingSequence();
    if (ids.empty() || !sequence) return;
    // Both removal events are posted before the elements leave their layers.
    post(new GenericListEvent<long long>(CuesRemovedFromSequence, ids));
    post(new GenericListEvent<long long>(CuesRemoved, ids));
    for (long long id : ids) {
        VisualPositionElement* element = sequence->getElement(id);
        if (!element) continue;
        Layer* layer = sequence->getLayer(element->getLayerIndex());
        if (!layer) continue;
        // Cells are freed before removal, while the element still reports its place.
        updateBusyCellsMatrixRemove(element, matrix);
        layer->removeElement(element);
    }
    postSignal(UpdateFullLayerCues);
    postSignal(SaveSequence);
    postBusyCellsChanged(matrix, sequence->getDurationInCells());
    postSignal(UpdateSequenceThumbnail);
}

void SequenceServiceImpl::moveVisual(const std::vector<long long>& ids, std::vector<Coordinate> positions,
                                     CellGridFreeIndicator& matrix) {
    Sequence* sequence = programmingSequence();
    if (!sequence) return;
    // Every id and target layer is checked before anything moves, so a bad
    // entry leaves the sequence as it was instead of half moved.
    if (positions.size() < ids.size()) {
        T_StaticSingleton<Trace>::Instance().UserError("Cues not moved: %zu ids, %zu positions", ids.size(),
                                                       positions.size());
        return;
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        VisualPositionElement* element = sequence->getElement(ids[i]);
        // The target layer must exist to receive the cue, and the cue's current layer must exist
        // to release it.
        if (!element || !element->getLayer() || !sequence->getLayer(positions[i].y)) {
            T_StaticSingleton<Trace>::Instance().UserError("Cues not moved: cue %lld or its target layer %d is unknown",
                                                           ids[i], positions[i].y);
            return;
        }
    }
    std::vector<VisualPositionElement*> moved;
    for (size_t i = 0; i < ids.size(); ++i) moved.push_back(sequence->getElement(ids[i]));
    // A later cell is a longer number in the sequence file.
    if (!SequenceRoom::admitsChange(sequence, moved, [&](VisualPositionElement& copy, size_t i) {
            copy.setStartCell(positions[i].x);
            copy.setLayerIndex(positions[i].y);
        })) {
        // A refused move still posts CuesMovedInSequence with the ids, though no cue has changed.
        post(new GenericListEvent<long long>(CuesMovedInSequence, ids));
        return;
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        VisualPositionElement* element = moved[i];
        Layer* current = element->getLayer();
        Layer* target = sequence->getLayer(positions[i].y);
        // Freed at the old place before the layer and start change, occupied at the new one after;
        // a cue moved within its layer keeps its layer object.
        updateBusyCellsMatrixRemove(element, matrix);
        if (target->getIndex() != current->getIndex()) {
            current->releaseElement(element);
            target->addElement(element);
            element->setLayer(target);
            element->setLayerIndex(target->getIndex());
        }
        element->setStartCell(positions[i].x);
        updateBusyCellsMatrixAdd(element, matrix);
        // The occupancy event is sent only for a move of a single cue, and with id 0.
        if (ids.size() == 1) {
            post(new GenericIdEvent<bool>(CueLayerOccupancy, 0, element->getVisualSettings().isLayerOccupied()));
        }
    }
    post(new GenericListEvent<long long>(CuesMovedInSequence, ids));
    postSignal(UpdateFullLayerCues);
    postSignal(SaveSequence);
    postSignal(UpdateSequenceThumbnail);
}

void SequenceServiceImpl::duplicateVisual(const VisualPositionElement& source, const std::vector<long long>& ids,
                                          CellGridFreeIndicator& matrix) {
    Sequence* sequence = programmingSequence();
    if (!sequence) return;
    IDGenerator& generator = T_StaticSingleton<IDGenerator>::Instance();
    for (long long id : ids) {
        VisualPositionElement* element = sequence->getElement(id);
        if (!element) continue;
        std::unique_ptr<VisualPositionElement> copy(source.clone());
        // Each candidate copy starts right after the cue it duplicates, on that cue's layer: start
        // 10, length 20 gives start 30.
        copy->setStartCell(element->getStartCell() + element->getDurationInCells());
        copy->setLayer(element->getLayer());
        copy->setLayerIndex(element->getLayerIndex());
        // The first id with free cells after it wins; a refusal by the room ends the call without
        // trying other places.
        if (!areCellsFree(copy.get(), matrix)) continue;
        if (!SequenceRoom::admits(sequence, {copy.get()})) return;
        copy->setId(generator.getNextId());
        // The clone posted below is taken after setId, so it is made from the copy with its new
        // id; the copy itself is freed on return.
        postBusyCellsChanged(matrix, sequence->getDurationInCells());
        // The further copy belongs to the add command the interface builds.
        post(new GenericPEvent<VisualPositionElement>(CreateAddVisualCommand, copy->clone()));
        // The matrix is rebuilt from the sequence as it stands.
        resetBusyCellsMatrix(sequence, matrix);
        return;
    }
    // No cue had room after it: the copy keeps the source's start cell and goes to an empty layer.
    if (Layer* layer = findFirstAvailableLayer(sequence)) {
        std::unique_ptr<VisualPositionElement> copy(source.clone());
        copy->setLayer(layer);
        copy->setLayerIndex(layer->getIndex());
        if (!SequenceRoom::admits(sequence, {copy.get()})) return;
        copy->setId(generator.getNextId());
        post(new GenericPEvent<VisualPositionElement>(CreateAddVisualCommand, copy->clone()));
        resetBusyCellsMatrix(sequence, matrix);
        return;
    }
    postMessage(MESSAGE_NO_SPACE_FOR_DUPLICATION);
}

void SequenceServiceImpl::cueResizeLeft(const std::vector<long long>& ids, int delta, CellGridFreeIndicator& matrix) {
    cueResize(ids, delta, ResizeLeft, matrix);
}

void SequenceServiceImpl::cueResizeRight(const std::vector<long long>& ids, int delta,
                                         CellGridFreeIndicator& matrix) {
    cueResize(ids, delta, ResizeRight, matrix);
}

void SequenceServiceImpl::cueResize(const std::vector<long long>& ids, int delta, ResizeSide side,
                                    CellGridFreeIndicator& matrix) {
    Sequence* sequence = programmingSequence();
    if (ids.empty() || !sequence) return;
    // All ids first: an unknown one leaves every cue as it was.
    for (long long id : ids) {
        if (!sequence->getElement(id)) {
            T_StaticSingleton<Trace>::Instance().UserError("Cues not resized: cue %lld is unknown", id);
            return;
        }
    }
    // full is the sequence length counting none of the resized cues; a cue fills its layer after
    // the resize only when it starts at 0 and lasts exactly that long.
    const int full = sequence->getDurationInCellsExcludingElements(ids);
    for (long long id : ids) {
        VisualPositionElement* element = sequence->getElement(id);
        const int start = element->getStartCell();
        const int duration = element->getDurationInCells();
        const bool wasOccupied = element->getVisualSettings().isLayerOccupied();
        // Computed wide, so an extreme delta cannot wrap around.
        const long long newStart = side == ResizeLeft ? static_cast<long long>(start) + delta : start;
        const long long newDuration =
            side == ResizeLeft ? static_cast<long long>(duration) - delta : static_cast<long long>(duration) + delta;
        // Start 10, length 20: a left delta of 5 gives start 15, length 15; a right delta of -25
        // gives length -5, so that cue is left untouched.
        if (newStart < 0 || newDuration <= 0 || newStart > VisualPositionElement::MaxCells ||
            newDuration > VisualPositionElement::MaxCells)
            continue;

        updateBusyCellsMatrixRemove(element, matrix);
        element->setDurationInCells(static_cast<int>(newDuration));
        element->setStartCell(static_cast<double>(newStart));
        element->getVisualSettings().setLayerOccupied(newStart == 0 && newDuration == full);
        // On a collision the start, length and occupancy go back; the next step occupies the cells
        // again either way.
        if (!areCellsFree(element, matrix)) {
            element->setStartCell(start);
            element->setDurationInCells(duration);
            element->getVisualSettings().setLayerOccupied(wasOccupied);
        }
        updateBusyCellsMatrixAdd(element, matrix);
        bool occupied = element->getVisualSettings().isLayerOccupied();
        // An event is posted only when occupancy changed.
        if (occupied != wasOccupied) post(new GenericIdEvent<bool>(SetCueLayerOccupied, element->getId(), occupied));
    }
    // All ids are listed, including cues skipped or put back.
    post(new GenericListEvent<long long>(CuesResized, ids));
    postBusyCellsChanged(matrix, sequence->getDurationInCells());
}

// ---------------------------------------------------------------- free places

Layer* SequenceServiceImpl::findFirstAvailableLayer(int startCell, int duration, CellGridFreeIndicator& matrix) {
    Sequence* sequence = programmingSequence();
    if (!sequence) return nullptr;
    // Layers are tried from the last position to the first, so the free layer at the highest
    // position is returned.
    for (int position = sequence->getLayerCount() - 1; position >= 0; --position) {
        Layer* layer = sequence->getLayer(position);
        // The free test uses the layer's index, not its position.
        if (areCellsFree(startCell, layer->getIndex(), duration, matrix)) return layer;
    }
    return nullptr;
}

Layer* SequenceServiceImpl::findFirstAvailableLayer(Sequence* sequence) {
    if (!sequence) return nullptr;
    for (int position = sequence->getLayerCount() - 1; position >= 0; --position) {
        Layer* layer = sequence->getLayer(position);
        if (layer->getElementsCount() == 0) return layer;
    }
    return nullptr;
}

bool SequenceServiceImpl::areCellsFree(VisualPositionElement* element, CellGridFreeIndicator& matrix) {
    if (!element) return false;
    return areCellsFree(element->getStartCell(), element->getLayerIndex(), element->getDurationInCells(), matrix);
}

bool SequenceServiceImpl::areCellsFree(long startCell, long layer, int duration, CellGridFreeIndicator& matrix) {
    // Tests the cells from startCell to startCell + duration on that layer: start 4, duration 8
    // tests 4 to 12.
    return matrix.isFree(startCell, startCell + duration, layer);
}

bool SequenceServiceImpl::areCellsFree(const std::vector<Coordinate>& positions, const std::vector<long long>& ids,
                                       CellGridFreeIndicator& matrix) {
    Sequence* sequence = programmingSequence();
    // Nothing to place, or no sequence, counts as free.
    if (!sequence || positions.empty()) return true;
    // A position without a cue, or a cue that is not in the sequence, has no
    // place to check: the placement is refused.
    if (ids.size() < positions.size()) return false;
    for (size_t i = 0; i < positions.size(); ++i) {
        VisualPositionElement* element = sequence->getElement(ids[i]);
        if (!element) return false;
        if (!areCellsFree(positions[i].x, positions[i].y, element->getDurationInCells(), matrix)) return false;
    }
    return true;
}

// ---------------------------------------------------------------- busy cells

void SequenceServiceImpl::resetBusyCellsMatrix(Sequence* sequence, CellGridFreeIndicator& matrix) {
    if (!sequence) return;
    // Rebuilt from scratch: every cue of every layer is occupied again.
    matrix.reset(kMatrixWidth, kMatrixHeight);
    for (const auto& layer : sequence->getLayers()) {
        for (const auto& element : layer->getCues()) updateBusyCellsMatrixAdd(element.get(), matrix);
    }
    postBusyCellsChanged(matrix, sequence->getDurationInCells());
}

void SequenceServiceImpl::updateBusyCellsMatrixAdd(VisualPositionElement* element, CellGridFreeIndicator& matrix) {
    if (!element) return;
    // A cue that fills its layer marks the whole layer busy, whatever its cells; the removal below
    // mirrors this with freeLayer.
    if (element->getVisualSettings().isLayerOccupied()) {
        matrix.occupyLayer(element->getLayerIndex());
    } else {
        long start = element->getStartCell();
        matrix.occupyCells(start, start + element->getDurationInCells(), element->getLayerIndex());
    }
}

void SequenceServiceImpl::updateBusyCellsMatrixRemove(VisualPositionElement* element, CellGridFreeIndicator& matrix) {
    if (!element) return;
    if (element->getVisualSettings().isLayerOccupied()) {
        matrix.freeLayer(element->getLayerIndex());
    } else {
        long start = element->getStartCell();
        matrix.freeCells(start, start + element->getDurationInCells(), element->getLayerIndex());
    }
}

// ---------------------------------------------------------------- sequences

bool SequenceServiceImpl::isNewSequenceNameAccepted(const std::string& name, const Sequence* renamed) {
    // Three checks in turn: an allowed file name, no other loaded sequence with it, no file of the
    // sequence folder with it; each refusal posts a message.
    if (!FileNameGuard::isNameAllowed(name, kSequenceFileExtension)) {
        T_StaticSingleton<Trace>::Instance().UserError("Sequence name '%s' is not allowed", name.c_str());
        postMessage(MESSAGE_FILE_NAME_NOT_ALLOWED);
        return false;
    }
    if (auto model = application()) {
        for (const auto& sequence : model->getSequences()) {
            // renamed is skipped so a sequence is not compared with itself.
            if (sequence.get() != renamed && sequence->getName() == name) {
                postMessage(MESSAGE_SEQUENCE_NAME_EXISTS);
                return false;
            }
        }
    }
    // A file that did not load is still the user's work.
    std::vector<std::string> files = sequenceFileNames();
    if (std::find(files.begin(), files.end(), name) != files.end()) {
        T_StaticSingleton<Trace>::Instance().UserError("Sequence name '%s' is taken by a file of the project",
                                                       name.c_str());
        postMessage(MESSAGE_SEQUENCE_NAME_EXISTS);
        return false;
    }
    return true;
}

std::vector<std::string> SequenceServiceImpl::sequenceFileNames() {
    std::vector<std::string> names;
    auto persistence = services().getPersistanceService();
    auto files = services().getFileSystemService();
    if (!persistence || !files) return names;
    std::string folder = persistence->createAndGetCurrentSequenceFolder();
    // A project name that cannot name a folder gives no file names.
    if (folder.empty()) return names;
    const std::string extension(kSequenceFileExtension);
    for (const std::string& file : files->getFilesInFolder(folder, extension))
        if (file.size() > extension.size()) names.push_back(file.substr(0, file.size() - extension.size()));
    return names;
}

void SequenceServiceImpl::selectSequence(const std::string& name, CellGridFreeIndicator& matrix) {
    // Building the playbacks of a large sequence is long: a closing signal
    // stops it.
    PendingClose::Stoppable stoppable;
    // Activation goes through the application service when there is one, otherwise straight to the
    // model by name.
    if (auto service = services().getApplicationService()) {
        service->setActiveProgrammingSequenceByName(name);
    } else if (auto model = application()) {
        model->activateSequenceName(name);
    }
    Sequence* sequence = programmingSequence();
    // When nothing is active after activation, nothing is announced and the matrix is left as it
    // was.
    if (!sequence) return;
    resetBusyCellsMatrix(sequence, matrix);
    post(new GenericPEvent<Sequence>(SequenceSelected, sequence));
    postSequenceList(sequence->getName());
    postSignal(ClearUndoStack);
}

Sequence* SequenceServiceImpl::preCreateSequence(const std::string& name, CellGridFreeIndicator& matrix) {
    auto model = application();
    if (!model) return nullptr;
    auto persistence = services().getPersistanceService();
    // The outgoing sequence writes its thumbnail and is marked not updated before the new one
    // replaces it.
    if (Sequence* previous = programmingSequence()) {
        // A draft has no file for its picture to go with.
        if (persistence && !model->getUnreadableSequences().isDraft(previous))
            persistence->saveSequenceThumbnail(previous);
        previous->setUpdated(false);
    }
    std::string folder = persistence ? persistence->createAndGetCurrentSequenceFolder() : std::string();
    // The new sequence becomes the programming one and joins the model's list with no layers; the
    // caller adds them.
    auto* sequence = new Sequence();
    sequence->setName(name);
    sequence->setSequencePath(folder);
    model->setProgrammingCue(sequence);
    model->addCue(sequence);
    // Emptied, as the new sequence has no cues.
    matrix.reset(kMatrixWidth, kMatrixHeight);
    return sequence;
}

Sequence* SequenceServiceImpl::newEmptySequence(const std::string& name, CellGridFreeIndicator& matrix) {
    // An empty name is refused without a message.
    if (name.empty() || !isNewSequenceNameAccepted(name, nullptr)) return nullptr;
    Sequence* sequence = preCreateSequence(name, matrix);
    if (!sequence) return nullptr;
    // Layers get indices 0 to kLayerCount - 1.
    for (int index = 0; index < kLayerCount; ++index) sequence->addLayer(new Layer(index));
    return sequence;
}

void SequenceServiceImpl::createSequence(const std::string& name, CellGridFreeIndicator& matrix) {
    if (Sequence* sequence = newEmptySequence(name, matrix)) postCreateSequence(sequence, matrix);
}

void SequenceServiceImpl::createDraftSequence(const std::string& name, CellGridFreeIndicator& matrix) {
    auto model = application();
    // Without a model nothing is made.
    Sequence* sequence = model ? newEmptySequence(name, matrix) : nullptr;
    if (!sequence) return;
    // The project's files stay as they are, and the unreadable sequences keep
    // their deck cells: the draft is written, and placed, by the user's edits.
    UnreadableSequences& unreadable = model->getUnreadableSequences();
    unreadable.setDraft(sequence);
    if (unreadable.keepsActive(nullptr)) unreadable.setActive(unreadable.getActive(), sequence);
    // Unlike postCreateSequence, a draft is announced but not mapped to a deck cell and not saved.
    announceNewSequence(sequence, matrix);
}

void SequenceServiceImpl::announceNewSequence(Sequence* sequence, CellGridFreeIndicator& matrix) {
    postBusyCellsChanged(matrix, sequence->getDurationInCells());
    post(new GenericPEvent<Sequence>(SequenceSelected, sequence));
    postSequenceList(sequence->getName());
    postSignal(ClearUndoStack);
}

void SequenceServiceImpl::duplicateSequence(const std::string& name, CellGridFreeIndicator& matrix) {
    if (name.empty() || !isNewSequenceNameAccepted(name, nullptr)) return;
    // Read before preCreateSequence makes the new sequence the programming one.
    Sequence* original = programmingSequence();
    Sequence* sequence = preCreateSequence(name, matrix);
    if (!sequence) return;
    for (int index = 0; index < kLayerCount; ++index) {
        Layer* layer = original ? original->getLayer(index) : nullptr;
        // A short original still gives the copy all its layers.
        sequence->addLayer(layer ? layer->clone() : new Layer(index));
    }
    postCreateSequence(sequence, matrix);
}

void SequenceServiceImpl::postCreateSequence(Sequence* sequence, CellGridFreeIndicator& matrix) {
    if (!sequence) return;
    // Without a deck service the sequence gets no deck cell but is still announced and saved.
    if (auto decks = services().getDeckService()) decks->mapSequenceToFirstAvailableDeckBankCell(sequence);
    announceNewSequence(sequence, matrix);
    postSignal(SaveProject);
    postSignal(SaveSequence);
}

void SequenceServiceImpl::selectInitialSequence(CellGridFreeIndicator& matrix) {
    auto model = application();
    if (!model) return;
    // No loaded sequence: a project with no sequence files gets a full sequence, one whose files
    // all failed to load gets a draft.
    if (model->getSequences().empty()) {
        // Files that did not load keep their names.
        const std::vector<std::string> files = sequenceFileNames();
        const std::string name = StringTools::getNextName(files, "Sequence");
        if (files.empty())
            createSequence(name, matrix);
        else
            createDraftSequence(name, matrix);
        return;
    }
    Sequence* sequence = programmingSequence();
    // Keeps the current programming sequence when there is one, otherwise selects the first loaded
    // sequence.
    selectSequence(sequence ? sequence->getName() : model->getSequences().front()->getName(), matrix);
}

bool SequenceServiceImpl::renameCurrentSequence(const std::string& name) {
    Sequence* sequence = programmingSequence();
    // An empty or unchanged name returns false without a message.
    if (!sequence || name.empty() || name == sequence->getName()) return false;
    if (!isNewSequenceNameAccepted(name, sequence)) return false;
    auto persistence = services().getPersistanceService();
    if (!persistence) return false;
    std::string oldName = sequence->getName();
    std::string folder = persistence->createAndGetCurrentSequenceFolder();
    // The old name came from a file: it is checked before it names a file.
    std::string oldPath =
        folder.empty() ? std::string()
                       : FileNameGuard::pathInFolder(folder, oldName, kSequenceFileExtension, "Sequence");
    // Whether the old file exists is noted before renameSequenceFiles moves it.
    const bool oldFileThere = !oldPath.empty() && access(oldPath.c_str(), F_OK) == 0;
    // The name changes first because renameSequenceFiles takes the present name from the sequence
    // and only the old one as an argument.
    sequence->setName(name);
    if (!persistence->renameSequenceFiles(oldName)) {
        // Nothing changed on the disk: the name goes back, and the list shows it again.
        sequence->setName(oldName);
        postSequenceList(oldName);
        return false;
    }
    postSequenceList(name);
    postSignal(SaveSequence);
    // The project file names the sequence on its deck cells and as the active one.
    postSignal(SaveProject);
    // Undo entries of the cell mappings name the sequence by its old name.
    postSignal(ClearUndoStack);
    // Tells that the file of the old name was there and is replaced.
    return oldFileThere;
}

void SequenceServiceImpl::removeCurrentSequence(CellGridFreeIndicator& matrix) {
    // The application service decides what becomes active; without it nothing is removed, but the
    // rest still runs.
    if (auto service = services().getApplicationService()) service->removeActiveSequence();
    // A length of 0 goes out at once; the selection below posts the real one if a sequence
    // remains.
    post(new GenericPairEvent<int, int>(BusyCellsChanged, matrix.getWidth(), 0));
    Sequence* sequence = programmingSequence();
    std::string name = sequence ? sequence->getName() : std::string();
    // The name is empty when no sequence remains.
    selectSequence(name, matrix);
    postSequenceList(name);
    postSignal(SaveProject);
}

// ---------------------------------------------------------------- cue settings

CueSettingsEvent SequenceServiceImpl::createCueSettingsEvent(VisualPositionElement* element, Signal) {
    // A null element gives an event with id 0 and no settings.
    if (!element) return CueSettingsEvent(CueSettings, 0);
    CueSettingsEvent event(CueSettings, element->getId());

    VisualSettingsDto visual(element->getVisualSettings());
    Layer* layer = element->getLayer();
    // Whether the layer would let this element fill it.
    visual.setCanFillLayer(layer && layer->canBeOccupiedBy(element->getId()));
    if (auto zones = services().getZoneService()) {
        if (Zone* zone = zones->getZone(element->getVisualSettings().getZoneId())) visual.setZoneName(zone->getName());
        // Every zone is listed by name; names that no longer resolve are skipped.
        for (const std::string& zoneName : zones->getZoneNames()) {
            if (Zone* zone = zones->getZone(zoneName))
                visual.getZones().emplace_back(static_cast<int>(zone->getId()), zone->getName());
        }
    }
    event.setVisualSettings(visual);
    event.setMixingSettings(MixingSettingsDto(element->getMixingSettings()));

    auto* pattern = dynamic_cast<PatternFile*>(element);
    auto scripts = services().getTrellScriptService();
    if (pattern && scripts) {
        // Pattern settings are added only when the script loads; otherwise the event holds the
        // visual, mixing and effect settings alone.
        if (void* context = scripts->loadScriptByName(pattern->getName(), 320, 240)) {
            PatternSettingsDto settings(pattern->getPatternSettings());
            settings.setTextSupported(pattern->getPatternSettings().isTextSupported());
            if (settings.isTextSupported()) settings.setFonts(scripts->getAllFonts());
            std::vector<ShapeItem> shapes;
            int count = scripts->getNumberOfShapes(context);
            for (int i = 0; i < count; ++i) {
                // The buffer is zeroed, 255 bytes are offered, and the last byte is forced to 0,
                // so the name ends whatever the script writes.
                char buffer[256] = {};
                scripts->getShapeName(context, i + 1, 255, buffer);
                buffer[255] = '\0';
                // The renderer's picture is handed back to it once the last
                // receiver of the event is done with it.
                shapes.emplace_back(buffer, scripts->getShape(context, i, 32, 32),
                                    [scripts](CBitMap* shape) { scripts->releaseBitMap(shape); });
            }
            settings.setShapes(shapes);
            event.setPatternSettings(settings);
            // The script is released after the shapes are taken; their bitmaps live on until the
            // deleter hands them back.
            scripts->releseScript(context);
        }
    }
    EffectSettings effect;
    effect.setEffect(element->getEffect());
    event.setEffectSettings(effect);
    return event;
}
