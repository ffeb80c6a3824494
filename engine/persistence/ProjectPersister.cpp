/*
 * Writes and reads one project's XML files: the project file (sequence grid, key, MIDI and DMX
 * mapping blocks, zones, global effects, deck flags) and the device file (custom device names and
 * TrellNet ids). It also loads the sequence files of the sequences folder and reads and writes
 * key-mapping templates. persistProject rebuilds the project document from the model on every
 * save. laodProject parses it into the same document member, checks its bounds and trims zone
 * names, clears what it replaces, then loads zones, sequences, devices, effects, cell mappings,
 * control mappings and templates, so the grid finds the sequences already loaded. Sequences whose
 * files fail to read are remembered by name so the project file keeps naming them, and
 * readingTemplate switches the key-availability check while a template is read.
 */
#include "persistence/ProjectPersister.h"

#include <cerrno>
#include <cmath>

#include <climits>
#include <dirent.h>
#include <sys/stat.h>

#include <unordered_map>
#include <unordered_set>

#include <tinyxml.h>

#include "core/FileSystemService.h"
#include "core/PendingClose.h"
#include "core/ServiceManager.h"
#include "core/StringTools.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "model/ArtNetInfo.h"
#include "model/Device.h"
#include "model/ControlMappableComponentMappings.h"
#include "model/ControlMappingsGroup.h"
#include "model/DeckBankControlMappings.h"
#include "model/DeckCellControlMappings.h"
#include "model/IDGenerator.h"
#include "model/KeyMappingTemplate.h"
#include "model/SequenceFiles.h"
#include "core/FileNameGuard.h"
#include "persistence/SequencePersister.h"
#include "persistence/TrellNetMapping.h"
#include "persistence/VisualEffectPersister.h"
#include "persistence/XmlHelpers.h"
#include "persistence/ZoneNameCut.h"
#include "services/ZoneService.h"

namespace {

// Number of cell mapping slots written and read per deck block.
const int kCells = DeckCellControlMappings::Size;
// Number of bank ("tab") mapping slots per deck block.
const int kBanks = DeckBankControlMappings::Size;
// Longest directory entry name listFiles accepts, in bytes.
const size_t kMaxEntryName = 255;
// Longest folder or joined folder-plus-name path listFiles accepts, in bytes.
const size_t kMaxJoinedPath = 4095;
// Device ids above this would let the id generator run over the 64-bit range.
const unsigned long long kMaxDeviceId = 1ULL << 62;

Trace& trace() { return T_StaticSingleton<Trace>::Instance(); }

const char* const kProjectRoot = "project";

// Returns null when the document has no "project" root, which readableProjectFile treats as
// unreadable.
TiXmlElement* projectRoot(TiXmlDocument& document) { return document.FirstChildElement(kProjectRoot); }

TiXmlElement* zonesOf(TiXmlDocument& document) {
    TiXmlElement* root = projectRoot(document);
    // Null when there is no project root or no zones element; the bound and name helpers get that
    // null.
    return root ? root->FirstChildElement("zones") : nullptr;
}

// Zones are the project file's one open-ended list; the rest are tables of
// fixed size and names of sequence files.
bool projectWithinBounds(TiXmlDocument& document, const std::string& path) {
    // A file without a zones list passes a null element to listWithinBounds.
    return listWithinBounds(zonesOf(document), "zone", Application::MaxZones, path);
}

// The device file lists a custom name for devices and the LED network's id of
// each device the network has (at most one per window of its node table).
TiXmlElement* customNamesOf(TiXmlDocument& document) {
    TiXmlElement* root = document.FirstChildElement("device_settings");
    // Null when the root or the names list is missing.
    return root ? root->FirstChildElement("custom_device_names") : nullptr;
}

// The sequence files name their zones: two zones whose names are cut to one
// would become one zone to them. An overlong name whose cut another zone of
// the file already has (or has uncut) is read under its marked cut, which the
// sequence reader finds from the whole name too; the rare zone whose marked
// cut is taken as well is left out. Overlong names left as they are get the
// plain cut afterwards.
void keepCutZoneNamesApart(TiXmlElement* zones, const std::string& path) {
    if (!zones) return;
    // The first pass collects every name that needs no cut, so an overlong name is checked against
    // all short names in the file, including those listed after it.
    std::unordered_set<std::string> taken;
    for (TiXmlElement* zone = zones->FirstChildElement("zone"); zone; zone = zone->NextSiblingElement("zone")) {
        const char* name = zone->Attribute("name");
        if (name && !ZoneNameCut::overlong(name)) taken.insert(name);
    }
    // The next sibling is fetched before RemoveChild, which deletes the current element.
    for (TiXmlElement* zone = zones->FirstChildElement("zone"); zone;) {
        TiXmlElement* next = zone->NextSiblingElement("zone");
        const char* name = zone->Attribute("name");
        if (name && ZoneNameCut::overlong(name)) {
            // The first overlong zone with a given plain cut keeps its attribute as it is and gets
            // the plain cut later; only a later clash is renamed.
            std::string cut = ZoneNameCut::plain(name);
            if (taken.count(cut)) {
                // Example: two overlong names that share a plain cut; the second finds it taken
                // and is set to its marked cut.
                cut = ZoneNameCut::marked(name);
                if (taken.count(cut)) {
                    T_StaticSingleton<Trace>::Instance().UserError(
                        "File '%s': a zone whose name is longer than %zu bytes would take the name of another "
                        "zone, '%s'; it is left out",
                        path.c_str(), Application::MaxZoneNameBytes, cut.c_str());
                    zones->RemoveChild(zone);
                    zone = next;
                    continue;
                }
                T_StaticSingleton<Trace>::Instance().UserError(
                    "File '%s': a zone whose name is longer than %zu bytes begins as another zone's name does; it "
                    "is read as '%s'",
                    path.c_str(), Application::MaxZoneNameBytes, cut.c_str());
                zone->SetAttribute("name", cut.c_str());
            }
            // The cut is recorded as taken, so a later overlong zone with the same cut is sent on
            // to the marked form.
            taken.insert(cut);
        }
        zone = next;
    }
}

bool devicesWithinBounds(TiXmlDocument& document, const std::string& path) {
    // A missing names list passes null to listWithinBounds.
    return listWithinBounds(customNamesOf(document), "device", Application::MaxCustomDeviceNames, path);
}

std::string fileNameFromPath(const std::string& path, const std::string& extension) {
    // The file system service decides when there is one; the lines below are used only without it.
    if (auto fileSystem = T_StaticSingleton<ServiceManager>::Instance().getFileSystemService())
        return fileSystem->getFilenameFromPath(path, extension);
    // A path without the extension gives "", which the template loader reports as a wrong
    // extension.
    if (path.size() < extension.size() ||
        path.compare(path.size() - extension.size(), extension.size(), extension) != 0)
        return "";
    size_t end = path.size() - extension.size();
    // Example: "/t/Club.xml" with ".xml" has end 7 and its last slash before that at 2, so begin
    // is 3 and the name is "Club". For ".xml" alone end is 0, no slash is searched, and the result
    // is "".
    size_t slash = end == 0 ? std::string::npos : path.rfind('/', end - 1);
    size_t begin = slash == std::string::npos ? 0 : slash + 1;
    return begin > end ? "" : path.substr(begin, end - begin);
}

// The regular files of a folder whose names end with the suffix, in directory
// order. Sub-folders, links and entries of unknown kind are left out, as are
// names too long to be ours.
std::vector<std::string> listFiles(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> names;
    // An empty or overlong folder gives no files, and nothing is opened.
    if (folder.empty() || folder.size() > kMaxJoinedPath) return names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (struct dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // Overlong names are skipped, not cut, so no file is read under a name it does not have.
        if (name.size() > kMaxEntryName || folder.size() + name.size() > kMaxJoinedPath) continue;
        if (!StringTools::hasEnding(name, suffix)) continue;
        bool regular = entry->d_type == DT_REG;
        // Some file systems leave d_type unknown; lstat then decides, and since it does not follow
        // links, a link to a regular file is still left out.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat status;
            regular = lstat((folder + name).c_str(), &status) == 0 && S_ISREG(status.st_mode);
        }
        if (regular) names.push_back(name);
    }
    // The directory is closed on every path after it was opened; the loop has no early return.
    closedir(dir);
    return names;
}

