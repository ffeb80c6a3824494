/*
 * Events that ShortcutPriority says yield to a shortcut are swallowed; all others reach the spin
 * box.
 */
#include "common/DoubleSpinBox.h"

#include "common/ShortcutPriority.h"

DoubleSpinBox::DoubleSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {}

bool DoubleSpinBox::event(QEvent* event) {
    if (ShortcutPriority::yieldsToShortcut(event, isReadOnly())) return true;
    return QAbstractSpinBox::event(event);
}
