#include "mapping/MappingResources.h"

#include <QtGlobal>

// Outside any namespace, as the resource macro requires.
static void registerMappingResources() { Q_INIT_RESOURCE(mapping); }

namespace MappingResources {

void init() {
    static const bool registered = (registerMappingResources(), true);
    (void)registered;
}

}  // namespace MappingResources
