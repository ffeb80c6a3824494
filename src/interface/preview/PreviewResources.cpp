#include "preview/PreviewResources.h"

#include <QtGlobal>

// Outside any namespace, as the resource macro requires.
static void registerPreviewResources() { Q_INIT_RESOURCE(preview); }

namespace PreviewResources {

void init() {
    static const bool registered = (registerPreviewResources(), true);
    (void)registered;
}

}  // namespace PreviewResources
