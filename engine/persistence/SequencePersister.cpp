/*
 * Turns a Sequence into an XML document by visiting it (the sequence, then each layer, then each
 * visual), and either saves that document under the file-size limit or measures it; it also reads
 * a sequence file back into a new Sequence and draws a thumbnail. The measuring methods
 * (writtenSize, reckonedSize, growth, layerGrowth, zoneGrowth, fitsWith) estimate a change's bytes
 * from each visual's own line, written into a throwaway layer, without building the whole file.
 * Zone ids become names on writing (zoneNameOf, which honours a rename set by writeZoneAs) and
 * names become ids on reading (zoneIdFor, which lists the zones once per persister). The document,
 * sequenceElement and layerElement are shared by the visits: each visit writes only while its
 * parent element is set, so buildDocument clears them around a visit.
 */
#include "persistence/SequencePersister.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <sys/stat.h>
#include <unistd.h>

#include <tinyxml.h>

#include "core/PendingClose.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "model/InternalVideoFile.h"
#include "model/Layer.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"
#include "model/SequenceFiles.h"
#include "model/SystemVideoFile.h"
#include "model/VisualPositionElement.h"
#include "model/Zone.h"
#include "core/FileNameGuard.h"
#include "persistence/SequencePictureDrawer.h"
#include "persistence/VisualEffectPersister.h"
#include "persistence/XmlHelpers.h"
#include "persistence/ZoneNameCut.h"
#include "services/ImageServiceWrapper.h"
#include "services/TrellScriptServiceWrapper.h"
#include "services/ZoneService.h"

namespace {

// Size and frame rate handed to the sequence drawer for the thumbnail.
const int kThumbnailWidth = 256;
const int kThumbnailHeight = 192;
const int kThumbnailFPS = 40;
// A pattern script takes at most this many colours: its control block holds ten.
const int kMaxPatternColors = 10;
// One slot per layer index from 0 to MaxLayerIndex; it sizes the duplicate-index table in
// loadSequence, and loadLayer bounds the index by it.
const int kLayerSlots = VisualPositionElement::MaxLayerIndex + 1;

Trace& trace() { return T_StaticSingleton<Trace>::Instance(); }

// Falls back step by step: the zone service's zone, or its default zone for an unknown id; else
// the application's zone map, or its default zone; else a fixed name. An id with no zone is
// therefore written under the default zone's name.
std::string zoneNameFor(long long zoneId) {
    ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
    if (auto zoneService = services.getZoneService()) {
        Zone* zone = zoneService->getZone(zoneId);
        if (!zone) zone = zoneService->getDefaultZone();
        if (zone) return zone->getName();
    }
    if (auto application = services.getApplication()) {
        auto found = application->getZones().find(zoneId);
        if (found != application->getZones().end()) return found->second->getName();
        return application->getDefaultZone()->getName();
    }
    return "Default zone";
}

// The id the zone service gives the zone of that name, or -1 (the default
// zone) when no zone has it.
long long zoneIdByLookup(ZoneService& zoneService, const std::string& name) {
    // The default zone too, when named: a canvas resize adjusts the visuals by
    // their zone id. An unknown name, for which the service answers the
    // default zone, stays without a zone.
    Zone* zone = zoneService.getZone(name);
    // Example: for "Stage", when no zone has that name, the service answers the default zone,
    // whose name differs, so -1 is returned; asked for the default zone's own name, the answer is
    // its real id.
    if (!zone || (zone == zoneService.getDefaultZone() && zone->getName() != name)) return -1;
    return zone->getId();
}

}  // namespace

// The first call fills zoneIds, from the zone service when it can list them, else from the
// application's zone map. Later calls only look names up there, with -1 for a name not found.
// zoneIdsRead is set even when neither source exists; with no service, every lookup then answers
// -1.
long long SequencePersister::zoneIdFor(const std::string& name) {
    ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
    if (!zoneIdsRead) {
        zoneIdsRead = true;
        if (auto zoneService = services.getZoneService()) {
            zoneIdsListed = zoneService->getZoneIdsByName(zoneIds);
        } else if (auto application = services.getApplication()) {
            // Without a zone service the application's map is complete, so it counts as listed.
            for (const auto& entry : application->getZones()) zoneIds.emplace(entry.second->getName(), entry.first);
            zoneIdsListed = true;
        }
    }
    if (zoneIdsListed) {
        auto found = zoneIds.find(name);
        return found == zoneIds.end() ? -1 : found->second;
    }
    // A service that cannot list its zones answers one name at a time.
    auto zoneService = services.getZoneService();
    // Reached only when the zone service gave no list: each name is asked for separately, with no
    // cache.
    return zoneService ? zoneIdByLookup(*zoneService, name) : -1;
}