void appendId(TiXmlElement* element, const char* name, unsigned long long id) {
    // 24 bytes hold the 20 decimal digits of the largest 64-bit value plus the terminator.
    char buffer[24];
    // Ids are written as unsigned decimal text, so values above INT_MAX survive, which the int
    // attribute helpers would not allow.
    snprintf(buffer, sizeof buffer, "%llu", id);
    element->SetAttribute(name, buffer);
}

// The parameter values of an effect read from a file, all four of them.
int storedParam(VisualEffect& effect, int index) {
    int count = effect.getParamsCount();
    // The count is raised to MaxParams only around the read and put back, so the loaded effect's
    // own count is unchanged afterwards.
    effect.setParamsCount(VisualEffect::MaxParams);
    int value = effect.getParam(index);
    effect.setParamsCount(count);
    return value;
}

}  // namespace

// The document is created with the project file's name, but persistProject and laodProject each
// replace it with a new one before use.
ProjectPersister::ProjectPersister(const std::string& projectFile, const std::string& sequencesFolder,
                                   const std::shared_ptr<Application>& application, const std::string& deviceFile,
                                   const std::string& templatesFolder)
    : document(std::make_unique<TiXmlDocument>(projectFile.c_str())),
      projectFile(projectFile),
      sequencesFolder(sequencesFolder),
      templatesFolder(templatesFolder),
      deviceFile(deviceFile),
      application(application) {}

ProjectPersister::~ProjectPersister() = default;

// ---------------------------------------------------------------- writing

bool ProjectPersister::persistProject() {
    // Without a model nothing is written and the save reports failure.
    if (!application) return false;
    // A new document on every save, so nothing left from a load or an earlier save is written
    // again.
    document = std::make_unique<TiXmlDocument>(projectFile.c_str());
    document->LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    TiXmlElement* root = new TiXmlElement(kProjectRoot);
    document->LinkEndChild(root);

    // Absent when there is neither a kept unreadable active name nor a programming cue.
    if (const std::string* active = activeSequenceName())
        root->LinkEndChild(createTextElement("active_sequence_name", *active));
    // The sequence grid is written before the mapping blocks, the same order laodProject reads
    // them in.
    persistCellSequenceMappings(root);
    persistMappingBlocks(root, *application->getDeckA().getDeckCellControlMappings(),
                         *application->getDeckB().getDeckCellControlMappings(),
                         *application->getDeckA().getDeckBankControlMappings(),
                         *application->getDeckB().getDeckBankControlMappings(),
                         application->getControlMappableComponentMappings());
    persistsZones(root);
    saveGlobalVisualEffect(root, "performance_brightness_contrast_effect",
                           application->getPerformanceBrightnessContrast());
    saveGlobalVisualEffect(root, "performance_strobe_effect", application->getPerformanceStrobe());
    auto selected = application->getPerformanceSelectedEffect();
    // The selected effect is written only while it is enabled; without the element a load clears
    // the selection.
    if (selected && selected->isEnabled()) saveGlobalVisualEffect(root, "selected_effect", selected);
    root->LinkEndChild(createTextElementInt("freeze", application->getFreeze() ? 1 : 0));
    root->LinkEndChild(createTextElementInt("blackout", application->getBlackout() ? 1 : 0));
    root->LinkEndChild(createTextElementInt("selected_effect_enabled", application->getGlobalEffectEnabled() ? 1 : 0));
    root->LinkEndChild(createTextElementInt("shared_mapping", application->getSharedMapping() ? 1 : 0));
    // The active deck is written only with shared mapping on; laodProject reads it only then.
    if (application->getSharedMapping())
        root->LinkEndChild(createTextElementInt("active_deck", application->getDeckB().isActive() ? 1 : 0));

    // The TrellNet mapping is saved alongside the project file on every project save.
    TrellNetMapping::save();
    // The project file is written even if the device file below is then not written.
    bool saved = saveXmlDocument(*document, projectFile, kMaxProjectFileSize);

    if (application->isDeviceFileUnread()) {
        // A device file that exists but was unreadable at load is copied before being replaced; if
        // the copy fails the device file is left as it is and the save reports failure, though the
        // project file is already written.
        if (pathExists(deviceFile) && !keepFileCopy(deviceFile)) return false;
        // Cleared only once the old file is safe, so later saves write normally.
        application->setDeviceFileUnread(false);
    }
    TiXmlDocument devices(deviceFile.c_str());
    TiXmlElement* deviceRoot = new TiXmlElement("device_settings");
    devices.LinkEndChild(deviceRoot);
    presistCustomDeviceNames(deviceRoot);
    persistTrellNetDeviceIds(deviceRoot);
    // The device file is saved first in the expression, so it is written even when the project
    // file failed, and the result is true only when both succeeded.
    saved = saveXmlDocument(devices, deviceFile, kMaxDeviceFileSize) && saved;
    return saved;
}

