#include "common/ComboBox.h"

#include "common/ShortcutPriority.h"

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {}

bool ComboBox::event(QEvent* event) {
    // A combo box has no read-only state: the rule always applies.
    if (ShortcutPriority::yieldsToShortcut(event, false)) return true;
    return QComboBox::event(event);
}
