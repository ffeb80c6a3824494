/*
 * Holds a keyboard assignment as a key code and modifier bits, and decides whether a combination
 * may still be used. available fetches the application from the service manager and passes it to
 * availableIn. availableIn gathers the component mappings and the cell and bank groups of both
 * decks and hands them to availableAmong. availableAmong refuses a pair a component already holds,
 * Shift alone, or an arrow code, then asks each deck group in turn. Unmapped is -1 in both fields,
 * which clear restores.
 */
#include "model/MappingKey.h"

#include "core/ServiceManager.h"
#include "model/Application.h"
#include "model/ControlMappableComponentMappings.h"
#include "model/ControlMappingsGroup.h"

MappingKey::MappingKey() : key(-1), modifiers(-1) {}

MappingKey::MappingKey(int key, int modifiers) : key(key), modifiers(modifiers) {}

// A key counts as mapped when either part is set, so a modifier-only assignment with key -1 is
// still mapped.
bool MappingKey::mapped() const {
    return key != -1 || modifiers != -1;
}

bool MappingKey::available() const {
    std::shared_ptr<Application> application = ServiceManager::Instance().getApplication();
    return application && availableIn(*application);
}

bool MappingKey::availableIn(Application& application) const {
    return availableAmong(application.getControlMappableComponentMappings(),
                          *application.getDeckA().getDeckCellControlMappings(),
                          *application.getDeckB().getDeckCellControlMappings(),
                          *application.getDeckA().getDeckBankControlMappings(),
                          *application.getDeckB().getDeckBankControlMappings());
}

bool MappingKey::availableAmong(const ControlMappableComponentMappings& components,
                                const ControlMappingsGroup& deckACells, const ControlMappingsGroup& deckBCells,
                                const ControlMappingsGroup& deckABanks, const ControlMappingsGroup& deckBBanks) const {
    for (const auto& entry : components.getControlMappings()) {
        const MappingKey& taken = entry.second.getMappingKey();
        // Both parts must match: the same key with other modifiers is not a clash here.
        if (taken.getKey() == key && taken.getModifiers() == modifiers) {
            return false;
        }
    }
    // Shift is stripped from keys on input, so Shift alone would never arrive.
    if (modifiers == ShiftModifier) {
        return false;
    }
    // The arrow keys move the selection of the interface.
    if (key >= KeyLeft && key <= KeyDown) {
        return false;
    }
    // All four deck groups must allow the pair; && stops at the first refusal.
    return deckACells.isKeyMappingCombinationAllowed(key, modifiers) &&
           deckBCells.isKeyMappingCombinationAllowed(key, modifiers) &&
           deckBBanks.isKeyMappingCombinationAllowed(key, modifiers) &&
           deckABanks.isKeyMappingCombinationAllowed(key, modifiers);
}

void MappingKey::clear() {
    key = -1;
    modifiers = -1;
}

bool MappingKey::operator==(const MappingControl& other) const {
    const MappingKey* that = dynamic_cast<const MappingKey*>(&other);
    // The dynamic_cast yields null for a control that is not a key, so such a control is never
    // equal.
    return that && that->key == key && that->modifiers == modifiers;
}