void ProjectPersister::persistCellSequenceMappings(TiXmlElement* root) {
    TiXmlElement* grid = new TiXmlElement("deck_cell_sequence_mappings");
    root->LinkEndChild(grid);
    // Every bank gets an element, empty or not; a cell is written only when a name is found for
    // it.
    for (unsigned short bank = 0; bank < DeckCellSequenceMappings::Banks; ++bank) {
        TiXmlElement* bankXml = new TiXmlElement("bank");
        appendAttributeInt(bankXml, "number", bank);
        grid->LinkEndChild(bankXml);
        for (unsigned short cell = 0; cell < DeckCellSequenceMappings::Cells; ++cell) {
            const std::string* name = mappedSequenceName(bank, cell);
            if (!name) continue;
            TiXmlElement* cellXml = new TiXmlElement("cell");
            appendAttributeInt(cellXml, "number", cell);
            appendAttributeString(cellXml, "mapped_sequence", *name);
            bankXml->LinkEndChild(cellXml);
        }
    }
}

const std::string* ProjectPersister::activeSequenceName() {
    Sequence* programming = application->getProgrammingCue();
    UnreadableSequences& unreadable = application->getUnreadableSequences();
    // While the kept unreadable name still belongs to the current programming cue, that name is
    // written, so the project keeps its active sequence whose file could not be read.
    if (unreadable.keepsActive(programming)) return &unreadable.getActive();
    // Otherwise a kept name is dropped with a message, since another sequence has become active.
    if (!unreadable.getActive().empty()) {
        trace().UserError("Sequence '%s', whose file could not be read, is no longer the project's active sequence",
                          unreadable.getActive().c_str());
        unreadable.dropActive();
    }
    // Null when nothing is active, so no active_sequence_name element is written.
    return programming ? &programming->getName() : nullptr;
}

const std::string* ProjectPersister::mappedSequenceName(unsigned short bank, unsigned short cell) {
    Sequence* sequence = application->getDeckCellSequenceMappings().getMappedSequence(bank, cell);
    UnreadableSequences& unreadable = application->getUnreadableSequences();
    const std::string* kept = unreadable.cellSequence(bank, cell);
    // With no sequence in the model the kept unreadable name, if any, is written, so the cell
    // keeps naming it.
    if (!sequence) return kept;
    // A sequence the user has mapped since then replaces the kept name, which is dropped for good.
    if (kept) {
        trace().UserError("Sequence '%s', whose file could not be read, loses bank %d cell %d to the sequence '%s'",
                          kept->c_str(), bank, cell, sequence->getName().c_str());
        unreadable.dropCell(bank, cell);
    }
    return &sequence->getName();
}

void ProjectPersister::persistMappingBlocks(TiXmlElement* parent, ControlMappingsGroup& deckACells,
                                            ControlMappingsGroup& deckBCells, ControlMappingsGroup& deckABanks,
                                            ControlMappingsGroup& deckBBanks,
                                            ControlMappableComponentMappings& components) {
    // The table holds the element names used by both the project and the template files;
    // laodProject and loadKeyMappingTemplate use the same names and sizes.
    struct Block {
        const char* name;
        ControlMappingsGroup& group;
        int size;
        const char* element;
    } blocks[] = {
        {"deck_a_keyboard_mapping", deckACells, kCells, "cell"},
        {"deck_b_keyboard_mapping", deckBCells, kCells, "cell"},
        {"deck_a_bank_keyboard_mapping", deckABanks, kBanks, "tab"},
        {"deck_b_bank_keyboard_mapping", deckBBanks, kBanks, "tab"},
    };
    for (Block& block : blocks) {
        TiXmlElement* element = new TiXmlElement(block.name);
        parent->LinkEndChild(element);
        persistControlMappings(element, block.group, block.size, block.element);
    }
    TiXmlElement* element = new TiXmlElement("control_mappings");
    parent->LinkEndChild(element);
    persistControlMappings(element, components);
}

void ProjectPersister::persistControlMappings(TiXmlElement* parent, ControlMappingsGroup& group, int size,
                                              const char* elementName) {
    // The loop stops at the smaller of the block size and the group's own size, so a smaller group
    // is never read past its end.
    for (int index = 0; index < size && index < group.getSize(); ++index)
        createControlMappingXml(parent, group.getControlMapping(static_cast<unsigned short>(index)), elementName,
                                "number", index);
}

void ProjectPersister::persistControlMappings(TiXmlElement* parent, ControlMappableComponentMappings& mappings) {
    // Each entry's key is the component number, written as the control_mappable_component
    // attribute.
    for (const auto& entry : mappings.getControlMappings())
        createControlMappingXml(parent, entry.second, "control_mapping", "control_mappable_component", entry.first);
}

void ProjectPersister::createControlMappingXml(TiXmlElement* parent, const ControlMapping& mapping,
                                               const char* elementName, const char* indexName, int index) {
    // Unmapped slots write no element; on load an absent slot keeps the state its group was
    // cleared to.
    if (!mapping.mapped()) return;
    TiXmlElement* element = new TiXmlElement(elementName);
    parent->LinkEndChild(element);
    appendAttributeInt(element, indexName, index);
    const MappingKey& key = mapping.getMappingKey();
    // Each part is written only when mapped; loadControlMapping fills missing attributes with its
    // own defaults.
    if (key.mapped()) {
        appendAttributeInt(element, "key", key.getKey());
        appendAttributeInt(element, "modifiers", key.getModifiers());
    }
    const MappingMidi& midi = mapping.getMappingMidi();
    if (midi.mapped()) {
        appendAttributeInt(element, "midi_control", midi.getControl());
        appendAttributeInt(element, "midi_channel", midi.getChannel());
        appendAttributeInt(element, "midi_control_index", midi.getControlIndex());
    }
    const MappingDmx& dmx = mapping.getMappingDmx();
    if (dmx.mapped()) {
        appendAttributeInt(element, "dmx_channel", dmx.getControlIndex());
        appendAttributeInt(element, "dmx_universe", dmx.getUniverse());
    }
}

void ProjectPersister::persistsZones(TiXmlElement* root) {
    TiXmlElement* zones = new TiXmlElement("zones");
    root->LinkEndChild(zones);
    // Each zone is written with its name, rectangle and visibility; loadZones reads them back with
    // visible defaulting to 1.
    for (const auto& entry : application->getZones()) {
        const Zone& zone = *entry.second;
        TiXmlElement* element = new TiXmlElement("zone");
        appendAttributeString(element, "name", zone.getName());
        appendAttributeInt(element, "top", zone.getTop());
        appendAttributeInt(element, "left", zone.getLeft());
        appendAttributeInt(element, "bottom", zone.getBottom());
        appendAttributeInt(element, "right", zone.getRight());
        appendAttributeBool(element, "visible", zone.isVisible());
        zones->LinkEndChild(element);
    }
}

void ProjectPersister::saveGlobalVisualEffect(TiXmlElement* root, const char* name,
                                              const std::shared_ptr<VisualEffect>& effect) {
    // The effect is written as a child of root under the given element name;
    // loadGlobalVisualEffect reads it back under that same name.
    VisualEffectPersister(name, root).persistVisualEffect(effect);
}

