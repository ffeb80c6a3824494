#pragma once

class QWidget;

// Custom widgets draw their style-sheet background themselves: the style
// paints the widget primitive with an option taken from the widget.
namespace StyledBackground {

void paint(QWidget* widget);

}  // namespace StyledBackground
