#include "common/FontAdjust.h"

#include <QWidget>

namespace {

// A size the widget's own form or an ancestor's set in points, turned into as
// many pixels. Parents go first: a child that only inherits the size then
// already carries pixels and is left alone, while one with its own point size
// (or only its own weight over an ancestor's points) is still converted.
void adjustOne(QWidget* widget) {
    if (!widget->testAttribute(Qt::WA_SetFont)) return;
    QFont font = widget->font();
    if (!(font.resolveMask() & QFont::SizeResolved) || font.pointSizeF() <= 0) return;
    font.setPixelSize(std::max(1, qRound(font.pointSizeF())));
    widget->setFont(font);
}

void adjustTree(QWidget* widget) {
    adjustOne(widget);
    for (QObject* child : widget->children()) {
        if (child->isWidgetType()) adjustTree(static_cast<QWidget*>(child));
    }
}

}  // namespace

FontAdjust::FontAdjust() {
    for (QFont* font : {&small, &medium, &large}) {
        font->setFamilies({QStringLiteral("Helvetica")});
        font->setStyleHint(QFont::SansSerif);
    }
    small.setPixelSize(11);
    medium.setPixelSize(13);
    large.setPixelSize(16);
}

FontAdjust::~FontAdjust() = default;

QFont FontAdjust::applicationFont() const { return medium; }

void FontAdjust::adjust(QWidget* widget) {
    if (widget) adjustTree(widget);
}
