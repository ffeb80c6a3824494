/*
 * Spin box whose event handler lets ShortcutPriority hand keys to shortcuts.
 */
#include "common/SpinBox.h"

#include "common/ShortcutPriority.h"

SpinBox::SpinBox(QWidget* parent) : QSpinBox(parent) {}

bool SpinBox::event(QEvent* event) {
    if (ShortcutPriority::yieldsToShortcut(event, isReadOnly())) return true;
    return QSpinBox::event(event);
}