SequencePersister::SequencePersister(const std::string& filePath, const std::string& fileName)
    : sequenceElement(nullptr), layerElement(nullptr), filePath(filePath), fileName(fileName) {}

SequencePersister::~SequencePersister() = default;

// The parent pointers are cleared before the visit so visuals cannot land in an element of an
// earlier document, and again after, because they point into the document that the caller resets.
void SequencePersister::buildDocument(Sequence* sequence) {
    document = std::make_unique<TiXmlDocument>(filePath.c_str());
    sequenceElement = nullptr;
    layerElement = nullptr;
    sequence->acceptVisit(this);
    sequenceElement = nullptr;
    layerElement = nullptr;
}

// Builds the whole document, then saves it under kMaxSequenceFileSize; the document is dropped
// whether or not the save succeeded.
bool SequencePersister::persistSequence(Sequence* sequence) {
    if (!sequence) return false;
    buildDocument(sequence);
    bool saved = saveXmlDocument(*document, filePath, kMaxSequenceFileSize);
    document.reset();
    return saved;
}

// The exact written size of the whole sequence, from a full build; a negative measurement is
// returned as it is.
long SequencePersister::writtenSize(Sequence* sequence) {
    if (!sequence) return 0;
    buildDocument(sequence);
    const long size = xmlDocumentSize(*document);
    document.reset();
    return size;
}

// Writes the one visual into a stack Layer element, swapped in for layerElement and restored
// afterwards, so any state of the persister is left as it was. The Element that the visit links is
// owned by that layer and freed with it. A visual whose visit writes nothing measures 0.
long SequencePersister::writtenSize(VisualPositionElement* visual) {
    TiXmlElement layer("Layer");
    TiXmlElement* kept = layerElement;
    layerElement = &layer;
    visual->acceptVisit(this);
    layerElement = kept;
    // Each visual is a line of its own, two levels in.
    const TiXmlElement* written = layer.FirstChildElement();
    return written ? 1 + xmlElementSize(*written, 2) : 0;
}

namespace {

// Around the visuals' lines the writer puts a line or two per layer and a few
// for the root: at most this many bytes.
long bytesAroundVisuals(const Sequence& sequence) { return 64L * sequence.getLayerCount() + 128; }

// The bytes the text takes as an attribute's value, escaped as the writer does.
long writtenValueSize(const std::string& text) {
    // Example: "A&B" is written as "A&amp;B", so it takes 7 bytes rather than 3.
    std::string escaped;
    TiXmlBase::EncodeString(text, &escaped);
    return static_cast<long>(escaped.size());
}

}  // namespace

// Shared by the writer and both measurements, so a measured layer line always matches the written
// one.
void SequencePersister::writeLayerAttributes(TiXmlElement* element, Layer* layer) {
    appendAttributeInt(element, "index", layer->getIndex());
    appendAttributeBool(element, "enabled", layer->isEnabled());
}

// Without visuals a layer is written as one self-closed line; with them it has an opening line and
// a closing line. This answers the difference: the size with one child, less that child's line as
// writtenSize counts it, less the size of the layer alone.
long SequencePersister::openLayerBytes(Layer* layer) {
    TiXmlElement element("Layer");
    writeLayerAttributes(&element, layer);
    const long alone = xmlElementSize(element, 1);
    // LinkEndChild passes the child to element, which frees it on return.
    TiXmlElement* visual = new TiXmlElement("Element");
    element.LinkEndChild(visual);
    // Less the visual's own line, as writtenSize counts it.
    return xmlElementSize(element, 1) - (1 + xmlElementSize(*visual, 2)) - alone;
}

// An estimate: the fixed allowance of bytesAroundVisuals (for 3 layers, 64*3+128 = 320 bytes) plus
// the line of each visual kept, that is not in removed, and of each non-null visual in added.
// Layers that change between empty and non-empty are not counted here.
long SequencePersister::reckonedSize(Sequence* sequence, const std::vector<VisualPositionElement*>& added,
                                     const std::vector<VisualPositionElement*>& removed) {
    if (!sequence) return 0;
    long written = bytesAroundVisuals(*sequence);
    for (int i = 0; i < sequence->getLayerCount(); ++i) {
        const Layer* layer = sequence->getLayer(i);
        for (int j = 0; layer && j < layer->getElementsCount(); ++j) {
            VisualPositionElement* visual = layer->getVisualElement(j);
            if (std::find(removed.begin(), removed.end(), visual) == removed.end()) written += writtenSize(visual);
        }
    }
    for (VisualPositionElement* visual : added)
        if (visual) written += writtenSize(visual);
    return written;
}

