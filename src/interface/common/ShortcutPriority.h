#pragma once

class QEvent;

// The rule the shell's input widgets apply to shortcut-override events: the
// application's keyboard shortcuts win over the widget for every key but the
// arrows, which stay with the widget (caret, stepping, item change); Up and
// Down held with Control alone go to the shortcuts too.
class ShortcutPriority {
public:
    // True when the widget is to answer the event with true at once, without
    // accepting it, so that a shortcut can fire; false when the event goes on
    // to the widget's base handler (an arrow key has been accepted first).
    static bool yieldsToShortcut(QEvent* event, bool readOnly);
};
