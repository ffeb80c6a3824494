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
    std::shared_ptr<DeckService> service = ServiceManager::Instance().getDeckService();
    if (!service) {
        service = std::make_shared<DeckServiceImpl>(application);
    }
    return service;
}

void ApplicationServiceImpl::removeActiveSequence() {
    Sequence* sequence = application->getProgrammingCue();
    if (!sequence || application->getSequences().size() < 2) {
        EventBus::Instance().postEvent(new GenericEvent<Message>(ShowMessage, MESSAGE_LAST_SEQUENCE));
        return;
    }
    deckService()->removeDeckBankCellMappingsForSequence(sequence);

    std::string name = sequence->getName();
    // Before the persistence service exists, the sequence's own folder is the
    // sequence folder of the project.
    std::shared_ptr<PersistanceService> persistence = ServiceManager::Instance().getPersistanceService();
    std::string folder = persistence ? persistence->createAndGetCurrentSequenceFolder() : sequence->getSequencePath();
    if (!application->deleteActiveSequence()) {
        return;
    }
    // Without a folder the files would be looked for in the working directory.
    if (folder.empty() || name.empty()) {
        return;
    }
    for (const char* extension : {".sxml", ".tmb"}) {
        std::string path = folder + name + extension;
        if (std::remove(path.c_str()) != 0 && errno != ENOENT) {
            Trace::Instance().UserError("Could not delete %s: %s", path.c_str(), std::strerror(errno));
        }
    }
}

void ApplicationServiceImpl::removeAllSequences() {
    std::shared_ptr<DeckService> decks = deckService();
    for (const auto& sequence : application->getSequences()) {
        decks->removeDeckBankCellMappingsForSequence(sequence.get());
    }
    application->activateSequence(nullptr);
    application->getSequences().clear();
    application->getUnreadableSequences().clear();
}