bool SequencePersister::fitsWhenWritten(Sequence* sequence, const std::vector<VisualPositionElement*>& added,
                                        const std::vector<VisualPositionElement*>& removed) {
    // The bytes the change adds to the visuals' lines and to the layers' open and close lines,
    // checked against the file limit.
    return fitsWith(sequence, growth(added, removed) + layerGrowth(sequence, added, removed));
}

// A null sequence always fits. The cheap test with the allowance comes first; only when that fails
// is the allowance replaced by the exact size of the lines around the visuals. Example: reckoned
// 1000 with a 320-byte allowance and 200 exact bytes around gives 880 + more against the limit.
bool SequencePersister::fitsWith(Sequence* sequence, long more) {
    if (!sequence) return true;
    const long reckoned = reckonedSize(sequence, {}, {});
    if (reckoned + more <= kMaxSequenceFileSize) return true;
    // Near the limit every byte counts, as the reader counts a file there:
    // the visuals' lines as measured, the lines around them as written.
    const long around = linesAroundVisuals(sequence);
    // An unmeasurable skeleton (-1) counts as not fitting.
    return around >= 0 && reckoned - bytesAroundVisuals(*sequence) + around + more <= kMaxSequenceFileSize;
}

long SequencePersister::linesAroundVisuals(Sequence* sequence) {
    // The document without its visuals, one stand-in kept in each layer that
    // has any, so that the layer is written open and closed around them as
    // it is then; the stand-ins' lines are taken out again.
    TiXmlDocument skeleton;
    skeleton.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    TiXmlElement* root = new TiXmlElement("Sequence");
    skeleton.LinkEndChild(root);
    long standIns = 0;
    for (int i = 0; i < sequence->getLayerCount(); ++i) {
        Layer* layer = sequence->getLayer(i);
        if (!layer) continue;
        TiXmlElement* element = new TiXmlElement("Layer");
        root->LinkEndChild(element);
        writeLayerAttributes(element, layer);
        // A layer without visuals stays self-closed, as the writer writes it.
        if (layer->getElementsCount() == 0) continue;
        TiXmlElement* standIn = new TiXmlElement("Element");
        element->LinkEndChild(standIn);
        standIns += 1 + xmlElementSize(*standIn, 2);
    }
    const long size = xmlDocumentSize(skeleton);
    // -1 when the document could not be measured; fitsWith treats that as not fitting.
    return size < 0 ? -1 : size - standIns;
}

long SequencePersister::growth(const std::vector<VisualPositionElement*>& added,
                               const std::vector<VisualPositionElement*>& removed) {
    // Negative when the change gives back more than it takes; each visual is measured as it is
    // now, so the callers pass new states in added and old ones in removed.
    long bytes = 0;
    for (VisualPositionElement* visual : added)
        if (visual) bytes += writtenSize(visual);
    for (VisualPositionElement* visual : removed)
        if (visual) bytes -= writtenSize(visual);
    return bytes;
}

long SequencePersister::layerGrowth(Sequence* sequence, const std::vector<VisualPositionElement*>& added,
                                    const std::vector<VisualPositionElement*>& removed) {
    if (!sequence) return 0;
    // How many visuals each layer holds more or fewer after the change.
    std::unordered_map<const Layer*, long> change;
    // A removed visual leaves the layer it is in now.
    for (VisualPositionElement* visual : removed)
        if (visual) --change[visual->getLayer()];
    // An added visual goes to the layer at its index, as an insertion or a move puts it.
    for (VisualPositionElement* visual : added)
        if (visual) ++change[sequence->getLayer(visual->getLayerIndex())];
    // Only a layer that passes between empty and non-empty changes size. Example: a layer with 1
    // visual, that visual removed and none added, goes from 1 to 0 and gives back openLayerBytes.
    // A cue moved from layer 1 to layer 2 counts -1 on layer 1 and +1 on layer 2.
    long bytes = 0;
    // Stops at once when no visual changed layer counts.
    for (int i = 0; i < sequence->getLayerCount() && !change.empty(); ++i) {
        Layer* layer = sequence->getLayer(i);
        auto found = change.find(layer);
        if (!layer || found == change.end()) continue;
        const long before = layer->getElementsCount();
        const long after = before + found->second;
        if ((before > 0) != (after > 0)) bytes += after > 0 ? openLayerBytes(layer) : -openLayerBytes(layer);
    }
    return bytes;
}

