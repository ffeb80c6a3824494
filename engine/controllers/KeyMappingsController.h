#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/AbstractStateMachine.h"
#include "core/State.h"
#include "model/DeckID.h"

class ControlMapping;
class ControlMappingId;
class DeckCellControlMappingEvent;
class KeyMappingTemplate;

// The engine side of the control-mapping editor and of the key-mapping
// templates: lists, edits and clears the assignments, and creates, overwrites,
// loads, imports, exports, renames, deletes and resets the templates, which
// live as files named after them in the templates folder. Every name that
// becomes a file name is checked, and checked again where the file is
// written or removed.
class KeyMappingsController : public AbstractStateMachine {
public:
    enum StateId { INACTIVE_STATE = 0, ACTIVE_STATE = 1 };

    // The save and edit dialogs fill their fields with these.
    static constexpr const char* NamePlaceholder = "Enter template name here";
    static constexpr const char* DescriptionPlaceholder = "Enter template description here";
    // Templates are small; a file larger than this is not one.
    static constexpr long long MaxTemplateFileBytes = 1024 * 1024;

    KeyMappingsController();
    ~KeyMappingsController() override;

    Signal* getSubscribedSignals() override;

    // Sends the current assignments to the performance page.
    void refreshMappings();

    class InactiveState : public State<KeyMappingsController> {
    public:
        explicit InactiveState(KeyMappingsController* owner) : State<KeyMappingsController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;
    };

    class ActiveState : public State<KeyMappingsController> {
    public:
        explicit ActiveState(KeyMappingsController* owner) : State<KeyMappingsController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;

        std::map<std::string, std::string> getTemplateInfos();
        void addDeckControllMapping(DeckCellControlMappingEvent* event, KeyMappingTemplate* keyMappingTemplate,
                                    DeckID deck, int index);
        void addBankControllMapping(DeckCellControlMappingEvent* event, KeyMappingTemplate* keyMappingTemplate,
                                    DeckID deck, int index);

    private:
        void requestControlMappings();
        void deleteControlMappings(const std::shared_ptr<Event>& event);
        void applyControlMapping(const std::shared_ptr<Event>& event);
        void saveTemplate(const std::string& name, const std::string& description);
        void createTemplate(const std::string& name, const std::string& description);
        void overwriteTemplate(const std::string& name);
        void loadTemplate(const std::string& name);
        void importTemplate(const std::string& path);
        void exportTemplate(const std::string& name, const std::string& path);
        void deleteTemplate(const std::string& name);
        void updateTemplate(const std::string& name, const std::string& description, const std::string& current);
        void resetTemplates();
        // The assignment an id names; null (logged) for an index outside its group.
        ControlMapping* locate(const ControlMappingId& id);

        // The bank each deck shows, for the controller LEDs.
        int deckBanks[2] = {0, 1};
    };
};
