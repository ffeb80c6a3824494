/*
 * Holds the drag and action steps the browser lists share. pressed stores the left-button point
 * and startsDrag measures each move from it. dragData builds the payload, run hands it to a QDrag,
 * and act posts the engine event for the chosen visual.
 */
#include "visuallistwidget/VisualListDrag.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

#include "common/EnginePost.h"
#include "model/VisualSourceEvent.h"
#include "sequence/SequenceGridSize.h"
#include "visuallistwidget/VisualSources.h"

void VisualListDrag::pressed(const QMouseEvent* event) {
    // Other buttons leave the stored point as it was.
    if (event->button() == Qt::LeftButton) press = event->position().toPoint();
}

bool VisualListDrag::startsDrag(const QMouseEvent* event) const {
    // For example, with a drag distance of 10, a move 6 pixels right and 4 down from the press has
    // a Manhattan length of 10 and starts a drag.
    return (event->buttons() & Qt::LeftButton) &&
           (event->position().toPoint() - press).manhattanLength() >= QApplication::startDragDistance();
}

std::unique_ptr<QMimeData> VisualListDrag::dragData(const std::string& name) const {
    if (name.empty()) return nullptr;
    auto data = std::make_unique<QMimeData>();
    data->setData(key, QByteArray::fromStdString(name));
    VisualSources::markAsOwnDrag(data.get());
    return data;
}

void VisualListDrag::run(QWidget* source, std::unique_ptr<QMimeData> data) {
    if (!data) return;
    auto* dragging = new QDrag(source);
    // QDrag takes ownership of the payload, hence the release; exec blocks until the drop ends.
    dragging->setMimeData(data.release());
    dragging->exec(Qt::CopyAction | Qt::MoveAction);
}

void VisualListDrag::act(const QWidget* list, Signal action, const std::string& name) const {
    // Every strip hears the shortcuts; only the list on the tab in view acts.
    if (!list || !list->isVisible()) return;
    if (name.empty()) {
        EnginePost::post(new GenericEvent<Message>(ShowMessage, nothingSelected));
        return;
    }
    // The grid's current cell divider travels with the name and type.
    EnginePost::post(
        new VisualSourceEvent(action, name, type, T_StaticSingleton<SequenceGridSize>::Instance().getCellNumberDivider()));
}