// 0 unless writeZoneAs was called first. Otherwise each visual adds the escaped length of the name
// it would be written with, less that of its present name. Example: renaming "Front" to "Front
// stage" adds 6 bytes per visual of that zone, so 60 for ten visuals.
long SequencePersister::zoneGrowth(Sequence* sequence) {
    if (!sequence || !zoneRenamed) return 0;
    // Looked up once per zone id: a sequence may name a zone on every visual.
    std::unordered_map<long long, long> grownBy;
    long bytes = 0;
    for (int i = 0; i < sequence->getLayerCount(); ++i) {
        const Layer* layer = sequence->getLayer(i);
        for (int j = 0; layer && j < layer->getElementsCount(); ++j) {
            const long long zoneId = layer->getVisualElement(j)->getVisualSettings().getZoneId();
            auto found = grownBy.find(zoneId);
            if (found == grownBy.end())
                found = grownBy
                            .emplace(zoneId, writtenValueSize(zoneNameOf(zoneId)) -
                                                 writtenValueSize(zoneNameFor(zoneId)))
                            .first;
            bytes += found->second;
        }
    }
    return bytes;
}

// The name a visual's zone id is written under, with the pending rename applied.
std::string SequencePersister::zoneNameOf(long long zoneId) {
    std::string name = zoneNameFor(zoneId);
    if (!zoneRenamed) return name;
    // The default zone's name is also written for a zone no longer there.
    if (zoneId == renamedZoneId || (renamedZoneIsDefault && name == zoneOldName)) return zoneNewName;
    return name;
}

// zoneRenamed stays false until every field is set, so zoneNameFor here reads the name before the
// rename. The default-zone test uses the zone service when there is one, else the application.
void SequencePersister::writeZoneAs(long long zoneId, const std::string& name) {
    zoneRenamed = false;
    renamedZoneId = zoneId;
    zoneOldName = zoneNameFor(zoneId);
    zoneNewName = name;
    renamedZoneIsDefault = false;
    ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
    if (auto zoneService = services.getZoneService()) {
        Zone* zone = zoneService->getDefaultZone();
        renamedZoneIsDefault = zone && zone->getId() == zoneId;
    } else if (auto application = services.getApplication()) {
        renamedZoneIsDefault = application->getDefaultZone()->getId() == zoneId;
    }
    zoneRenamed = true;
}

// Does nothing without a document, for example while writtenSize measures a visual alone. Layers
// are written in the sequence's order.
void SequencePersister::visit(Sequence* sequence) {
    if (!document) return;
    document->LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    sequenceElement = new TiXmlElement("Sequence");
    document->LinkEndChild(sequenceElement);
    for (int i = 0; i < sequence->getLayerCount(); ++i) sequence->getLayer(i)->acceptVisit(this);
}

// A layer is written even when empty, as one self-closed line.
void SequencePersister::visit(Layer* layer) {
    if (!sequenceElement) return;
    layerElement = new TiXmlElement("Layer");
    sequenceElement->LinkEndChild(layerElement);
    writeLayerAttributes(layerElement, layer);
    for (int i = 0; i < layer->getElementsCount(); ++i) layer->getVisualElement(i)->acceptVisit(this);
}

void SequencePersister::visit(InternalVideoFile* video) { visitVideo(video); }

void SequencePersister::visit(SystemVideoFile* video) { visitVideo(video); }

// Both video kinds share the common attributes and effects, with nothing of their own.
void SequencePersister::visitVideo(VisualPositionElement* video) {
    if (!layerElement) return;
    TiXmlElement* element = visitVisualPositionElement(video);
    layerElement->LinkEndChild(element);
    visitVisualElement(video, element);
}

// Text and font are written only when text is supported, rotation and shape only when supported,
// and the reader reads them under the same flags.
void SequencePersister::visit(PatternFile* pattern) {
    if (!layerElement) return;
    TiXmlElement* element = visitVisualPositionElement(pattern);
    const PatternSettings& settings = pattern->getPatternSettings();
    appendAttributeBool(element, "textSupported", settings.isTextSupported());
    if (settings.isTextSupported()) {
        appendAttributeString(element, "text", settings.getText());
        appendAttributeString(element, "font", settings.getFontName());
    }
    appendAttributeBool(element, "rotationSupported", settings.isRotationSupported());
    if (settings.isRotationSupported()) appendAttributeInt(element, "rotation", settings.getRotation());
    appendAttributeBool(element, "shapeSupported", settings.isShapeSupported());
    if (settings.isShapeSupported()) appendAttributeInt(element, "shape", settings.getShape());
    int count = settings.getColorsNumberSupported();
    appendAttributeInt(element, "colorsNumberSupported", count);
    const std::vector<int>& colors = settings.getColors();
    // At most count colours are written, and no more than the list holds; the reader fills the
    // missing ones from the previous colour.
    for (int i = 0; i < count && i < static_cast<int>(colors.size()); ++i) {
        char name[24];
        snprintf(name, sizeof name, "color%d", i);
        appendAttributeInt(element, name, colors[i]);
    }
    layerElement->LinkEndChild(element);
    visitVisualElement(pattern, element);
}

