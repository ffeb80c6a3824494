/*
 * Keeps the control assignments in the application model and writes them to disk. These cover each
 * deck's cells and banks and the mappable deck components, plus the named key-mapping templates,
 * each stored as one XML file in the templates folder. The machine waits in its inactive state,
 * where it only reloads unpacked templates, until ApplicationStarted arrives. The active state
 * then posts mapping lists on request and applies or clears single assignments, persisting the
 * project after each. It also creates, renames, loads, imports, exports, deletes and resets
 * templates, and tracks the bank each deck shows for the MIDI cell lamps.
 */
#include "controllers/KeyMappingsController.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "controllers/ControllerTemplatesArchive.h"
#include "controllers/DeployResourcesEvent.h"
#include "controllers/LiveControl.h"
#include "core/FileNameGuard.h"
#include "core/FileSystemService.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "model/ControlMappingEvent.h"
#include "model/ControlMappingId.h"
#include "model/ControlMappingIdGroup.h"
#include "model/DeckCellControlMappingEvent.h"
#include "model/KeyMappingTemplate.h"
#include "model/Message.h"
#include "persistence/XmlHelpers.h"
#include "services/PersistanceService.h"

using namespace LiveControl;
namespace fs = std::filesystem;

namespace {

// Reported by getSubscribedSignals, which takes their count from the array size.
Signal subscribedSignals[] = {CreateKeyMappingTemplate, OverwriteKeyMappingTemplate, RequestKeyMappingTemplates,
                              LoadKeyMappingTemplate,   ImportKeyMappingTemplate,   DeleteKeyMappingTemplate,
                              SaveKeyMappingTemplate,   KeyMappingTemplateImported, ExportKeyMappingTemplate,
                              UpdateKeyMappingTemplate, ResetKeyMappingTemplates,   ControlMappingResourcesDeployed,
                              ApplicationStarted,       RequestControlMappings,     DeleteControlMappings,
                              ApplyControlMapping,      DeckBankChanged};

// Per deck there are 36 cells and 16 banks. Every index that arrives in an event is checked
// against these before it reaches the model.
const int kCells = 36;
const int kBanks = 16;
const char* const kExtension = ".xml";
// Root element name that a template file must have; the rename checks for it after writing and the
// export checks its description attribute.
const char* const kTemplateRoot = "Key_Mappings";

const StateResult kStay(ActionNone);

Trace& trace() { return T_StaticSingleton<Trace>::Instance(); }

void postMessage(Message message) { post(std::make_shared<GenericEvent<Message>>(ShowMessage, message)); }
// Carries the imported template's name, or an empty string after a reload or a deletion.
void postTemplatesChanged(const std::string& name) {
    post(std::make_shared<GenericEvent<std::string>>(KeyMappingTemplatesChanged, name));
}

// The templates folder read again after the shipped templates were unpacked.
void reloadUnpackedTemplates() {
    // Without a persistence service nothing is read, but the change is still announced.
    if (auto persistence = services().getPersistanceService()) persistence->loadKeyMappingTemplates();
    postTemplatesChanged(std::string());
}

std::string templatesFolder() {
    auto files = services().getFileSystemService();
    // Empty without a file-system service. That makes templatePath empty, which the callers report
    // as a name not allowed.
    return files ? files->getKeyMappingsPathStr() : std::string();
}

// The file of a template, or empty (logged) when the name cannot name a file
// inside the templates folder.
std::string templatePath(const std::string& name) {
    std::string folder = templatesFolder();
    // Callers treat an empty result as a refused name. Deletion instead treats it as nothing to
    // remove.
    if (folder.empty()) return std::string();
    return FileNameGuard::pathInFolder(folder, name, kExtension, "Template");
}

// A field still showing its placeholder counts as not entered. For example, a name equal to
// NamePlaceholder is reported as missing.
bool notEntered(const std::string& text, const char* placeholder) { return text.empty() || text == placeholder; }

// A template keeps as much of a description as its file's reader takes.
void logCutDescription(const KeyMappingTemplate& keyMappingTemplate, const std::string& given) {
    // The template may keep less than it was given. Comparing the sizes afterwards finds this; for
    // example, 300 bytes given and fewer kept logs the kept size.
    if (keyMappingTemplate.getDescription().size() < given.size())
        trace().UserError("The description of template '%s' is cut to %zu bytes", keyMappingTemplate.getName().c_str(),
                          keyMappingTemplate.getDescription().size());
}

void removeFile(const std::string& path) {
    // An empty path means the name was refused, so there is no file to remove.
    if (path.empty()) return;
    std::error_code ec;
    // Only a file of its own is removed, never a folder or what a link points to.
    if (fs::is_directory(fs::symlink_status(path, ec))) return;
    // Failures land in ec and are not reported; a missing file simply removes nothing.
    fs::remove(path, ec);
}

// The templates of the model, or null without a model.
Application::KeyMappingTemplateMap* templates() {
    auto model = application();
    return model ? &model->getKeyMappingTemplates() : nullptr;
}

KeyMappingTemplate* findTemplate(const std::string& name) {
    auto* all = templates();
    if (!all) return nullptr;
    auto found = all->find(name);
    // The pointer belongs to the model's map and dangles once that entry is erased.
    return found == all->end() ? nullptr : found->second.get();
}

// The template takes copies of the current assignments.
void copyCurrentAssignments(Application& model, KeyMappingTemplate& keyMappingTemplate) {
    keyMappingTemplate.setControlMappableComponentMappings(model.getControlMappableComponentMappings());
    for (DeckID deck : {DECK_A, DECK_B}) {
        ControlMappingsGroup& cells = keyMappingTemplate.getDeckControlMappings(deck);
        // Assigning through the references replaces the template's groups in place, for both
        // decks.
        cells = *model.getDeck(deck).getDeckCellControlMappings();
        ControlMappingsGroup& banks = keyMappingTemplate.getBankControlMappings(deck);
        banks = *model.getDeck(deck).getDeckBankControlMappings();
    }
}

void persistTemplate(KeyMappingTemplate* keyMappingTemplate, const std::string& path) {
    // Without a persistence service the template is not written, and nothing reports that.
    if (auto persistence = services().getPersistanceService()) persistence->persistKeyMappingTemplate(keyMappingTemplate, path);
}

// Copies a file through a temporary file beside the destination, renamed
// over it once complete.
bool copyFileAtomically(const std::string& source, const std::string& destination) {
    std::error_code ec;
    auto size = fs::file_size(source, ec);
    // A missing source, or one larger than MaxTemplateFileBytes, is refused before any byte is
    // read.
    if (ec || size > static_cast<std::uintmax_t>(KeyMappingsController::MaxTemplateFileBytes)) return false;
    std::ifstream in(source, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A read error other than reaching the end of the file fails the copy before anything is
    // created.
    if (!in.good() && !in.eof()) return false;
    fs::path target(destination);
    // The temporary file sits in the destination's folder, so rename can swap it in as one step.
    // Its name starts with a dot, takes at most 64 characters of the target name, and ends in the
    // six X's that mkstemp replaces.
    std::string pattern = (target.parent_path() / ("." + target.filename().string().substr(0, 64) + ".XXXXXX")).string();
    std::vector<char> temporary(pattern.begin(), pattern.end());
    // mkstemp needs a writable buffer ending in NUL, which a std::string's data does not guarantee
    // to be.
    temporary.push_back(0);
    int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // A write interrupted by a signal is retried. Any other failure, or a zero-byte write,
        // stops the loop with written short of the size.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // fsync puts the data on disk before the rename makes the file visible under the destination
    // name.
    bool ok = written == bytes.size() && ::fsync(fd) == 0;
    // close runs even after a failed write, so the descriptor is released on every path.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temporary.data(), destination.c_str()) == 0;
    // On any failure the temporary file is removed and the destination stays as it was.
    if (!ok) ::unlink(temporary.data());
    return ok;
}

}  // namespace

// ---------------------------------------------------------------- machine

KeyMappingsController::KeyMappingsController() : AbstractStateMachine(INACTIVE_STATE) {
    // Starts inactive, and stays so until ApplicationStarted.
    addState(INACTIVE_STATE, std::make_shared<InactiveState>(this));
    addState(ACTIVE_STATE, std::make_shared<ActiveState>(this));
}

KeyMappingsController::~KeyMappingsController() = default;

Signal* KeyMappingsController::getSubscribedSignals() {
    subscribedSignalsCount = sizeof(subscribedSignals) / sizeof(subscribedSignals[0]);
    return subscribedSignals;
}

// Posts the current assignments in a fixed order: cells of A and B, then banks of A and B, then
// components. All five events are built before the first is posted.
void KeyMappingsController::refreshMappings() {
    auto model = application();
    if (!model) return;
    auto cellsA = mappedEntries(CellControlMappings, DECK_A, *model->getDeckA().getDeckCellControlMappings());
    auto cellsB = mappedEntries(CellControlMappings, DECK_B, *model->getDeckB().getDeckCellControlMappings());
    auto banksA = mappedEntries(BankControlMappings, DECK_A, *model->getDeckA().getDeckBankControlMappings());
    auto banksB = mappedEntries(BankControlMappings, DECK_B, *model->getDeckB().getDeckBankControlMappings());
    auto components = componentEntries(*model, model->getControlMappableComponentMappings());
    post(cellsA);
    post(cellsB);
    post(banksA);
    post(banksB);
    post(components);
}

StateResult KeyMappingsController::InactiveState::processEvent(std::shared_ptr<Event> event) {
    // ApplicationStarted is the only way out of this state.
    if (event->getSignal() == ApplicationStarted) return StateResult(ActionTransition, ACTIVE_STATE);
    // On a first start the templates are unpacked while the program starts,
    // before it is announced; a fresh home has no project whose loading
    // would read them.
    if (event->getSignal() == ControlMappingResourcesDeployed) reloadUnpackedTemplates();
    return kStay;
}

StateResult KeyMappingsController::ActiveState::processEvent(std::shared_ptr<Event> event) {
    using Pair = GenericPairEvent<std::string, std::string>;
    using Text = GenericEvent<std::string>;
    switch (event->getSignal()) {
    case RequestControlMappings:
        requestControlMappings();
        break;
    case DeleteControlMappings:
        deleteControlMappings(event);
        break;
    case ApplyControlMapping:
        applyControlMapping(event);
        break;
    case RequestKeyMappingTemplates:
        post(std::make_shared<GenericEvent<std::map<std::string, std::string>>>(KeyMappingTemplateList,
                                                                                getTemplateInfos()));
        break;
    case SaveKeyMappingTemplate:
        // Saving only checks the fields; see saveTemplate.
        if (auto e = as<Pair>(event)) saveTemplate(e->getFirst(), e->getSecond());
        break;
    case CreateKeyMappingTemplate:
        if (auto e = as<Pair>(event)) createTemplate(e->getFirst(), e->getSecond());
        break;
    case OverwriteKeyMappingTemplate:
        // Only the pair's first string, the template name, is used.
        if (auto e = as<Pair>(event)) overwriteTemplate(e->getFirst());
        break;
    case LoadKeyMappingTemplate:
        if (auto e = as<Text>(event)) loadTemplate(e->getData());
        break;
    case ImportKeyMappingTemplate:
        if (auto e = as<Text>(event)) importTemplate(e->getData());
        break;
    case KeyMappingTemplateImported:
        // An imported template's name is passed on as a change to the template list.
        if (auto e = as<Text>(event)) postTemplatesChanged(e->getData());
        break;
    case ExportKeyMappingTemplate:
        if (auto e = as<Pair>(event)) exportTemplate(e->getFirst(), e->getSecond());
        break;
    case DeleteKeyMappingTemplate:
        if (auto e = as<Text>(event)) deleteTemplate(e->getData());
        break;
    case UpdateKeyMappingTemplate:
        if (auto e = as<GenericTripletEvent<std::string, std::string, std::string>>(event))
            updateTemplate(e->getFirst(), e->getSecond(), e->getThird());
        break;
    case ResetKeyMappingTemplates:
        resetTemplates();
        break;
    case ControlMappingResourcesDeployed:
        reloadUnpackedTemplates();
        break;
    case DeckBankChanged: {
        auto bank = as<GenericEvent<int>>(event);
        DeckID deck = DECK_A;
        // A bank is stored only when deckOf maps the component id to a deck and the value lies in
        // 0 to 15. For example, bank 16 or -1 leaves the deck's bank as it was.
        if (bank && deckOf(event->getComponentId(), deck) && bank->getData() >= 0 && bank->getData() < kBanks)
            deckBanks[deck] = bank->getData();
        break;
    }
    default:
        break;
    }
    return kStay;
}

// ---------------------------------------------------------------- assignments

ControlMapping* KeyMappingsController::ActiveState::locate(const ControlMappingId& id) {
    auto model = application();
    if (!model) return nullptr;
    // Cells and tabs are found by index in the deck's group. A cell index of 36, a tab index of
    // 16, or a deck other than A or B is logged and yields null.
    int index = id.getCellIndex();
    if (id.isCell() || id.isTab()) {
        int size = id.isCell() ? kCells : kBanks;
        if (index < 0 || index >= size || (id.getDeckID() != DECK_A && id.getDeckID() != DECK_B)) {
            trace().UserError("Control mapping %d of deck %d is out of range", index, static_cast<int>(id.getDeckID()));
            return nullptr;
        }
        Deck& deck = model->getDeck(id.getDeckID());
        ControlMappingsGroup* group = id.isCell() ? deck.getDeckCellControlMappings() : deck.getDeckBankControlMappings();
        return &group->getControlMapping(static_cast<unsigned short>(index));
    }
    // Any other id names a component, which must lie between CMC_DECK_A_STOP and
    // CMC_DECK_B_ACTIVATE.
    if (id.getComponent() < CMC_DECK_A_STOP || id.getComponent() > CMC_DECK_B_ACTIVATE) {
        trace().UserError("Control mapping of unknown component %d", static_cast<int>(id.getComponent()));
        return nullptr;
    }
    return &model->getControlMappableComponentMappings().getControlMapping(id.getComponent());
}

void KeyMappingsController::ActiveState::requestControlMappings() {
    auto model = application();
    if (!model) return;
    std::vector<ControlMappingIdGroup> ids;
    std::vector<ControlMapping> mappings;
    // The ids and the mappings are built side by side, so entry i of one belongs to entry i of the
    // other. Within each kind the decks alternate by index, for example cell 0 of A, then cell 0
    // of B, then cell 1 of A.
    for (int cell = 0; cell < kCells; ++cell)
        for (DeckID deck : {DECK_A, DECK_B}) {
            ids.emplace_back(cell, deck, CMC_CELL);
            mappings.push_back(model->getDeck(deck).getDeckCellControlMappings()->getControlMapping(
                static_cast<unsigned short>(cell)));
        }
    for (int bank = 0; bank < kBanks; ++bank)
        for (DeckID deck : {DECK_A, DECK_B}) {
            // Bank ids carry the deck's tabs component, where cell ids carry CMC_CELL.
            ids.emplace_back(bank, deck, deck == DECK_A ? CMC_DECK_A_TABS : CMC_DECK_B_TABS);
            mappings.push_back(model->getDeck(deck).getDeckBankControlMappings()->getControlMapping(
                static_cast<unsigned short>(bank)));
        }
    for (int c = CMC_DECK_A_STOP; c <= CMC_DECK_B_ACTIVATE; ++c) {
        // Components that isListedComponent rejects for this model are left out, so the length of
        // the list can vary.
        if (!isListedComponent(*model, c)) continue;
        auto component = static_cast<ControlMappableComponent>(c);
        // Component ids carry index -1 and deck A.
        ids.emplace_back(-1, DECK_A, component);
        mappings.push_back(model->getControlMappableComponentMappings().getControlMapping(component));
    }
    post(std::make_shared<GenericPairEvent<std::vector<ControlMappingIdGroup>, std::vector<ControlMapping>>>(
        ControlMappingsList, ids, mappings));
}

void KeyMappingsController::ActiveState::deleteControlMappings(const std::shared_ptr<Event>& event) {
    auto list = as<GenericListEvent<ControlMappingId>>(event);
    if (!list) return;
    for (const ControlMappingId& id : list->getList()) {
        // Ids of any other mapping type are logged and skipped; the rest of the list is still
        // cleared.
        if (id.getType() != MAPPING_TYPE_KEY && id.getType() != MAPPING_TYPE_MIDI && id.getType() != MAPPING_TYPE_DMX) {
            trace().UserError("Type not supported");
            continue;
        }
        ControlMapping* mapping = locate(id);
        // Ids out of range are skipped after locate has logged them.
        if (!mapping) continue;
        if (id.getType() == MAPPING_TYPE_KEY) mapping->clearMappingKey();
        if (id.getType() == MAPPING_TYPE_MIDI) mapping->clearMappingMidi();
        if (id.getType() == MAPPING_TYPE_DMX) mapping->clearMappingDmx();
    }
    // The refresh and the project write run once, after the whole list, even when nothing was
    // cleared.
    owner->refreshMappings();
    persistCurrentProject();
}

void KeyMappingsController::ActiveState::applyControlMapping(const std::shared_ptr<Event>& event) {
    auto applied = as<GenericPairEvent<ControlMappingId, ControlMapping>>(event);
    if (!applied) return;
    const ControlMappingId& id = applied->getFirst();
    const ControlMapping& carried = applied->getSecond();
    ControlMapping* target = nullptr;
    switch (id.getType()) {
    case MAPPING_TYPE_KEY:
        // Only the key part of the target is replaced; its MIDI and DMX assignments stay as they
        // were.
        if ((target = locate(id))) target->setMappingKey(carried.getMappingKey());
        break;
    case MAPPING_TYPE_DMX:
        if ((target = locate(id))) target->setMappingDmx(carried.getMappingDmx());
        break;
    case MAPPING_TYPE_MIDI:
        if (!(target = locate(id))) break;
        if (id.isCell()) {
            DeckID deck = id.getDeckID();
            int cell = id.getCellIndex();
            // The lamp of the note the cell had goes off; the new note shows
            // whether the bank the deck shows holds a sequence there.
            if (target->getMappingMidi().mapped())
                updateCellState(deck, cell, StateOff, PlayStateUndefined, ContentEmpty);
            target->setMappingMidi(carried.getMappingMidi());
            auto model = application();
            // The new note lights only when the bank the deck shows has a sequence at this cell;
            // otherwise no state is sent for it.
            if (model && model->getDeckCellSequenceMappings().getMappedSequence(
                             static_cast<unsigned short>(deckBanks[deck]), static_cast<unsigned short>(cell)))
                updateCellState(deck, cell, StateUndefined, PlayStateUndefined, ContentOccupied);
        } else {
            target->setMappingMidi(carried.getMappingMidi());
        }
        break;
    default:
        // An unsupported type is logged, but the refresh and the project write below still run.
        trace().UserError("Type not supported");
        break;
    }
    owner->refreshMappings();
    persistCurrentProject();
}

// ---------------------------------------------------------------- templates

std::map<std::string, std::string> KeyMappingsController::ActiveState::getTemplateInfos() {
    // Empty without a model. The std::map returns the names in sorted order.
    std::map<std::string, std::string> infos;
    if (auto* all = templates())
        for (const auto& entry : *all) infos[entry.first] = entry.second->getDescription();
    return infos;
}

void KeyMappingsController::ActiveState::addDeckControllMapping(DeckCellControlMappingEvent* event,
                                                                KeyMappingTemplate* keyMappingTemplate, DeckID deck,
                                                                int index) {
    auto model = application();
    // A missing model or template, or an index outside 0 to 35, changes nothing.
    if (!model || !keyMappingTemplate || index < 0 || index >= kCells) return;
    auto cell = static_cast<unsigned short>(index);
    ControlMapping& mapping = model->getDeck(deck).getDeckCellControlMappings()->getControlMapping(cell);
    // The model's cell is replaced by the template's even when unmapped, which clears an old
    // assignment. Only mapped cells are added to the event.
    mapping = keyMappingTemplate->getDeckControlMappings(deck).getControlMapping(cell);
    if (event && mapping.mapped()) event->addDeckCellControlMapping(cell, mapping);
}

void KeyMappingsController::ActiveState::addBankControllMapping(DeckCellControlMappingEvent* event,
                                                                KeyMappingTemplate* keyMappingTemplate, DeckID deck,
                                                                int index) {
    auto model = application();
    if (!model || !keyMappingTemplate || index < 0 || index >= kBanks) return;
    auto bank = static_cast<unsigned short>(index);
    ControlMapping& mapping = model->getDeck(deck).getDeckBankControlMappings()->getControlMapping(bank);
    // As for cells: every bank is overwritten, and only mapped ones are listed.
    mapping = keyMappingTemplate->getBankControlMappings(deck).getControlMapping(bank);
    if (event && mapping.mapped()) event->addDeckCellControlMapping(bank, mapping);
}

void KeyMappingsController::ActiveState::saveTemplate(const std::string& name, const std::string& description) {
    // The checks run in this order, and only the first failure's message is posted. For example,
    // an empty name with an empty description reports just the missing name.
    if (notEntered(name, NamePlaceholder)) return postMessage(MESSAGE_TEMPLATE_NAME_MISSING);
    if (notEntered(description, DescriptionPlaceholder)) return postMessage(MESSAGE_TEMPLATE_DESCRIPTION_MISSING);
    if (findTemplate(name)) return postMessage(MESSAGE_TEMPLATE_NAME_EXISTS);
    if (!FileNameGuard::isNameAllowed(name, kExtension)) return postMessage(MESSAGE_FILE_NAME_NOT_ALLOWED);
    // Nothing is written here; the signal only says that the name and description passed every
    // check.
    post(KeyMappingTemplateSaved);
}

void KeyMappingsController::ActiveState::createTemplate(const std::string& name, const std::string& description) {
    auto model = application();
    if (!model) return;
    // A loaded template of that name keeps its file: nothing is overwritten here.
    if (findTemplate(name)) return postMessage(MESSAGE_TEMPLATE_NAME_EXISTS);
    std::string path = templatePath(name);
    // A name that cannot be a file in the templates folder is refused before a template is built.
    if (path.empty()) return postMessage(MESSAGE_FILE_NAME_NOT_ALLOWED);
    auto created =
        std::make_unique<KeyMappingTemplate>(name, description, model->getDeployedKeyMappingResourcesVersion());
    logCutDescription(*created, description);
    copyCurrentAssignments(*model, *created);
    persistTemplate(created.get(), path);
    // The map takes ownership. The name is known to be free from the check above, so emplace does
    // not drop the new template.
    model->getKeyMappingTemplates().emplace(name, std::move(created));
}

void KeyMappingsController::ActiveState::overwriteTemplate(const std::string& name) {
    auto model = application();
    KeyMappingTemplate* existing = findTemplate(name);
    if (!model || !existing) return postMessage(MESSAGE_CONTROLLER_TEMPLATE_NOT_FOUND);
    std::string path = templatePath(name);
    if (path.empty()) return postMessage(MESSAGE_FILE_NAME_NOT_ALLOWED);
    // The existing template takes the current assignments but keeps its name and description.
    copyCurrentAssignments(*model, *existing);
    persistTemplate(existing, path);
}

void KeyMappingsController::ActiveState::loadTemplate(const std::string& name) {
    auto model = application();
    KeyMappingTemplate* chosen = findTemplate(name);
    if (!model || !chosen) return postMessage(MESSAGE_CONTROLLER_TEMPLATE_NOT_FOUND);
    // Feedback for the old assignments is cleared before they are replaced. It is set up again at
    // the end for the bank each deck shows.
    clearMidiFeedback();
    auto cellsA = std::make_shared<DeckCellControlMappingEvent>(CellControlMappings, DECK_A);
    auto cellsB = std::make_shared<DeckCellControlMappingEvent>(CellControlMappings, DECK_B);
    for (int cell = 0; cell < kCells; ++cell) {
        addDeckControllMapping(cellsA.get(), chosen, DECK_A, cell);
        addDeckControllMapping(cellsB.get(), chosen, DECK_B, cell);
    }
    auto banksA = std::make_shared<DeckCellControlMappingEvent>(BankControlMappings, DECK_A);
    auto banksB = std::make_shared<DeckCellControlMappingEvent>(BankControlMappings, DECK_B);
    for (int bank = 0; bank < kBanks; ++bank) {
        addBankControllMapping(banksA.get(), chosen, DECK_A, bank);
        addBankControllMapping(banksB.get(), chosen, DECK_B, bank);
    }
    // Existing component assignments are cleared before the template's are set.
    model->getControlMappableComponentMappings().clearControlMappings();
    model->setControlMappableComponentMappings(chosen->getControlMappableComponentMappings());
    auto components = componentEntries(*model, chosen->getControlMappableComponentMappings());
    // The events go out only after the model holds the whole template, so a listener does not see
    // it half loaded.
    post(cellsA);
    post(cellsB);
    post(banksA);
    post(banksB);
    post(components);
    persistCurrentProject();
    initMidiFeedback(deckBanks[DECK_A], deckBanks[DECK_B]);
}

void KeyMappingsController::ActiveState::importTemplate(const std::string& path) {
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    auto size = ec ? 0 : fs::file_size(path, ec);
    // A path that is not a regular file, or one over MaxTemplateFileBytes, is refused before the
    // persistence service reads it.
    if (ec || !fs::is_regular_file(status) || size > static_cast<std::uintmax_t>(MaxTemplateFileBytes)) {
        trace().UserError("Template file '%s' is not imported: not a readable file of at most %lld bytes",
                          path.c_str(), MaxTemplateFileBytes);
        return postMessage(MESSAGE_INVALID_FILE);
    }
    if (auto persistence = services().getPersistanceService()) persistence->importKeyMappingTemplate(path);
}

void KeyMappingsController::ActiveState::exportTemplate(const std::string& name, const std::string& path) {
    fs::path target(path);
    // The destination needs a folder part and an allowed file name; a bare file name with no
    // folder is refused.
    if (!FileNameGuard::isNameAllowed(target.filename().string()) || !target.has_parent_path())
        return postMessage(MESSAGE_FILE_NAME_NOT_ALLOWED);
    KeyMappingTemplate* exported = findTemplate(name);
    if (!exported) return postMessage(MESSAGE_CONTROLLER_TEMPLATE_NOT_FOUND);
    // The template's own file holds exactly what it holds: every change is written when made.
    std::string source = templatePath(name);
    // Only a file from elsewhere holds a longer description than the template
    // kept of it; the copy is to hold what the template holds.
    if (!source.empty() &&
        rootAttributeLongerThan(source, kTemplateRoot, "description", KeyMappingTemplate::MaxDescriptionBytes)) {
        trace().UserError("Template '%s' is written again with its description cut to %zu bytes before it is exported",
                          name.c_str(), exported->getDescription().size());
        // The template's file is written again from the template before the copy, so the exported
        // file holds the cut description.
        persistTemplate(exported, source);
    }
    // A refused source or a failed copy is only logged; the user gets no message.
    if (source.empty() || !copyFileAtomically(source, path))
        trace().UserError("Template '%s' could not be exported to '%s'", name.c_str(), path.c_str());
}

void KeyMappingsController::ActiveState::deleteTemplate(const std::string& name) {
    // The file is removed first, then the map entry. A name with neither still announces a change
    // to the list.
    removeFile(templatePath(name));
    if (auto* all = templates()) all->erase(name);
    postTemplatesChanged(std::string());
}

void KeyMappingsController::ActiveState::updateTemplate(const std::string& name, const std::string& description,
                                                        const std::string& current) {
    if (notEntered(name, NamePlaceholder)) return postMessage(MESSAGE_TEMPLATE_NAME_MISSING);
    if (notEntered(description, DescriptionPlaceholder)) return postMessage(MESSAGE_TEMPLATE_DESCRIPTION_MISSING);
    auto* all = templates();
    KeyMappingTemplate* edited = findTemplate(current);
    if (!all || !edited) return postMessage(MESSAGE_CONTROLLER_TEMPLATE_NOT_FOUND);
    // Same name: only the description changes, and it is written back to the same file.
    if (name == current) {
        std::string path = templatePath(current);
        if (path.empty()) return postMessage(MESSAGE_FILE_NAME_NOT_ALLOWED);
        edited->setDescrition(description);
        logCutDescription(*edited, description);
        persistTemplate(edited, path);
        post(KeyMappingTemplateUpdated);
        return;
    }
    // For a rename the new name must be free in the map and, below, on the disk.
    if (findTemplate(name)) return postMessage(MESSAGE_TEMPLATE_NAME_EXISTS);
    std::string path = templatePath(name);
    if (path.empty()) return postMessage(MESSAGE_FILE_NAME_NOT_ALLOWED);
    // A file of that name that did not load is still the user's, and only a
    // file that was not there before tells that the new one was written.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) return postMessage(MESSAGE_TEMPLATE_NAME_EXISTS);
    // The rename works on a clone, so the old template stays untouched until the new file is
    // confirmed.
    std::unique_ptr<KeyMappingTemplate> renamed(edited->clone());
    renamed->setName(name);
    renamed->setDescrition(description);
    logCutDescription(*renamed, description);
    // The old file goes only once the new one is known to be on the disk whole.
    persistTemplate(renamed.get(), path);
    // If the written file does not read back with the template root, the new file is removed and
    // the old template and its file remain.
    if (!readableXmlFile(path, kTemplateRoot)) {
        trace().UserError("Template '%s' is not renamed to '%s': '%s' could not be written", current.c_str(),
                          name.c_str(), path.c_str());
        removeFile(path);
        return;
    }
    // Erasing current destroys edited; from here only renamed is used.
    all->erase(current);
    all->emplace(name, std::move(renamed));
    // The old file is removed last, after the map already holds the new name.
    removeFile(templatePath(current));
    post(KeyMappingTemplateUpdated);
}

void KeyMappingsController::ActiveState::resetTemplates() {
    auto model = application();
    auto files = services().getFileSystemService();
    if (!model || !files) return;
    // Only what the archive brings is removed; the user's own templates stay
    // and are found again when the folder is read after the unpacking.
    std::vector<std::string> shipped;
    // If the archive's names cannot be listed, nothing is removed, but the unpacking is still
    // requested.
    if (ControllerTemplatesArchive::templateNames(files->getKeyMappingResourcesArchivePath(), shipped)) {
        for (const std::string& name : shipped) {
            removeFile(templatePath(name));
            model->getKeyMappingTemplates().erase(name);
        }
    }
    // The archive is unpacked into the data folder with the version now deployed. The templates
    // folder is read again when ControlMappingResourcesDeployed arrives.
    post(std::make_shared<DeployResourcesEvent>(DeployControlMappingResources, files->getKeyMappingResourcesArchivePath(),
                                                files->getDataFolderPath(),
                                                model->getDeployedKeyMappingResourcesVersion()));
}