void ProjectPersister::presistCustomDeviceNames(TiXmlElement* root) {
    TiXmlElement* names = new TiXmlElement("custom_device_names");
    root->LinkEndChild(names);
    for (const auto& entry : application->getCustomNames()) {
        TiXmlElement* device = new TiXmlElement("device");
        // Ids are written unsigned; the loader refuses any above kMaxDeviceId.
        appendId(device, "id", static_cast<unsigned long long>(entry.first));
        appendAttributeString(device, "custom_name", entry.second);
        names->LinkEndChild(device);
    }
}

void ProjectPersister::persistTrellNetDeviceIds(TiXmlElement* root) {
    TiXmlElement* devices = new TiXmlElement("trellnet_devices");
    root->LinkEndChild(devices);
    // Each entry records a device's unique id and its TrellNet id; the loader maps them TrellNet
    // id to unique id.
    auto write = [devices](long long id, long long trellNetId) {
        TiXmlElement* element = new TiXmlElement("device");
        appendId(element, "id", static_cast<unsigned long long>(id));
        appendId(element, "trellnet_id", static_cast<unsigned long long>(trellNetId));
        devices->LinkEndChild(element);
    };
    // TrellNet ids already written, so the second loop does not write a device twice.
    std::unordered_set<long long> written;
    // Only mapped devices of TrellNet type are written in this loop.
    for (long long id : application->getDeviceIds()) {
        Device* device = application->getMappedDevice(id);
        if (!device || device->getType() != DEVICE_TYPE_TRELLNET) continue;
        write(device->getUniqueId(), device->getTrellNetUniqueId());
        written.insert(device->getTrellNetUniqueId());
    }
    // The outputs not reported yet (a save early in the start, before the
    // network's device list came) or no longer: their ids stay what the file
    // and this run gave them, and so do the custom names kept by those ids.
    for (const auto& pair : application->getTrellNetIdsForUnique())
        if (!written.count(pair.first)) write(pair.second, pair.first);
}

void ProjectPersister::persistArtNetDevices(TiXmlElement* root) {
    TiXmlElement* devices = new TiXmlElement("artnet_devices");
    root->LinkEndChild(devices);
    // Null entries in the list are skipped.
    for (const auto& device : application->getArtNetDevices()) {
        if (!device) continue;
        TiXmlElement* element = new TiXmlElement("device");
        appendId(element, "id", static_cast<unsigned long long>(device->getUniqueId()));
        appendId(element, "output_id", static_cast<unsigned long long>(device->getOutputId()));
        appendAttributeString(element, "name", device->getDeviceName());
        appendAttributeString(element, "manufacturer", device->getManufacturerName());
        appendAttributeString(element, "ip", device->getDeviceIP());
        appendAttributeInt(element, "subnet", device->getSubnet());
        appendAttributeInt(element, "universe", device->getUniverse());
        appendAttributeInt(element, "channel", device->getChannel());
        appendAttributeInt(element, "width", device->getDeviceWidth());
        appendAttributeInt(element, "height", device->getDeviceHeight());
        // Positions in 1/256 pixel, as the canvas gives them.
        appendAttributeInt(element, "size_x", static_cast<int>(std::lround(device->getSize().width * 256.0)));
        appendAttributeInt(element, "size_y", static_cast<int>(std::lround(device->getSize().height * 256.0)));
        appendAttributeInt(element, "center_x", static_cast<int>(std::lround(device->getCenter().x * 256.0)));
        appendAttributeInt(element, "center_y", static_cast<int>(std::lround(device->getCenter().y * 256.0)));
        appendAttributeInt(element, "rotation", device->getRotation());
        appendAttributeInt(element, "flip_vertical", device->getFlipVertical());
        appendAttributeInt(element, "flip_horizontal", device->getFlipHorizontal());
        devices->LinkEndChild(element);
    }
}

// ---------------------------------------------------------------- reading

const char* const ProjectPersister::kProjectFile = "Project.xml";

// Returns true when the folder is empty or no project file can be stat'ed: having no project file
// is not a failure.
bool ProjectPersister::readableProjectFile(const std::string& folder) {
    const std::string file = folder + kProjectFile;
    struct stat status;
    if (folder.empty() || stat(file.c_str(), &status) != 0) return true;
    TiXmlDocument document;
    // A file that exists must parse within the size limit, have a "project" root and keep its zone
    // count within bounds.
    return loadXmlDocument(document, file, kMaxProjectFileSize) && projectRoot(document) &&
           projectWithinBounds(document, file);
}

