/*
 * Draws a layer's numbered icon in the head column and, on a click, posts ToggleLayerEnabled with
 * the row index and flips its own flag, so the next paint picks the other icon. The bounding
 * rectangle is fixed at construction from the grid singleton's cell size, while paint reads the
 * cell size again each time.
 */
#include "sequence/LayerEnabledButton.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPixmapCache>

#include "common/EnginePost.h"
#include "common/HoverHelp.h"
#include "sequence/SequenceGridSize.h"
#include "preview/PanelResources.h"

namespace {

const int kIconSide = 29;

SequenceGridSize& grid() { return T_StaticSingleton<SequenceGridSize>::Instance(); }

// The icon's square along one side of the cell: 29 pixels centred in a large
// cell, the whole cell in a small one.
void iconSpan(int cell, int& offset, int& side) {
    // Example: a 40-pixel cell gives the 29-pixel icon at offset (40 - 29) / 2 = 5; a 20-pixel
    // cell gives it all 20 pixels at offset 0.
    if (cell >= 30) {
        side = kIconSide;
        offset = (cell - kIconSide) / 2;
    } else {
        side = cell;
        offset = 0;
    }
}

}  // namespace

LayerEnabledButton::LayerEnabledButton(int number, int row, bool enabled)
    : layerIndex(row), number(number), enabled(enabled) {
    PanelResources::init();
    setAcceptHoverEvents(true);
    const int w = grid().getCellWidth();
    const int h = grid().getCellHeight();
    // The button sits in column 0, the row number times the cell height down.
    rectangle = QRectF(0, row * h, w, h);
}

QRectF LayerEnabledButton::boundingRect() const { return rectangle; }

QString LayerEnabledButton::iconPath() const {
    return enabled ? QString(":/Icons/Icons/Programming/layer_%1-active.png").arg(number)
                   : QString(":/Icons/Icons/Programming/layer_%1.png").arg(number);
}

void LayerEnabledButton::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // Decoded once, not on every paint.
    QPixmap icon;
    const QString path = iconPath();
    // The path differs by number and state and serves as the cache key; if loading fails the
    // pixmap stays null and nothing is drawn.
    if (!QPixmapCache::find(path, &icon)) {
        icon.load(path);
        QPixmapCache::insert(path, icon);
    }
    if (icon.isNull()) return;
    int x = 0, width = 0, y = 0, height = 0;
    iconSpan(grid().getCellWidth(), x, width);
    iconSpan(grid().getCellHeight(), y, height);
    painter->drawPixmap(QRect(static_cast<int>(rectangle.left()) + x, static_cast<int>(rectangle.top()) + y, width,
                              height),
                        icon);
}

void LayerEnabledButton::hoverEnterEvent(QGraphicsSceneHoverEvent* event) {
    HoverHelp::show(QObject::tr("Click to enable/disable layer. Disabled layer is not mixed in the output playback."));
    QGraphicsItem::hoverEnterEvent(event);
}

void LayerEnabledButton::hoverLeaveEvent(QGraphicsSceneHoverEvent* event) {
    HoverHelp::show(QString());
    QGraphicsItem::hoverLeaveEvent(event);
}

void LayerEnabledButton::mousePressEvent(QGraphicsSceneMouseEvent*) {
    // The row index, not the displayed number, identifies the layer to the engine.
    EnginePost::post(new GenericEvent<int>(ToggleLayerEnabled, layerIndex));
    enabled = !enabled;
    update();
}
