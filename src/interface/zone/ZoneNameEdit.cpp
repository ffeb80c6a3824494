#include "zone/ZoneNameEdit.h"

#include <string>

#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "common/EnginePost.h"

ZoneNameEdit::ZoneNameEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(15);
    // The whole text must match.
    setValidator(new QRegularExpressionValidator(QRegularExpression("([A-Za-z0-9]+ ?)*"), this));
    setContextMenuPolicy(Qt::NoContextMenu);
}

void ZoneNameEdit::postName() {
    EnginePost::post(new GenericEvent<std::string>(RenameZone, text().trimmed().toLatin1().toStdString()));
}

void ZoneNameEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // An empty name is refused by the controller: the editor stays open.
        postName();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        emit zoneNameEditingCanceled();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ZoneNameEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // An editor closing because the rename was accepted or cancelled has nothing more to say.
    if (!isVisible()) return;
    if (text().trimmed().isEmpty())
        emit zoneNameEditingCanceled();
    else
        postName();
}
