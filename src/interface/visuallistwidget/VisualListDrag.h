#pragma once

#include <memory>
#include <string>

#include <QMimeData>
#include <QPoint>

#include "core/Signal.h"
#include "model/Message.h"
#include "model/VisualPositionElement.h"

class QMouseEvent;
class QWidget;

// What the three browser lists share: where the left button went down, when
// a move has gone far enough to start a drag, the drag's payload, and the
// event an action posts for the list's selected visual.
class VisualListDrag {
public:
    VisualListDrag(const char* key, VisualPositionElementType type, Message nothingSelected)
        : key(key), type(type), nothingSelected(nothingSelected) {}

    void pressed(const QMouseEvent* event);
    // The left button is held and the pointer went the drag distance from the press.
    bool startsDrag(const QMouseEvent* event) const;
    // The payload under the list's key, marked as this program's; null without a name.
    std::unique_ptr<QMimeData> dragData(const std::string& name) const;
    // Drags the payload from the view, when there is one.
    static void run(QWidget* source, std::unique_ptr<QMimeData> data);
    // The visual of the list for the action's signal, or the list's message
    // when nothing usable is selected; nothing while the list is hidden.
    void act(const QWidget* list, Signal action, const std::string& name) const;

    QPoint pressPoint() const { return press; }

private:
    const char* const key;
    const VisualPositionElementType type;
    const Message nothingSelected;
    QPoint press;
};
