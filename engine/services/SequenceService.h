/*
 * Declares the sequence and cue edits as pure virtual methods: visuals are created from source
 * events, then placed, moved, resized and removed by id; sequences are created, duplicated,
 * selected, renamed and removed; and the busy-cells queries test placements against a matrix the
 * caller keeps.
 */
#pragma once

#include <string>
#include <vector>

#include "model/CueSettingsEvent.h"
#include "core/Signal.h"
#include "model/Coordinate.h"

class CellGridFreeIndicator;
class Layer;
class Sequence;
class VisualPositionElement;
class VisualSourceEvent;

// Every edit of the sequence list and of the cues of the programming sequence.
// The caller owns the busy-cells matrix and passes it in. The operations call
// one another through this interface, so an override of one changes the others.
class SequenceService {
public:
    // In SequenceServiceImpl the result is a new element, or null for an unknown type or an
    // unplayable file.
    virtual VisualPositionElement* createVisual(VisualSourceEvent* event) = 0;
    // Returns element itself on success, so null means failure.
    virtual VisualPositionElement* createVideo(VisualPositionElement* element, const std::string& path,
                                               int cellNumberDivider) = 0;
    virtual void addVisualInLayer(VisualSourceEvent* event) = 0;
    virtual void removeVisual(const std::vector<long long>& ids, CellGridFreeIndicator& matrix) = 0;
    // positions[i] is the target of ids[i]: x is the start cell, y the layer.
    virtual void moveVisual(const std::vector<long long>& ids, std::vector<Coordinate> positions,
                            CellGridFreeIndicator& matrix) = 0;
    virtual void duplicateVisual(const VisualPositionElement& source, const std::vector<long long>& ids,
                                 CellGridFreeIndicator& matrix) = 0;
    virtual void cueResizeLeft(const std::vector<long long>& ids, int delta, CellGridFreeIndicator& matrix) = 0;
    virtual void cueResizeRight(const std::vector<long long>& ids, int delta, CellGridFreeIndicator& matrix) = 0;
    virtual Layer* findFirstAvailableLayer(int startCell, int duration, CellGridFreeIndicator& matrix) = 0;
    virtual void selectInitialSequence(CellGridFreeIndicator& matrix) = 0;
    virtual void createSequence(const std::string& name, CellGridFreeIndicator& matrix) = 0;
    // preCreateSequence makes and registers a sequence with no layers; postCreateSequence maps it
    // to a deck cell, announces and saves it. Layers are added in between.
    virtual Sequence* preCreateSequence(const std::string& name, CellGridFreeIndicator& matrix) = 0;
    virtual void postCreateSequence(Sequence* sequence, CellGridFreeIndicator& matrix) = 0;
    virtual void duplicateSequence(const std::string& name, CellGridFreeIndicator& matrix) = 0;
    // This overload takes only a layer with no elements.
    virtual Layer* findFirstAvailableLayer(Sequence* sequence) = 0;
    // In SequenceServiceImpl, true only when the rename succeeded and a file under the old name
    // existed.
    virtual bool renameCurrentSequence(const std::string& name) = 0;
    virtual void removeCurrentSequence(CellGridFreeIndicator& matrix) = 0;
    virtual void selectSequence(const std::string& name, CellGridFreeIndicator& matrix) = 0;
    virtual void resetBusyCellsMatrix(Sequence* sequence, CellGridFreeIndicator& matrix) = 0;
    virtual void updateBusyCellsMatrixRemove(VisualPositionElement* element, CellGridFreeIndicator& matrix) = 0;
    virtual void updateBusyCellsMatrixAdd(VisualPositionElement* element, CellGridFreeIndicator& matrix) = 0;
    virtual bool areCellsFree(VisualPositionElement* element, CellGridFreeIndicator& matrix) = 0;
    virtual bool areCellsFree(long startCell, long layer, int duration, CellGridFreeIndicator& matrix) = 0;
    // Pairs positions with ids by index; fewer ids than positions, or an unknown id, gives false.
    virtual bool areCellsFree(const std::vector<Coordinate>& positions, const std::vector<long long>& ids,
                              CellGridFreeIndicator& matrix) = 0;
    virtual CueSettingsEvent createCueSettingsEvent(VisualPositionElement* element, Signal signal) = 0;

protected:
    // Never deleted through the interface: the service manager holds the
    // implementation's own shared pointer.
    ~SequenceService() = default;
};
