#pragma once

#include <QString>

class QEvent;

// The status-bar help of the panels: a control's text while the pointer is
// over it, the empty text once it leaves. Panels call follow from their event
// filters and let the event through.
namespace HoverHelp {

// Enter or HoverEnter.
bool isEnter(const QEvent* event);
// Leave or HoverLeave.
bool isLeave(const QEvent* event);
// ShowHelpText with the text as UTF-8; the empty text clears the help.
void show(const QString& text);
// Shows the text on entering and clears it on leaving; a null text shows
// nothing on entering (the control has no help of its own).
void follow(const QEvent* event, const QString& text);

}  // namespace HoverHelp