void ProjectPersister::laodProject() {
    if (!application) return;
    // A new document per load, so no element from an earlier load or save can be read.
    document = std::make_unique<TiXmlDocument>(projectFile.c_str());
    struct stat status;
    // Only ENOENT counts as missing; any other stat failure falls through to loadXmlDocument,
    // which then decides.
    const bool missing = stat(projectFile.c_str(), &status) != 0 && errno == ENOENT;
    if (!missing &&
        (!loadXmlDocument(*document, projectFile, kMaxProjectFileSize) || !projectWithinBounds(*document, projectFile))) {
        // Returning here leaves the model untouched, so the project that was open stays loaded.
        trace().UserError("Unable to load project file.");
        return;
    }
    // A name longer than the program writes comes from elsewhere or from
    // before the bound: it is cut and the project read all the same.
    if (!missing) {
        // The clash pass runs before the plain cut, so names that would become equal are made
        // distinct first.
        keepCutZoneNamesApart(zonesOf(*document), projectFile);
        fitListEntries(zonesOf(*document), "zone", "name", Application::MaxZoneNameBytes, OverlongEntry::Cut,
                       projectFile);
    }
    // From here on the model is replaced: the unreadable record, the device-file flag and all
    // zones are reset.
    application->getUnreadableSequences().clear();
    application->setDeviceFileUnread(false);
    if (auto zoneService = T_StaticSingleton<ServiceManager>::Instance().getZoneService())
        zoneService->clearZones();
    else
        application->getZones().clear();

    // A missing file gives a null root; loadZones still sizes the default zone.
    TiXmlElement* root = missing ? nullptr : projectRoot(*document);
    loadZones(root);
    // Sequences load before the grid and active name below, which look them up by name.
    loadSequences();
    // A close came during the open: the rest would only hold it up.
    if (PendingClose::stopped()) return;
    if (missing) {
        // A project without its file starts without zones and mappings, not
        // with those of the project open before; its sequences are kept. A
        // folder made for a new project holds nothing, which is no failure.
        if (!application->getSequences().empty())
            trace().UserError("Project file '%s' is missing; the project's sequences are opened without its "
                              "zones and mappings",
                              projectFile.c_str());
        // All mapping blocks are cleared, since no file replaces them.
        for (DeckID deck : {DECK_A, DECK_B}) {
            application->getDeck(deck).getDeckCellControlMappings()->clear();
            application->getDeck(deck).getDeckBankControlMappings()->clear();
        }
        application->getControlMappableComponentMappings().clearControlMappings();
        // Templates are shared by every project and still load for a project without its file.
        loadKeyMappingTemplates();
        return;
    }
    if (!root) return;

    // The device file is read only when the project file was; a missing or broken device file
    // leaves no custom names or TrellNet ids.
    TiXmlDocument devices(deviceFile.c_str());
    if (loadXmlDocument(devices, deviceFile, kMaxDeviceFileSize) && devicesWithinBounds(devices, deviceFile)) {
        fitListEntries(customNamesOf(devices), "device", "custom_name", Application::MaxCustomNameBytes,
                       OverlongEntry::Cut, deviceFile);
        if (TiXmlElement* deviceSettings = devices.FirstChildElement("device_settings")) {
            loadCustomDeviceNames(deviceSettings);
            loadTrellNetDeviceIds(deviceSettings);
        }
        application->setDeviceFileUnread(false);
    } else {
        // Only a device file that exists yet could not be read is flagged, so persistProject
        // copies it before replacing it.
        application->setDeviceFileUnread(pathExists(deviceFile));
    }

    // Effects are read before the grid and mappings; none of those steps depends on another's
    // result.
    loadEffects(root);
    laodCellSequenceMappings(root);

    struct Block {
        const char* name;
        ControlMappingsGroup* group;
        int size;
        const char* element;
    } blocks[] = {
        {"deck_a_keyboard_mapping", application->getDeckA().getDeckCellControlMappings(), kCells, "cell"},
        {"deck_b_keyboard_mapping", application->getDeckB().getDeckCellControlMappings(), kCells, "cell"},
        {"deck_a_bank_keyboard_mapping", application->getDeckA().getDeckBankControlMappings(), kBanks, "tab"},
        {"deck_b_bank_keyboard_mapping", application->getDeckB().getDeckBankControlMappings(), kBanks, "tab"},
    };
    TiXmlElement* components = root->FirstChildElement("control_mappings");
    // A key is refused when another group already holds it. Every group the
    // file replaces is emptied first, so the keys of the project loaded before
    // cannot push out this project's own.
    for (Block& block : blocks)
        if (root->FirstChildElement(block.name)) block.group->clear();
    if (components) application->getControlMappableComponentMappings().clearControlMappings();
    for (Block& block : blocks)
        if (TiXmlElement* element = root->FirstChildElement(block.name))
            loadControlMappings(element, *block.group, block.size, block.element);
    // Each loadControlMappings also clears its own group, but that comes too late for the other
    // groups, hence the clearing above.
    if (components) loadControlMappings(components, application->getControlMappableComponentMappings());

    std::string active;
    if (loadStringElement(root, "active_sequence_name", active)) {
        // The name is activated first; only when no sequence has it and its file was unreadable is
        // it kept as the active one.
        application->activateSequenceName(active);
        if (!application->getSequenceByName(active) && application->getUnreadableSequences().holds(active)) {
            trace().UserError("The active sequence '%s' could not be read; it stays the project's active sequence "
                              "until another one is chosen",
                              active.c_str());
            // Bound to the current programming cue, so activeSequenceName keeps writing the name
            // until the user picks another sequence.
            application->getUnreadableSequences().setActive(active, application->getProgrammingCue());
        }
    }
    bool flag = false;
    if (loadBoolElement(root, "freeze", flag)) application->setFreeze(flag);
    if (loadBoolElement(root, "blackout", flag)) application->setBlackout(flag);
    // Deck activation is read only with shared mapping on; a missing active_deck gives 0, so deck
    // A is activated.
    if (loadBoolElement(root, "shared_mapping", flag)) {
        application->setSharedMapping(flag);
        if (flag) {
            int deck = 0;
            loadIntElement(root, "active_deck", deck);
            application->getDeck(deck != 0 ? DECK_B : DECK_A).setActive(true);
        }
    }
    if (loadBoolElement(root, "selected_effect_enabled", flag)) application->setGlobalEffectEnabled(flag);

    // Templates are loaded last, and in the missing-file path too.
    loadKeyMappingTemplates();
}

void ProjectPersister::sizeDefaultZoneToMapping() { TrellNetMapping::sizeZone(application->getDefaultZone()); }

void ProjectPersister::loadZones(TiXmlElement* root) {
    // The default zone is sized to the TrellNet mapping even when the file has no zones.
    sizeDefaultZoneToMapping();
    if (!root) return;
    TiXmlElement* zones = root->FirstChildElement("zones");
    if (!zones) return;
    auto zoneService = T_StaticSingleton<ServiceManager>::Instance().getZoneService();
    for (TiXmlElement* element = zones->FirstChildElement("zone"); element;
         element = element->NextSiblingElement("zone")) {
        // A close stops the loop between zones; zones added so far stay.
        if (PendingClose::stopped()) return;
        const char* name = element->Attribute("name");
        // A zone without a name is skipped.
        if (!name) continue;
        // Missing coordinates default to 0 and a missing visible attribute to 1, so a zone is
        // shown unless the file says 0.
        int top = 0, left = 0, bottom = 0, right = 0, visible = 1;
        queryIntAttribute(element, "top", top);
        queryIntAttribute(element, "left", left);
        queryIntAttribute(element, "bottom", bottom);
        queryIntAttribute(element, "right", right);
        queryIntAttribute(element, "visible", visible);
        Zone* zone = new Zone(name, top, left, bottom, right, visible != 0);
        // The zone service takes the new zone when there is one; otherwise the model's map takes
        // ownership under the zone's id.
        if (zoneService)
            zoneService->addZone(zone);
        else
            application->getZones().emplace(zone->getId(), std::unique_ptr<Zone>(zone));
    }
}

void ProjectPersister::loadSequences() {
    // An empty or overlong folder loads no sequences.
    if (sequencesFolder.empty() || sequencesFolder.size() >= 4096) return;
    const std::string extension = kSequenceFileExtension;
    // The names already held, kept as files are read, so that each file's
    // check does not walk every sequence loaded before it.
    std::unordered_set<std::string> loaded;
    for (const auto& sequence : application->getSequences()) loaded.insert(sequence->getName());
    for (const std::string& fileName : listFiles(sequencesFolder, extension)) {
        if (PendingClose::stopped()) return;
        // listFiles returns only names ending in the extension, so this cut always leaves the bare
        // name.
        std::string name = fileName.substr(0, fileName.size() - extension.size());
        if (!FileNameGuard::isNameAllowed(name, extension)) {
            trace().UserError("Sequence file '%s%s' has a name that is not allowed; it is left out",
                              sequencesFolder.c_str(), fileName.c_str());
            continue;
        }
        // Each name is one file: a second sequence of a name would write over
        // the first one's file at the next save.
        if (loaded.count(name)) {
            trace().UserError("Sequence '%s' is already loaded; the file '%s%s' is left out", name.c_str(),
                              sequencesFolder.c_str(), fileName.c_str());
            continue;
        }
        // The persister gets the full path and the bare file name.
        SequencePersister persister(sequencesFolder + fileName, fileName);
        if (Sequence* sequence = persister.loadSequence()) {
            // The name is recorded only after a successful load, so an unreadable file does not
            // block a later file of that name.
            application->addCue(sequence);
            loaded.insert(name);
        } else if (!PendingClose::stopped()) {
            // The name is kept so the grid and active name can still refer to it and the project
            // file keeps naming it.
            application->getUnreadableSequences().addName(name);
        }
    }
}

