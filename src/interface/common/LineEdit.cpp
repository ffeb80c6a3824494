/*
 * An event that ShortcutPriority claims is reported handled and never reaches QLineEdit.
 */
#include "common/LineEdit.h"

#include "common/ShortcutPriority.h"

LineEdit::LineEdit(QWidget* parent) : QLineEdit(parent) {}

bool LineEdit::event(QEvent* event) {
    if (ShortcutPriority::yieldsToShortcut(event, isReadOnly())) return true;
    return QLineEdit::event(event);
}
