#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/VisualVisitor.h"

class Layer;
class PatternFile;
class Sequence;
class TiXmlDocument;
class TiXmlElement;
class VisualElement;
class VisualPositionElement;

// Writes a sequence to its ".sxml" file by visiting its tree, and reads one back
// into a new Sequence. Lives for one operation.
class SequencePersister : public VisualVisitor {
public:
    // filePath is the whole path, fileName its last part (the sequence name and ".sxml").
    SequencePersister(const std::string& filePath, const std::string& fileName);
    ~SequencePersister() override;

    void visit(Sequence* sequence) override;
    void visit(Layer* layer) override;
    void visit(InternalVideoFile* video) override;
    void visit(PatternFile* pattern) override;
    void visit(SystemVideoFile* video) override;

    // Nothing for null; false when the file could not be written (logged).
    bool persistSequence(Sequence* sequence);
    // The new sequence, owned by the caller; null on failure, which is logged.
    Sequence* loadSequence();
    // The most bytes the writer takes for the sequence with the visuals added
    // and those removed taken out: the visuals' own lines are counted, the
    // few lines around them reckoned at most.
    long reckonedSize(Sequence* sequence, const std::vector<VisualPositionElement*>& added,
                      const std::vector<VisualPositionElement*>& removed);
    // The bytes the writer writes for the sequence, every line counted: the
    // whole document is built. -1 when it cannot be printed.
    long writtenSize(Sequence* sequence);
    // Whether the sequence with the visuals added (each to the layer of its
    // index) and those removed taken out is written within the size the
    // reader takes, the answer the reader would give.
    bool fitsWhenWritten(Sequence* sequence, const std::vector<VisualPositionElement*>& added,
                         const std::vector<VisualPositionElement*>& removed);
    // Whether the sequence as it is written, and that many bytes more, is
    // within the size the reader takes: reckoned where that is far, counted
    // as the reader counts near it.
    bool fitsWith(Sequence* sequence, long more);
    // The bytes the visuals added take beyond those the removed ones give back.
    long growth(const std::vector<VisualPositionElement*>& added, const std::vector<VisualPositionElement*>& removed);
    // The bytes the layers' own lines take more once the visuals added join
    // the layers of their indexes and those removed leave the layers holding
    // them: a layer without visuals is written as one short element.
    long layerGrowth(Sequence* sequence, const std::vector<VisualPositionElement*>& added,
                     const std::vector<VisualPositionElement*>& removed);
    // The bytes the sequence's visuals take more once their zone is written
    // under the name writeZoneAs gave it; 0 for a sequence with no visual
    // of that zone.
    long zoneGrowth(Sequence* sequence);
    // The zone name a visual of that zone id is written with.
    std::string zoneNameOf(long long zoneId);
    // Writes the visuals of that zone under another name instead: to measure
    // a rename, a removal that leaves them to the default zone, or a zone
    // brought back.
    void writeZoneAs(long long zoneId, const std::string& name);
    // Plays the sequence once at half its length and has the image service
    // save that frame; without an image service or a frame nothing is written.
    void saveSequenceThumbnail(Sequence* sequence);

    Layer* loadLayer(TiXmlElement* layerElement);
    // Creates the element its "type" names; null for an element that is skipped.
    VisualPositionElement* loadVisualPositionElement(Layer* layer, TiXmlElement* element);
    // The attributes every kind shares; false when a value is out of range.
    bool loadVisualPositionElement(Layer* layer, VisualPositionElement* visual, TiXmlElement* element);
    bool loadPatternElement(Layer* layer, PatternFile* pattern, TiXmlElement* element);

private:
    // The document the writer makes of the sequence, in `document`.
    void buildDocument(Sequence* sequence);
    // The bytes the writer gives the visual inside its layer.
    long writtenSize(VisualPositionElement* visual);
    // The bytes the writer writes for the sequence but its visuals' lines:
    // the declaration, the root's lines and each layer's own. -1 when they
    // cannot be printed.
    long linesAroundVisuals(Sequence* sequence);
    // The bytes the layer's lines take more around visuals than without any.
    long openLayerBytes(Layer* layer);
    void writeLayerAttributes(TiXmlElement* element, Layer* layer);
    void visitVisualElement(VisualElement* visual, TiXmlElement* element);
    TiXmlElement* visitVisualPositionElement(VisualPositionElement* visual);
    void visitVideo(VisualPositionElement* video);
    // The id of the zone of that name, or -1 (the default zone) when no zone has it.
    long long zoneIdFor(const std::string& name);

    TiXmlElement* sequenceElement;
    TiXmlElement* layerElement;
    bool zoneRenamed = false;
    long long renamedZoneId = 0;
    bool renamedZoneIsDefault = false;
    std::string zoneOldName;
    std::string zoneNewName;
    std::unique_ptr<TiXmlDocument> document;
    std::string filePath;
    std::string fileName;
    // The zones by name, read once per file: a file may name a zone on every visual.
    std::unordered_map<std::string, long long> zoneIds;
    bool zoneIdsRead = false;
    // What the visuals read so far take in the written file; a file whose
    // visuals would not be saved within the size it is read at is refused.
    long visualBytes = 0;
    bool zoneIdsListed = false;
};
