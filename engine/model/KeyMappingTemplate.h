#pragma once

#include <string>

#include "model/ControlMappableComponentMappings.h"
#include "model/DeckBankControlMappings.h"
#include "model/DeckCellControlMappings.h"
#include "model/DeckID.h"

// A named, described and versioned complete set of control assignments.
class KeyMappingTemplate {
public:
    // The description is a template's one free text; bounded, it keeps the
    // template file the program writes within the size its reader takes. A
    // longer one is kept cut to that many bytes, whole characters only.
    static constexpr size_t MaxDescriptionBytes = 1024;

    KeyMappingTemplate(const std::string& name, const std::string& description, int version);
    KeyMappingTemplate(const KeyMappingTemplate& other) = default;
    virtual ~KeyMappingTemplate() = default;

    // A new copy owned by the caller.
    KeyMappingTemplate* clone() const;

    const std::string& getName() const { return name; }
    void setName(const std::string& newName) { name = newName; }
    const std::string& getDescription() const { return description; }
    void setDescrition(const std::string& newDescription);
    int getVersion() const { return version; }
    void setVersion(int newVersion) { version = newVersion; }

    ControlMappableComponentMappings& getControlMappableComponentMappings() { return componentMappings; }
    void setControlMappableComponentMappings(ControlMappableComponentMappings mappings);

    // Deck A for 0, deck B for any other value.
    DeckCellControlMappings& getDeckControlMappings(DeckID deck);
    DeckBankControlMappings& getBankControlMappings(DeckID deck);
    void setDeckControlMappings(DeckID deck, DeckCellControlMappings& mappings);
    void setBankControlMappings(DeckID deck, DeckBankControlMappings& mappings);

private:
    int version;
    std::string name;
    std::string description;
    ControlMappableComponentMappings componentMappings;
    DeckCellControlMappings deckACells;
    DeckCellControlMappings deckBCells;
    DeckBankControlMappings deckABanks;
    DeckBankControlMappings deckBBanks;
};