void ProjectPersister::loadCustomDeviceNames(TiXmlElement* deviceSettings) {
    TiXmlElement* names = deviceSettings->FirstChildElement("custom_device_names");
    if (!names) return;
    for (TiXmlElement* device = names->FirstChildElement("device"); device;
         device = device->NextSiblingElement("device")) {
        std::string idText, name;
        unsigned long long id = 0;
        // A device entry missing either attribute is skipped without a message.
        if (!loadAttributeString(device, "id", idText) || !loadAttributeString(device, "custom_name", name)) continue;
        // The id must parse and be at most kMaxDeviceId, 2 to the 62nd; otherwise it is reported
        // and skipped.
        if (!parseId(idText, id) || id > kMaxDeviceId) {
            trace().UserError("Device id '%s' in '%s' is not valid", idText.c_str(), deviceFile.c_str());
            continue;
        }
        // The parsed id is at most 2 to the 62nd, so the cast to a signed 64-bit value stays
        // positive.
        application->getCustomNames().emplace(static_cast<long long>(id), name);
    }
}

void ProjectPersister::loadTrellNetDeviceIds(TiXmlElement* deviceSettings) {
    TiXmlElement* devices = deviceSettings->FirstChildElement("trellnet_devices");
    if (!devices) return;
    for (TiXmlElement* device = devices->FirstChildElement("device"); device;
         device = device->NextSiblingElement("device")) {
        std::string idText, trellNetText;
        unsigned long long id = 0, trellNetId = 0;
        if (!loadAttributeString(device, "id", idText) || !loadAttributeString(device, "trellnet_id", trellNetText))
            continue;
        // Only the unique id is bounded; the TrellNet id just has to parse.
        if (!parseId(idText, id) || !parseId(trellNetText, trellNetId) || id > kMaxDeviceId) {
            trace().UserError("Device ids '%s', '%s' in '%s' are not valid", idText.c_str(), trellNetText.c_str(),
                              deviceFile.c_str());
            continue;
        }
        // The map is keyed by TrellNet id, the reverse of the file's attribute order;
        // persistTrellNetDeviceIds writes it back from this map.
        application->getTrellNetIdsForUnique().emplace(static_cast<long long>(trellNetId),
                                                       static_cast<long long>(id));
        // Each unique id read is passed to the id generator's setLastId.
        T_StaticSingleton<IDGenerator>::Instance().setLastId(static_cast<long long>(id));
    }
}

void ProjectPersister::loadArtNetDevices(TiXmlElement* root) {
    TiXmlElement* devices = root ? root->FirstChildElement("artnet_devices") : nullptr;
    if (!devices) return;
    for (TiXmlElement* element = devices->FirstChildElement("device"); element;
         element = element->NextSiblingElement("device")) {
        std::string idText, outputText;
        unsigned long long id = 0, outputId = 0;
        // Both ids are required and bounded; one bad id skips the whole device with a message.
        if (!loadAttributeString(element, "id", idText) || !parseId(idText, id) || id > kMaxDeviceId ||
            !loadAttributeString(element, "output_id", outputText) || !parseId(outputText, outputId) ||
            outputId > kMaxDeviceId) {
            trace().UserError("Art-Net device ids '%s', '%s' are not valid: the device is left out", idText.c_str(),
                              outputText.c_str());
            continue;
        }
        ArtNetInfo info;
        // Missing optional attributes keep ArtNetInfo's own initial values.
        info.outputId = static_cast<int64_t>(outputId);
        loadAttributeString(element, "name", info.deviceName);
        loadAttributeString(element, "manufacturer", info.manufacturerName);
        loadAttributeString(element, "ip", info.ip);
        queryIntAttribute(element, "subnet", info.subnet);
        queryIntAttribute(element, "universe", info.universe);
        queryIntAttribute(element, "channel", info.channel);
        queryIntAttribute(element, "width", info.deviceWidth);
        queryIntAttribute(element, "height", info.deviceHeight);
        // These four values are in 1/256 pixel, as persistArtNetDevices writes them.
        queryIntAttribute(element, "size_x", info.sizeX);
        queryIntAttribute(element, "size_y", info.sizeY);
        queryIntAttribute(element, "center_x", info.centerX);
        queryIntAttribute(element, "center_y", info.centerY);
        queryIntAttribute(element, "rotation", info.rotation);
        queryIntAttribute(element, "flip_vertical", info.flipVertical);
        queryIntAttribute(element, "flip_horizontal", info.flipHorizontal);
        // The ranges of Art-Net addressing (15 subnets of 16 universes of 512
        // channels) and of a device's pixels.
        if (info.subnet < 0 || info.subnet > 15 || info.universe < 0 || info.universe > 15 || info.channel < 1 ||
            info.channel > 512 || info.deviceWidth < 0 || info.deviceWidth > 32767 || info.deviceHeight < 0 ||
            info.deviceHeight > 32767) {
            trace().UserError("Art-Net device %llu has values out of range: the device is left out", id);
            continue;
        }
        // The device is built from the read info, takes the stored id, and the id is passed to the
        // generator's setLastId before the list takes ownership.
        auto device = std::make_unique<Device>(info);
        device->setUniqueId(static_cast<long long>(id));
        T_StaticSingleton<IDGenerator>::Instance().setLastId(static_cast<long long>(id));
        application->getArtNetDevices().push_back(std::move(device));
    }
}

std::shared_ptr<VisualEffect> ProjectPersister::loadGlobalVisualEffect(TiXmlElement* root, const char* name) {
    // Returns null when the named element is absent; loadEffects then falls back to the listed
    // effect or clears the selection.
    return VisualEffectPersister(name, root).loadVisualEffect();
}