// The returned element is not linked yet: the caller adds its own attributes, then links it to
// layerElement. The zone name goes through zoneNameOf, so a pending rename is written.
TiXmlElement* SequencePersister::visitVisualPositionElement(VisualPositionElement* visual) {
    TiXmlElement* element = new TiXmlElement("Element");
    const VisualSettings& visualSettings = visual->getVisualSettings();
    const MixingSettings& mixing = visual->getMixingSettings();
    appendAttributeString(element, "name", visual->getName());
    appendAttributeInt(element, "start", visual->getStartCell());
    appendAttributeInt(element, "duration", visual->getDurationInCells());
    appendAttributeInt(element, "type", visual->getVisualPositionElementType());
    appendAttributeInt(element, "color", visual->getColorValue());
    appendAttributeString(element, "zone", zoneNameOf(visualSettings.getZoneId()));
    appendAttributeInt(element, "playMode", visualSettings.getPlayMode());
    appendAttributeInt(element, "playTimes", visualSettings.getPlayTimes());
    appendAttributeBool(element, "layerOccupied", visualSettings.isLayerOccupied());
    appendAttributeInt(element, "copyMode", mixing.getCopyMode());
    appendAttributeInt(element, "transparency", mixing.getTransparency());
    appendAttributeInt(element, "maskMode", mixing.getMaskMode());
    appendAttributeInt(element, "maskFilterType", mixing.getMaskFilterType());
    appendAttributeInt(element, "maskCenter", mixing.getMaskCenter());
    appendAttributeInt(element, "maskWidth", mixing.getMaskWidth());
    appendAttributeInt(element, "maskSlope", mixing.getMaskSlope());
    return element;
}

void SequencePersister::visitVisualElement(VisualElement* visual, TiXmlElement* element) {
    // The visual's effect goes under "visual_effect"; a positioned visual also writes a copy of
    // its mixing settings' RGB effect under "rgb_effect".
    VisualEffectPersister("visual_effect", element).persistVisualEffect(visual->getEffect());
    if (auto* positioned = dynamic_cast<VisualPositionElement*>(visual)) {
        auto rgb = std::make_shared<VisualEffect>(positioned->getMixingSettings().getRGBEffect());
        VisualEffectPersister("rgb_effect", element).persistVisualEffect(rgb);
    }
}

// Loads under the size limit, then checks that fileName ends filePath and is longer than the
// extension. The name is fileName with its last extension-length characters removed, whatever they
// are, and the sequence's path is the rest of filePath, so it ends with the separator.
Sequence* SequencePersister::loadSequence() {
    document = std::make_unique<TiXmlDocument>(filePath.c_str());
    if (!loadXmlDocument(*document, filePath, kMaxSequenceFileSize)) {
        trace().UserError("Sequence file '%s' was not loaded", filePath.c_str());
        return nullptr;
    }
    std::string extension(kSequenceFileExtension);
    if (fileName.size() <= extension.size() || filePath.size() < fileName.size() ||
        filePath.compare(filePath.size() - fileName.size(), fileName.size(), fileName) != 0) {
        trace().UserError("Sequence file '%s' was not loaded", filePath.c_str());
        return nullptr;
    }
    // Held in a unique_ptr so that every early return frees the half-read sequence.
    std::unique_ptr<Sequence> sequence(new Sequence());
    sequence->setName(fileName.substr(0, fileName.size() - extension.size()));
    sequence->setSequencePath(filePath.substr(0, filePath.size() - fileName.size()));

    TiXmlElement* root = document->FirstChildElement("Sequence");
    if (!root) {
        trace().UserError("Sequence file '%s' is missing root sequence element", filePath.c_str());
        return nullptr;
    }
    // Indexes are already bounded by loadLayer, which returns null for any outside 0 to
    // MaxLayerIndex.
    bool usedIndexes[kLayerSlots] = {};
    for (TiXmlElement* layerXml = root->FirstChildElement("Layer"); layerXml;
         layerXml = layerXml->NextSiblingElement("Layer")) {
        // A pending close stops the reading here and in loadLayer; the check after the loop then
        // gives back no sequence.
        if (PendingClose::stopped()) break;
        // visualBytes runs across all layers; it is rewound when a duplicate layer is dropped, so
        // its visuals do not count.
        const long bytesBefore = visualBytes;
        Layer* layer = loadLayer(layerXml);
        if (!layer) continue;
        // The busy-cell grid has one row per layer index: a second layer of an
        // index would share (and free) the first one's cells.
        if (usedIndexes[layer->getIndex()]) {
            trace().UserError("Sequence file '%s': a second layer %d is left out", filePath.c_str(),
                              layer->getIndex());
            delete layer;
            visualBytes = bytesBefore;
            continue;
        }
        usedIndexes[layer->getIndex()] = true;
        sequence->addLayer(layer);
        // Reading stops once the visuals alone pass the limit; the check below then refuses the
        // file.
        if (visualBytes > kMaxSequenceFileSize) break;
    }
    // A file of short elements grows when every value is written out: what is
    // read must be saved within the size it is read at. Only near the limit is
    // the whole text counted.
    long written = visualBytes;
    const long around = bytesAroundVisuals(*sequence);
    // Example: 2 layers have a 256-byte allowance; with visuals at the limit less 100 the sum
    // passes the limit, so the whole document is built and measured exactly. Over the limit
    // already, or well under it, nothing is built.
    if (written <= kMaxSequenceFileSize && written + around > kMaxSequenceFileSize) {
        buildDocument(sequence.get());
        written = xmlDocumentSize(*document);
    }
    document.reset();
    // A negative, unmeasurable size is refused like an oversize one.
    if (written < 0 || written > kMaxSequenceFileSize) {
        trace().UserError("Sequence file '%s' was not loaded: saved, it would take more than %ld bytes",
                          filePath.c_str(), kMaxSequenceFileSize);
        return nullptr;
    }
    // Cut short by a close: half a sequence is no sequence of the user's.
    if (PendingClose::stopped()) return nullptr;
    return sequence.release();
}

