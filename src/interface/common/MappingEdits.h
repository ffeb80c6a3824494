#pragma once

#include <functional>
#include <vector>

// The posts of the device and zone commands: the edit goes out between two
// posts of one selection event naming the items it changes, so that the
// mapping page shows them selected.
namespace MappingEdits {

void postSelected(const std::vector<long long>& devices, const std::vector<long long>& zones,
                  const std::function<void()>& edit);

}  // namespace MappingEdits
