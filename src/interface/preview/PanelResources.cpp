#include "preview/PanelResources.h"

#include <QtGlobal>

// Outside any namespace, as the resource macro requires.
static void registerPanelResources() {
    Q_INIT_RESOURCE(preview);
    Q_INIT_RESOURCE(sequence);
    Q_INIT_RESOURCE(visualsettings);
}

namespace PanelResources {

void init() {
    static const bool registered = (registerPanelResources(), true);
    (void)registered;
}

}  // namespace PanelResources