// A missing index reads as 0 and a missing enabled flag as disabled.
Layer* SequencePersister::loadLayer(TiXmlElement* layerXml) {
    int index = 0;
    queryIntAttribute(layerXml, "index", index);
    if (index < 0 || index >= kLayerSlots) {
        trace().UserError("Sequence file '%s': layer index %d is out of range, the layer is left out",
                          filePath.c_str(), index);
        return nullptr;
    }
    int enabled = 0;
    queryIntAttribute(layerXml, "enabled", enabled);
    std::unique_ptr<Layer> layer(new Layer(index));
    layer->setEnabled(enabled != 0);
    for (TiXmlElement* element = layerXml->FirstChildElement("Element"); element;
         element = element->NextSiblingElement("Element")) {
        if (PendingClose::stopped()) break;
        VisualPositionElement* visual = loadVisualPositionElement(layer.get(), element);
        if (!visual) continue;
        layer->addElement(visual);
        // Each visual that is kept adds its written line to the running total in visualBytes.
        visualBytes += writtenSize(visual);
        // The layer is returned with the visuals read so far; loadSequence then sees the total
        // over the limit and refuses the file.
        if (visualBytes > kMaxSequenceFileSize) break;
    }
    return layer.release();
}

// A visual without a name or of an unknown type is skipped. The unique_ptr frees a visual that
// fails to read, and the pattern pointer picks the pattern reader with no cast.
VisualPositionElement* SequencePersister::loadVisualPositionElement(Layer* layer, TiXmlElement* element) {
    int type = 0;
    queryIntAttribute(element, "type", type);
    const char* name = element->Attribute("name");
    if (!name) return nullptr;
    std::unique_ptr<VisualPositionElement> visual;
    PatternFile* pattern = nullptr;
    switch (type) {
    case VISUAL_TYPE_INTERNAL_VIDEO:
        visual.reset(new InternalVideoFile(name));
        break;
    case VISUAL_TYPE_PATTERN:
        pattern = new PatternFile(name);
        visual.reset(pattern);
        break;
    case VISUAL_TYPE_SYSTEM_VIDEO:
        visual.reset(new SystemVideoFile(name));
        break;
    default:
        return nullptr;
    }
    bool ok = pattern ? loadPatternElement(layer, pattern, element)
                      : loadVisualPositionElement(layer, visual.get(), element);
    return ok ? visual.release() : nullptr;
}

