/*
 * Paints a widget's style background by having its style draw PE_Widget with an option initialised
 * from the widget.
 */
#include "preview/StyledBackground.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

namespace StyledBackground {

void paint(QWidget* widget) {
    QStyleOption option;
    option.initFrom(widget);
    QPainter painter(widget);
    widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, widget);
}

}  // namespace StyledBackground
