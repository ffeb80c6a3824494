/*
 * Implements a DMX control assignment and its availability check against the whole model. A
 * channel counts as free only when neither deck's bank or cell mappings nor the component mappings
 * already use it. Comparison looks at the channel alone, so value and universe never make two
 * assignments differ.
 */
#include "model/MappingDmx.h"

#include "core/ServiceManager.h"
#include "model/Application.h"

MappingDmx::MappingDmx() : controlIndex(-1), value(-1), universe(-1) {}

MappingDmx::MappingDmx(int controlIndex, int value, int universe)
    : controlIndex(controlIndex), value(value), universe(universe) {}

bool MappingDmx::available() const {
    // Without an application the channel is reported as unavailable.
    std::shared_ptr<Application> application = ServiceManager::Instance().getApplication();
    return application && availableIn(*application);
}

bool MappingDmx::availableIn(Application& application) const {
    // An unassigned channel is never available.
    if (controlIndex == -1) {
        return false;
    }
    // The query carries only the channel, because equality ignores value and universe.
    MappingDmx query(controlIndex, 0, 0);
    return application.getDeckA().getDeckBankControlMappings()->findMappedForDmx(query) == -1 &&
           application.getDeckB().getDeckBankControlMappings()->findMappedForDmx(query) == -1 &&
           application.getDeckA().getDeckCellControlMappings()->findMappedForDmx(query) == -1 &&
           application.getDeckB().getDeckCellControlMappings()->findMappedForDmx(query) == -1 &&
           application.getControlMappableComponentMappings().findMappedControlMappableComponentForDmx(query) ==
               CMC_NONE;
}

void MappingDmx::clear() {
    controlIndex = -1;
    value = -1;
}

bool MappingDmx::operator==(const MappingControl& other) const {
    const MappingDmx* that = dynamic_cast<const MappingDmx*>(&other);
    return that && that->controlIndex == controlIndex;
}