bool SequencePersister::loadVisualPositionElement(Layer* layer, VisualPositionElement* visual,
                                                  TiXmlElement* element) {
    // Used when an attribute is missing: one play, copy mode TRANSFERT_TRANS, transparency 128.
    int start = 0, duration = 0, color = 0, playMode = 0, playTimes = 1, layerOccupied = 0;
    int copyMode = TRANSFERT_TRANS, transparency = 128, maskMode = 0, maskFilterType = 0, maskCenter = 0, maskWidth = 0,
        maskSlope = 0;
    queryIntAttribute(element, "start", start);
    queryIntAttribute(element, "duration", duration);
    queryIntAttribute(element, "color", color);
    queryIntAttribute(element, "playMode", playMode);
    queryIntAttribute(element, "playTimes", playTimes);
    queryIntAttribute(element, "layerOccupied", layerOccupied);
    queryIntAttribute(element, "copyMode", copyMode);
    queryIntAttribute(element, "transparency", transparency);
    queryIntAttribute(element, "maskMode", maskMode);
    queryIntAttribute(element, "maskFilterType", maskFilterType);
    queryIntAttribute(element, "maskCenter", maskCenter);
    queryIntAttribute(element, "maskWidth", maskWidth);
    queryIntAttribute(element, "maskSlope", maskSlope);

    // Start and end index the busy-cell grid and the playback: a visual that
    // does not fit the grid is left out rather than moved.
    const long long maxCells = VisualPositionElement::MaxCells;
    // A visual of zero length still takes one cell, by std::max. The sum is formed in long long,
    // so a start near INT_MAX cannot wrap. Example: start MaxCells-1 with duration 0 fits; start
    // MaxCells does not.
    if (start < 0 || duration < 0 || static_cast<long long>(start) + std::max(duration, 1) > maxCells) {
        trace().UserError("Sequence file '%s': visual '%s' at cell %d for %d cells is out of range, it is left out",
                          filePath.c_str(), visual->getName().c_str(), start, duration);
        return false;
    }

    visual->setEffect(VisualEffectPersister("visual_effect", element).loadVisualEffect());
    // An "rgb_effect" element in the file both sets the control's values and enables it.
    if (auto rgb = VisualEffectPersister("rgb_effect", element).loadVisualEffect()) {
        VisualEffect& control = visual->getMixingSettings().getRGBEffect();
        control.copy(*rgb);
        control.setEnabled(true);
    }

    visual->setDurationInCells(duration);
    visual->setStartCell(start);
    // Without a layer the index is 0.
    visual->setLayerIndex(layer ? layer->getIndex() : 0);
    visual->setLayer(layer);
    // Values are checked as the model's setters check them; what a setter
    // would change is said in the log, with what is used instead.
    auto checked = [&](const char* what, int read, int used) {
        if (read != used)
            trace().UserError("Sequence file '%s': visual '%s' has %s %d, %d is used", filePath.c_str(),
                              visual->getName().c_str(), what, read, used);
    };
    VisualSettings& settings = visual->getVisualSettings();
    settings.setPlayMode(static_cast<PlayMode>(playMode));
    checked("play mode", playMode, static_cast<int>(settings.getPlayMode()));
    // Clamped into 1..65535 so that the cast to uint16_t cannot wrap.
    settings.setPlayTimes(static_cast<uint16_t>(std::clamp(playTimes, 1, 0xFFFF)));
    checked("play times", playTimes, static_cast<int>(settings.getPlayTimes()));
    settings.setLayerOccupied(layerOccupied != 0);
    visual->setColorValue(color);
    MixingSettings& mixing = visual->getMixingSettings();
    mixing.setCopyMode(static_cast<Transfert_modes>(copyMode));
    checked("copy mode", copyMode, static_cast<int>(mixing.getCopyMode()));
    mixing.setMaskMode(static_cast<Mask_modes>(maskMode));
    checked("mask mode", maskMode, static_cast<int>(mixing.getMaskMode()));
    mixing.setMaskFilterType(maskFilterType);
    mixing.setMaskCenter(maskCenter);
    mixing.setMaskWidth(maskWidth);
    mixing.setMaskSlope(maskSlope);
    mixing.setTransparency(transparency);
    checked("transparency", transparency, mixing.getTransparency());

    // A missing zone, or a name matching no zone, leaves the visual's zone id as its settings
    // already hold it.
    const char* zone = element->Attribute("zone");
    if (zone) {
        // A zone whose name was longer is read under its name cut as the
        // project's reader cut it: marked when another zone began alike.
        const std::string name(zone);
        long long zoneId = -1;
        // The marked form is tried before the plain one, so a name cut beside a zone that began
        // alike finds the zone it was meant for.
        if (ZoneNameCut::overlong(name)) {
            zoneId = zoneIdFor(ZoneNameCut::marked(name));
            if (zoneId == -1) zoneId = zoneIdFor(ZoneNameCut::plain(name));
        } else {
            zoneId = zoneIdFor(name);
        }
        if (zoneId != -1) settings.setZoneId(zoneId);
    }
    return true;
}