void ProjectPersister::loadEffects(TiXmlElement* root) {
    auto brightness = application->getPerformanceBrightnessContrast();
    // A stored effect has its parameter values copied into the existing effect object, for as many
    // parameters as that object has, and is not installed itself.
    if (auto loaded = loadGlobalVisualEffect(root, "performance_brightness_contrast_effect")) {
        if (brightness)
            for (int i = 0; i < brightness->getParamsCount(); ++i) brightness->setParam(i, storedParam(*loaded, i));
    } else if (VisualEffect* listed = application->getEffect("Brightness Contrast")) {
        application->setPerformanceBrightnessContrast(listed);
    }

    auto strobe = application->getPerformanceStrobe();
    if (auto loaded = loadGlobalVisualEffect(root, "performance_strobe_effect")) {
        if (strobe) {
            for (int i = 0; i < strobe->getParamsCount(); ++i) strobe->setParam(i, storedParam(*loaded, i));
            // The strobe also takes its enabled state from the file.
            strobe->setEnabled(loaded->isEnabled());
        }
    } else {
        if (VisualEffect* listed = application->getEffect("Stroboscope")) application->setPerformanceStrobe(listed);
        // Without a stored strobe, the object held before the load is disabled, so a strobe left
        // on is not carried into this project.
        if (strobe) strobe->setEnabled(false);
    }

    if (auto loaded = loadGlobalVisualEffect(root, "selected_effect")) {
        // The loaded effect is installed first; its parameter names are then copied from the
        // listed effect of the same name.
        application->setPerformanceSelectedEffect(loaded.get());
        VisualEffect* listed = application->getEffect(loaded->getName());
        auto selected = application->getPerformanceSelectedEffect();
        if (listed && selected) {
            for (int i = 0; i < VisualEffect::MaxParams; ++i) selected->setParamName(i, listed->getParamName(i));
        } else {
            // A stored effect the model does not list leaves no selection, rather than one without
            // parameter names.
            application->setPerformanceSelectedEffect(nullptr);
        }
    } else {
        application->setPerformanceSelectedEffect(nullptr);
    }
}

void ProjectPersister::laodCellSequenceMappings(TiXmlElement* root) {
    TiXmlElement* grid = root->FirstChildElement("deck_cell_sequence_mappings");
    if (!grid) return;
    DeckCellSequenceMappings& mappings = application->getDeckCellSequenceMappings();
    UnreadableSequences& unreadable = application->getUnreadableSequences();
    // A file may name sequences in any number of cells: each name is looked up
    // once in an index, not among all the sequences. The first sequence of a
    // name wins, as in the model's own look-up.
    std::unordered_map<std::string, Sequence*> byName;
    // byName keeps the first sequence of each name, since emplace does not replace an existing
    // entry.
    for (const auto& sequence : application->getSequences()) byName.emplace(sequence->getName(), sequence.get());
    for (TiXmlElement* bank = grid->FirstChildElement("bank"); bank; bank = bank->NextSiblingElement("bank")) {
        int bankNumber = 0;
        // A bank without a number, or one outside 0 to Banks - 1, is skipped whole.
        if (!queryIntAttribute(bank, "number", bankNumber)) continue;
        if (bankNumber < 0 || bankNumber >= DeckCellSequenceMappings::Banks) continue;
        for (TiXmlElement* cell = bank->FirstChildElement("cell"); cell; cell = cell->NextSiblingElement("cell")) {
            int cellNumber = 0;
            const char* sequenceName = cell->Attribute("mapped_sequence");
            // A cell needs both a number and a sequence name; a cell outside 0 to Cells - 1 is
            // skipped.
            if (!queryIntAttribute(cell, "number", cellNumber) || !sequenceName) continue;
            if (cellNumber < 0 || cellNumber >= DeckCellSequenceMappings::Cells) continue;
            const auto bankIndex = static_cast<unsigned short>(bankNumber);
            const auto cellIndex = static_cast<unsigned short>(cellNumber);
            auto named = byName.find(sequenceName);
            if (named != byName.end()) {
                mappings.mapSequence(bankIndex, cellIndex, named->second);
            } else if (unreadable.holds(sequenceName)) {
                unreadable.addCell(bankIndex, cellIndex, sequenceName);
                trace().UserError("Bank %d cell %d holds the sequence '%s', whose file could not be read; the cell "
                                  "shows empty and keeps the sequence in the project file",
                                  bankNumber, cellNumber, sequenceName);
            } else {
                trace().UserError("Bank %d cell %d names the sequence '%s', which the project does not hold; the "
                                  "cell is left empty",
                                  bankNumber, cellNumber, sequenceName);
            }
        }
    }
}

void ProjectPersister::loadControlMappings(TiXmlElement* block, ControlMappingsGroup& group, int size,
                                           const char* elementName) {
    // The group is emptied first, so slots the block does not name end up unmapped.
    group.clear();
    // The size is capped at the group's own size, so numbers past the group's end are never used.
    if (size > group.getSize()) size = group.getSize();
    for (TiXmlElement* element = block->FirstChildElement(elementName); element;) {
        int number = 0;
        // A missing number attribute reads as 0, so such an element fills slot 0.
        queryIntAttribute(element, "number", number);
        // Example: with 64 slots, number 70 or -1 is skipped and the loop moves to the next
        // sibling.
        if (number < 0 || number >= size) {
            element = element->NextSiblingElement(elementName);
            continue;
        }
        // loadControlMapping returns the next sibling of the same name, which moves the loop on.
        element = loadControlMapping(element, group.getControlMapping(static_cast<unsigned short>(number)));
    }
}

void ProjectPersister::loadControlMappings(TiXmlElement* block, ControlMappableComponentMappings& mappings) {
    mappings.clearControlMappings();
    for (TiXmlElement* element = block->FirstChildElement("control_mapping"); element;) {
        int component = CMC_NONE;
        // A missing attribute leaves CMC_NONE, which passes the range check.
        queryIntAttribute(element, "control_mappable_component", component);
        // Numbers outside CMC_NONE to CMC_DECK_B_ACTIVATE are reported and skipped.
        if (component < CMC_NONE || component > CMC_DECK_B_ACTIVATE) {
            trace().UserError("Control mapping of unknown component %d is left out", component);
            element = element->NextSiblingElement("control_mapping");
            continue;
        }
        element = loadControlMapping(element,
                                     mappings.getControlMapping(static_cast<ControlMappableComponent>(component)));
    }
}

