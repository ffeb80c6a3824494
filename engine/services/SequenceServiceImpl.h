#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/SequenceService.h"

class Application;

// The one implementation of the sequence service. It holds no data: everything
// it reads and changes lives in the Application, in its sequences and in the
// busy-cells matrix of the caller. It takes no lock; its one caller calls it
// under its own state-machine lock.
class SequenceServiceImpl : public SequenceService {
public:
    SequenceServiceImpl() = default;
    virtual ~SequenceServiceImpl() = default;

    VisualPositionElement* createVisual(VisualSourceEvent* event) override;
    VisualPositionElement* createVideo(VisualPositionElement* element, const std::string& path,
                                       int cellNumberDivider) override;
    void addVisualInLayer(VisualSourceEvent* event) override;
    void removeVisual(const std::vector<long long>& ids, CellGridFreeIndicator& matrix) override;
    void moveVisual(const std::vector<long long>& ids, std::vector<Coordinate> positions,
                    CellGridFreeIndicator& matrix) override;
    void duplicateVisual(const VisualPositionElement& source, const std::vector<long long>& ids,
                         CellGridFreeIndicator& matrix) override;
    void cueResizeLeft(const std::vector<long long>& ids, int delta, CellGridFreeIndicator& matrix) override;
    void cueResizeRight(const std::vector<long long>& ids, int delta, CellGridFreeIndicator& matrix) override;
    Layer* findFirstAvailableLayer(int startCell, int duration, CellGridFreeIndicator& matrix) override;
    void selectInitialSequence(CellGridFreeIndicator& matrix) override;
    void createSequence(const std::string& name, CellGridFreeIndicator& matrix) override;
    Sequence* preCreateSequence(const std::string& name, CellGridFreeIndicator& matrix) override;
    void postCreateSequence(Sequence* sequence, CellGridFreeIndicator& matrix) override;
    void duplicateSequence(const std::string& name, CellGridFreeIndicator& matrix) override;
    Layer* findFirstAvailableLayer(Sequence* sequence) override;
    bool renameCurrentSequence(const std::string& name) override;
    void removeCurrentSequence(CellGridFreeIndicator& matrix) override;
    void selectSequence(const std::string& name, CellGridFreeIndicator& matrix) override;
    void resetBusyCellsMatrix(Sequence* sequence, CellGridFreeIndicator& matrix) override;
    void updateBusyCellsMatrixRemove(VisualPositionElement* element, CellGridFreeIndicator& matrix) override;
    void updateBusyCellsMatrixAdd(VisualPositionElement* element, CellGridFreeIndicator& matrix) override;
    bool areCellsFree(VisualPositionElement* element, CellGridFreeIndicator& matrix) override;
    bool areCellsFree(long startCell, long layer, int duration, CellGridFreeIndicator& matrix) override;
    bool areCellsFree(const std::vector<Coordinate>& positions, const std::vector<long long>& ids,
                      CellGridFreeIndicator& matrix) override;
    CueSettingsEvent createCueSettingsEvent(VisualPositionElement* element, Signal signal) override;

private:
    enum ResizeSide { ResizeLeft, ResizeRight };
    void cueResize(const std::vector<long long>& ids, int delta, ResizeSide side, CellGridFreeIndicator& matrix);
    // A new sequence name becomes a file name: it must be usable as one and
    // not be the name of another sequence, nor of a sequence file in the
    // project's folder (whose files it would replace).
    bool isNewSequenceNameAccepted(const std::string& name, const Sequence* renamed);
    // The names of the sequence files in the project's sequence folder.
    std::vector<std::string> sequenceFileNames();
    // A new sequence of eight empty layers, active; null when the name is refused.
    Sequence* newEmptySequence(const std::string& name, CellGridFreeIndicator& matrix);
    // An empty sequence made active, when the project's sequence files all
    // failed to load, without writing anything.
    void createDraftSequence(const std::string& name, CellGridFreeIndicator& matrix);
    // What the views hear of a sequence just made active.
    void announceNewSequence(Sequence* sequence, CellGridFreeIndicator& matrix);
    void postBusyCellsChanged(CellGridFreeIndicator& matrix, int length);
    void postSequenceList(const std::string& currentName);
    std::shared_ptr<Application> application();
    Sequence* programmingSequence();
};
