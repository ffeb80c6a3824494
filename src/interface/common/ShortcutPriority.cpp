/*
 * Decides for the shell's input widgets, on each shortcut-override event, whether the
 * application's shortcut takes the key or the widget keeps it.
 */
#include "common/ShortcutPriority.h"

#include <QKeyEvent>

bool ShortcutPriority::yieldsToShortcut(QEvent* event, bool readOnly) {
    // Other event types, and any key in a read-only widget, go on to the widget's own handler
    // untouched.
    if (!event || event->type() != QEvent::ShortcutOverride || readOnly) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        event->accept();
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Only Control alone counts: Control+Shift+Up, for one, is accepted and stays with the
        // widget.
        if (key->modifiers() != Qt::ControlModifier) {
            event->accept();
            return false;
        }
        break;
    default:
        break;
    }
    // The toolkit sends the event unaccepted, so the shortcut map goes on.
    Q_ASSERT(!event->isAccepted());
    return true;
}