TiXmlElement* ProjectPersister::loadControlMapping(TiXmlElement* element, ControlMapping& mapping) {
    // These defaults fill any attribute missing because that part was not written as mapped.
    int key = -1, modifiers = -1, midiControl = 0, midiChannel = MIDI_CHANNEL_OMNI, midiIndex = -1, dmxChannel = -1,
        dmxUniverse = -1;
    queryIntAttribute(element, "key", key);
    queryIntAttribute(element, "modifiers", modifiers);
    queryIntAttribute(element, "midi_control", midiControl);
    queryIntAttribute(element, "midi_channel", midiChannel);
    queryIntAttribute(element, "midi_control_index", midiIndex);
    queryIntAttribute(element, "dmx_channel", dmxChannel);
    queryIntAttribute(element, "dmx_universe", dmxUniverse);

    // The key is built even when unmapped; the availability check decides whether it is set.
    MappingKey mappingKey(key, modifiers);
    // A template is applied whole, replacing every assignment: what the model
    // holds when it is read has no say in which of its keys it keeps.
    const bool keyTaken =
        readingTemplate
            ? mappingKey.availableAmong(readingTemplate->getControlMappableComponentMappings(),
                                        readingTemplate->getDeckControlMappings(DECK_A),
                                        readingTemplate->getDeckControlMappings(DECK_B),
                                        readingTemplate->getBankControlMappings(DECK_A),
                                        readingTemplate->getBankControlMappings(DECK_B))
            : mappingKey.availableIn(*application);
    // The key is set only when the check returns true; otherwise the mapping keeps the cleared key
    // of its group.
    if (keyTaken) mapping.setMappingKey(mappingKey);
    // A channel or kind of control that MIDI does not have could never match a
    // message; such a part is read as not mapped.
    if (midiChannel < MIDI_CHANNEL_1 || midiChannel > MIDI_CHANNEL_OMNI || midiControl < MIDI_CONTROL_NOTE ||
        midiControl > MIDI_CONTROL_AFTER_TOUCH) {
        midiControl = MIDI_CONTROL_NOTE;
        midiChannel = MIDI_CHANNEL_OMNI;
        midiIndex = -1;
    }
    mapping.setMappingMidi(MappingMidi(static_cast<MidiControl>(midiControl), static_cast<MidiChannel>(midiChannel),
                                       midiIndex, 0));
    // The DMX part is taken as read, with no range check here.
    mapping.setMappingDmx(MappingDmx(dmxChannel, -1, dmxUniverse));
    // The next sibling is looked up by this element's own name, so callers walk only elements of
    // their kind.
    return element->NextSiblingElement(element->Value());
}

// ---------------------------------------------------------------- templates

bool ProjectPersister::persistKeyMappingTemplate(KeyMappingTemplate* keyMappingTemplate, const std::string& path) {
    // A null template writes nothing and reports failure.
    if (!keyMappingTemplate) return false;
    TiXmlDocument templateDocument(path.c_str());
    // The root is named Key_Mappings, which loadKeyMappingTemplate requires; description and
    // version go on the root.
    TiXmlElement* root = new TiXmlElement("Key_Mappings");
    templateDocument.LinkEndChild(root);
    appendAttributeString(root, "description", keyMappingTemplate->getDescription());
    appendAttributeInt(root, "version", keyMappingTemplate->getVersion());
    persistMappingBlocks(root, keyMappingTemplate->getDeckControlMappings(DECK_A),
                         keyMappingTemplate->getDeckControlMappings(DECK_B),
                         keyMappingTemplate->getBankControlMappings(DECK_A),
                         keyMappingTemplate->getBankControlMappings(DECK_B),
                         keyMappingTemplate->getControlMappableComponentMappings());
    // Written without a size limit argument, unlike the project and device files.
    return saveXmlDocument(templateDocument, path);
}

bool ProjectPersister::loadKeyMappingTemplate(const std::string& path) {
    if (!application) return false;
    // A path that does not end in ".xml" gives an empty name, reported as a wrong extension.
    std::string name = fileNameFromPath(path, ".xml");
    if (name.empty()) {
        trace().UserLog("Incorrect file extension.");
        return false;
    }
    // The name becomes a file name in the templates folder.
    if (!FileNameGuard::isNameAllowed(name, ".xml")) {
        trace().UserLog("Template name '%s' is not allowed.", name.c_str());
        return false;
    }
    TiXmlDocument templateDocument(path.c_str());
    TiXmlElement* root = nullptr;
    // A file that does not parse, or has no Key_Mappings root, loads nothing.
    if (loadXmlDocument(templateDocument, path)) root = templateDocument.FirstChildElement("Key_Mappings");
    if (!root) {
        trace().UserLog("Unable to load control mappings file.");
        return false;
    }
    // A missing version reads as 1.
    int version = 1;
    queryIntAttribute(root, "version", version);
    std::string description;
    loadAttributeString(root, "description", description);
    // The template keeps as much of the description as the program writes.
    KeyMappingTemplate loaded(name, description, version);
    if (loaded.getDescription().size() < description.size())
        trace().UserError("Template file '%s' has a description longer than %zu bytes: it is cut to %zu bytes, the "
                          "rest is read",
                          path.c_str(), KeyMappingTemplate::MaxDescriptionBytes, loaded.getDescription().size());

    struct Block {
        const char* name;
        ControlMappingsGroup& group;
        int size;
        const char* element;
        const char* missing;
    } blocks[] = {
        {"deck_a_keyboard_mapping", loaded.getDeckControlMappings(DECK_A), kCells, "cell",
         "Unable to load deckA key mappings."},
        {"deck_b_keyboard_mapping", loaded.getDeckControlMappings(DECK_B), kCells, "cell",
         "Unable to load deckB key mappings."},
        {"deck_a_bank_keyboard_mapping", loaded.getBankControlMappings(DECK_A), kBanks, "tab",
         "Unable to load deckA bank key mappings."},
        {"deck_b_bank_keyboard_mapping", loaded.getBankControlMappings(DECK_B), kBanks, "tab",
         "Unable to load deckB bank key mappings."},
    };
    // While readingTemplate is set, loadControlMapping checks keys against this template's own
    // groups instead of the model.
    readingTemplate = &loaded;
    for (Block& block : blocks) {
        // A missing block is logged and skipped; the template loads with whatever blocks are
        // present.
        if (TiXmlElement* element = root->FirstChildElement(block.name))
            loadControlMappings(element, block.group, block.size, block.element);
        else
            trace().UserLog("%s", block.missing);
    }
    if (TiXmlElement* element = root->FirstChildElement("control_mappings"))
        loadControlMappings(element, loaded.getControlMappableComponentMappings());
    else
        trace().UserLog("Unable to load control mappings.");
    // Cleared once the template is read, so a later project load checks keys against the model
    // again.
    readingTemplate = nullptr;

    auto& templates = application->getKeyMappingTemplates();
    // The file is parsed first, but a template whose name is already loaded is refused and the
    // model's copy kept.
    if (templates.count(name)) {
        trace().UserLog("File: %s not loaded because the file with the same name is already loaded.", name.c_str());
        return false;
    }
    // A clone is stored, since the loaded template is a local that ends with this call.
    templates.emplace(name, std::unique_ptr<KeyMappingTemplate>(loaded.clone()));
    return true;
}

void ProjectPersister::loadKeyMappingTemplates() {
    // Each listed ".xml" file is tried in directory order; failures are logged by the loader and
    // do not stop the loop.
    for (const std::string& fileName : listFiles(templatesFolder, ".xml")) loadKeyMappingTemplate(templatesFolder + fileName);
}
