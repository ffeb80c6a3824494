#include "sequence/SequenceResources.h"

#include <QtGlobal>

// Outside any namespace, as the resource macro requires.
static void registerSequenceResources() { Q_INIT_RESOURCE(sequence); }

namespace SequenceResources {

void init() {
    static const bool registered = (registerSequenceResources(), true);
    (void)registered;
}

}  // namespace SequenceResources