// The common attributes first; a visual they refuse is refused here too. Each value is read only
// when its flag is set, as the writer writes it.
bool SequencePersister::loadPatternElement(Layer* layer, PatternFile* pattern, TiXmlElement* element) {
    if (!loadVisualPositionElement(layer, pattern, element)) return false;
    PatternSettings& settings = pattern->getPatternSettings();

    int value = 0;
    queryIntAttribute(element, "rotationSupported", value);
    settings.setRotationSupported(value != 0);
    if (settings.isRotationSupported()) {
        value = 0;
        queryIntAttribute(element, "rotation", value);
        settings.setRotation(value);
    }

    value = 0;
    queryIntAttribute(element, "textSupported", value);
    settings.setTextSupported(value != 0);
    if (settings.isTextSupported()) {
        if (const char* text = element->Attribute("text")) settings.setText(text);
        if (const char* font = element->Attribute("font")) {
            // The script service knows the installed fonts; without it the name
            // is kept as written.
            if (auto script = T_StaticSingleton<ServiceManager>::Instance().getTrellScriptService()) {
                // The stored name is the service's own name for the index found, so it may differ
                // from what the file says.
                int index = script->getFontIndexForName(font);
                settings.setFontName(script->getFontNameForIndex(index));
                settings.setFontIndex(index);
            } else {
                settings.setFontName(font);
            }
        }
    }

    value = 0;
    queryIntAttribute(element, "shapeSupported", value);
    settings.setShapeSupported(value != 0);
    if (settings.isShapeSupported()) {
        value = 0;
        queryIntAttribute(element, "shape", value);
        settings.setShape(value);
    }

    int count = 0;
    queryIntAttribute(element, "colorsNumberSupported", count);
    // Example: 12 colours are cut to 10 and logged; -1 becomes 0.
    if (count < 0 || count > kMaxPatternColors) {
        int kept = std::clamp(count, 0, kMaxPatternColors);
        trace().UserError("Sequence file '%s': pattern '%s' asks for %d colours, %d are taken", filePath.c_str(),
                          pattern->getName().c_str(), count, kept);
        count = kept;
    }
    settings.setColorsNumberSupported(count);
    std::vector<int>& colors = settings.getColors();
    // The list only grows: colours beyond count that were already there are kept.
    if (static_cast<int>(colors.size()) < count) colors.resize(count, 0);
    int previous = 0;
    // A missing colour repeats the one before it, and a missing first colour is 0. Example:
    // color0=5, color1 missing and color2=7 give 5, 5, 7.
    for (int i = 0; i < count; ++i) {
        char name[24];
        snprintf(name, sizeof name, "color%d", i);
        int color = previous;
        queryIntAttribute(element, name, color);
        colors[i] = color;
        previous = color;
    }
    return true;
}

// Nothing is drawn without an image service, a folder, a path from FileNameGuard or an installed
// drawer. The canvas is the default zone's rectangle, or 100 by 100 without a zone service.
void SequencePersister::saveSequenceThumbnail(Sequence* sequence) {
    if (!sequence) return;
    ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
    auto imageService = services.getImageService();
    if (!imageService) {
        trace().UserLog("Thumbnail of sequence '%s' not drawn: no image service", sequence->getName().c_str());
        return;
    }
    std::string folder = sequence->getSequencePath();
    std::string path = folder.empty() ? std::string()
                                      : FileNameGuard::pathInFolder(folder, sequence->getName(),
                                                                    kThumbnailFileExtension, "Thumbnail");
    if (path.empty()) return;

    CRect canvas{0, 0, 100, 100};
    if (auto zoneService = services.getZoneService()) canvas = zoneService->getDefaultZoneRectangle();
    auto drawer = SequencePictureDrawer::installed();
    if (!drawer) {
        trace().UserLog("Thumbnail of sequence '%s' not drawn: no sequence player", sequence->getName().c_str());
        return;
    }
    const bool drawn = drawer->draw(sequence, kThumbnailWidth, kThumbnailHeight, kThumbnailFPS, canvas, [&](CBitMap* picture) {
        // The image service writes where it is told; a hidden name in the same
        // folder, renamed over the old picture once complete, keeps a reader from
        // ever seeing half a thumbnail.
        std::string temporary = folder + ".tmp-" + sequence->getName() + kThumbnailFileExtension;
        // Any leftover from an earlier attempt is removed first.
        unlink(temporary.c_str());
        imageService->saveBmp(picture, temporary.c_str());
        struct stat status;
        // A missing or empty temporary file counts as a failure: it is removed and the old
        // thumbnail stays.
        if (stat(temporary.c_str(), &status) != 0 || status.st_size == 0 || rename(temporary.c_str(), path.c_str()) != 0) {
            unlink(temporary.c_str());
            trace().UserError("Thumbnail of sequence '%s' could not be written", sequence->getName().c_str());
        }
    });
    // draw answers false when the picture was not drawn whole.
    if (!drawn)
        trace().UserLog("Thumbnail of sequence '%s' not drawn whole: the previous one is kept",
                        sequence->getName().c_str());
}
