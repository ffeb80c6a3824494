#pragma once

#include "services/ApplicationService.h"

class DeckService;

class ApplicationServiceImpl : public ApplicationService {
public:
    explicit ApplicationServiceImpl(const std::shared_ptr<Application>& application);
    ~ApplicationServiceImpl() override = default;

    std::string getCurrentProjectName() override;
    void setCurrentProjectName(std::string name) override;
    int getApplicationCellsPerBeatIndex() override;
    Sequence* getActiveProgrammingSequence() override;
    void setActiveProgrammingSequenceByName(std::string name) override;
    std::string getActiveSequenceName() override;
    bool acceptsActiveSequenceRemoval() override;
    void removeActiveSequence() override;
    std::string getActiveSequenceThumbnailPath() override;
    void removeAllSequences() override;

private:
    // The service manager's deck service, or one over this model when there is
    // none yet: the grid must never keep a deleted sequence.
    std::shared_ptr<DeckService> deckService();
    // The sequence's file of that extension in the project's sequence folder;
    // empty without a folder or a name.
    static std::string filePathOf(const Sequence& sequence, const char* extension);
};
