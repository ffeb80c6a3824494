/*
 * Builds the engine events the cue commands post: removal by id, insertion of copies made with
 * copyOf, and one paired replace event. Null entries are skipped, so a list of nulls still posts
 * an event with an empty list, while replace posts nothing when either cue is null.
 */
#include "common/CueEdits.h"

#include <memory>

#include "common/EnginePost.h"
#include "core/OwnedEvents.h"
#include "model/VisualPositionElement.h"

namespace CueEdits {

void remove(const std::vector<const VisualPositionElement*>& cues) {
    std::vector<long long> ids;
    for (const VisualPositionElement* cue : cues)
        if (cue) ids.push_back(cue->getId());
    EnginePost::post(new GenericListEvent<long long>(RemoveCues, ids));
}

void insert(const std::vector<const VisualPositionElement*>& cues) {
    OwnedListEvent<VisualPositionElement>::List copies;
    for (const VisualPositionElement* cue : cues)
        if (cue) copies.push_back(copyOf(*cue));
    EnginePost::post(new OwnedListEvent<VisualPositionElement>(InsertCues, std::move(copies)));
}

void replace(const VisualPositionElement* out, const VisualPositionElement* in) {
    if (!out || !in) return;
    EnginePost::post(new OwnedPairEvent<VisualPositionElement, long long>(ReplaceCues, copyOf(*in), out->getId()));
}

}  // namespace CueEdits
