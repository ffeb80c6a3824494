/*
 * Turns enter and leave events into ShowHelpText posts to the engine, with the text carried as a
 * UTF-8 std::string.
 */
#include "common/HoverHelp.h"

#include <string>

#include <QEvent>

#include "common/EnginePost.h"

namespace HoverHelp {

bool isEnter(const QEvent* event) {
    return event && (event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter);
}

bool isLeave(const QEvent* event) {
    return event && (event->type() == QEvent::Leave || event->type() == QEvent::HoverLeave);
}

void show(const QString& text) {
    EnginePost::post(new GenericEvent<std::string>(ShowHelpText, text.toUtf8().toStdString()));
}

void follow(const QEvent* event, const QString& text) {
    if (isEnter(event)) {
        // Only a null text is skipped; an empty but non-null text is posted and clears the help.
        if (!text.isNull()) show(text);
    } else if (isLeave(event)) {
        show(QString());
    }
}

}  // namespace HoverHelp
