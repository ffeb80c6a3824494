/*
 * Return is consumed after one post of the editor's signal; every other key goes to QLineEdit.
 */
#include "sequence/SequenceNameLineEdit.h"

#include <QKeyEvent>

#include "common/EnginePost.h"

void SequenceNameLineEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return) {
        EnginePost::post(confirm);
        return;
    }
    QLineEdit::keyPressEvent(event);
}
