#include "common/DeleteSequenceCommand.h"

#include <string>

#include "common/EnginePost.h"
#include "core/ServiceManager.h"
#include "model/Application.h"
#include "model/Sequence.h"

DeleteSequenceCommand::DeleteSequenceCommand() = default;

DeleteSequenceCommand::~DeleteSequenceCommand() = default;

void DeleteSequenceCommand::undo() {
    EnginePost::log("DeleteSequenceCommand undo");
    std::shared_ptr<Application> application = T_StaticSingleton<ServiceManager>::Instance().getApplication();
    if (!application || !deleted) return;
    const std::string name = deleted->getName();
    // The last sequence is never deleted: a refused deletion undone must not
    // leave two sequences of one name.
    if (!application->getSequenceByName(name)) {
        auto* restored = new Sequence(*deleted);
        application->addCue(restored);
        application->setProgrammingCue(restored);
    }
    EnginePost::post(SaveSequence);
    EnginePost::post(new GenericEvent<std::string>(SelectSequence, name));
}

void DeleteSequenceCommand::redo() {
    EnginePost::log("DeleteSequenceCommand redo");
    std::shared_ptr<Application> application = T_StaticSingleton<ServiceManager>::Instance().getApplication();
    Sequence* programming = application ? application->getProgrammingCue() : nullptr;
    deleted.reset(programming ? new Sequence(*programming) : nullptr);
    EnginePost::post(SequenceDeleted);
}
