/*
 * Implements the application service by forwarding project name, grid resolution and
 * programming-sequence calls to the shared Application model. Removals first clear the deck cell
 * mappings of the sequences concerned and only then change the model. Removing the active sequence
 * also deletes its sequence and thumbnail files; their paths are built while the sequence still
 * exists.
 */
#include "services/ApplicationServiceImpl.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/Event.h"
#include "core/EventBus.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "model/Message.h"
#include "model/SequenceFiles.h"
#include "services/PersistanceService.h"
#include "services/DeckServiceImpl.h"

ApplicationServiceImpl::ApplicationServiceImpl(const std::shared_ptr<Application>& application)
    : ApplicationService(application) {}

std::string ApplicationServiceImpl::getCurrentProjectName() {
    return application->getCurrentProjectName();
}

void ApplicationServiceImpl::setCurrentProjectName(std::string name) {
    application->setCurrentProjectName(name);
}

int ApplicationServiceImpl::getApplicationCellsPerBeatIndex() {
    return application->getCellsPerBeatIndex();
}

Sequence* ApplicationServiceImpl::getActiveProgrammingSequence() {
    return application->getProgrammingCue();
}

void ApplicationServiceImpl::setActiveProgrammingSequenceByName(std::string name) {
    application->activateSequenceName(name);
}

std::string ApplicationServiceImpl::getActiveSequenceName() {
    Sequence* sequence = application->getProgrammingCue();
    return sequence ? sequence->getName() : std::string();
}

std::shared_ptr<DeckService> ApplicationServiceImpl::deckService() {
    // Uses the manager's service when one is bound; otherwise builds a new DeckServiceImpl over
    // the same model on each call, so mappings are still removed before the manager has one.
    std::shared_ptr<DeckService> service = ServiceManager::Instance().getDeckService();
    if (!service) {
        service = std::make_shared<DeckServiceImpl>(application);
    }
    return service;
}

bool ApplicationServiceImpl::acceptsActiveSequenceRemoval() {
    // With one sequence in the model this posts the message and answers false; with two or more
    // and a programming sequence it accepts.
    if (application->getProgrammingCue() && application->getSequences().size() >= 2) return true;
    EventBus::Instance().postEvent(new GenericEvent<Message>(ShowMessage, MESSAGE_LAST_SEQUENCE));
    return false;
}

std::string ApplicationServiceImpl::filePathOf(const Sequence& sequence, const char* extension) {
    // Before the persistence service exists, the sequence's own folder is the
    // sequence folder of the project.
    std::shared_ptr<PersistanceService> persistence = ServiceManager::Instance().getPersistanceService();
    std::string folder = persistence ? persistence->createAndGetCurrentSequenceFolder() : sequence.getSequencePath();
    // Without a folder the file would be looked for in the working directory.
    if (folder.empty() || sequence.getName().empty()) return std::string();
    // No separator is inserted: folder "S/" and name "Intro" give "S/Intro" followed by the
    // extension.
    return folder + sequence.getName() + extension;
}

std::string ApplicationServiceImpl::getActiveSequenceThumbnailPath() {
    Sequence* sequence = application->getProgrammingCue();
    return sequence ? filePathOf(*sequence, kThumbnailFileExtension) : std::string();
}

void ApplicationServiceImpl::removeActiveSequence() {
    if (!acceptsActiveSequenceRemoval()) return;
    Sequence* sequence = application->getProgrammingCue();
    deckService()->removeDeckBankCellMappingsForSequence(sequence);
    // Named before the sequence goes.
    const std::string files[] = {filePathOf(*sequence, kSequenceFileExtension),
                                 filePathOf(*sequence, kThumbnailFileExtension)};
    // When the model does not delete the sequence, its files stay on disk.
    if (!application->deleteActiveSequence()) {
        return;
    }
    for (const std::string& path : files) {
        // Empty paths are skipped. A file that is already absent (ENOENT) is not reported; any
        // other remove failure is reported with errno's text.
        if (!path.empty() && std::remove(path.c_str()) != 0 && errno != ENOENT) {
            Trace::Instance().UserError("Could not delete %s: %s", path.c_str(), std::strerror(errno));
        }
    }
}

void ApplicationServiceImpl::removeAllSequences() {
    std::shared_ptr<DeckService> decks = deckService();
    for (const auto& sequence : application->getSequences()) {
        decks->removeDeckBankCellMappingsForSequence(sequence.get());
    }
    // The programming sequence is unset before the sequences it could point at are cleared.
    // Unreadable sequences are dropped too, and their files are left untouched.
    application->activateSequence(nullptr);
    application->getSequences().clear();
    application->getUnreadableSequences().clear();
}
