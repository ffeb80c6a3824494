/*
 * Posts one selection event, runs the edit, which posts its own events, then posts the very same
 * event object again.
 */
#include "common/MappingEdits.h"

#include <memory>

#include "common/EnginePost.h"

namespace MappingEdits {

void postSelected(const std::vector<long long>& devices, const std::vector<long long>& zones,
                  const std::function<void()>& edit) {
    auto selection = std::make_shared<GenericPairEvent<std::vector<long long>, std::vector<long long>>>(
        SetMappingSelection, devices, zones);
    EnginePost::post(selection);
    edit();
    EnginePost::post(selection);
}

}  // namespace MappingEdits
