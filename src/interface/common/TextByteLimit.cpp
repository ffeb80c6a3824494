#include "common/TextByteLimit.h"

#include <algorithm>

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

void TextByteLimit::apply(QTextEdit* field, int maxBytes) {
    if (field) new TextByteLimit(field, maxBytes);
}

TextByteLimit::TextByteLimit(QTextEdit* field, int maxBytes) : QObject(field), field(field), maxBytes(maxBytes) {
    connect(field->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { contentsChanged(position, added); });
}

void TextByteLimit::contentsChanged(int position, int added) {
    if (cutting) return;
    cutting = true;
    // What came in last goes, from its end; should that not be enough (a text
    // set longer than the field takes), the field's text from its end.
    for (bool fromInsert : {true, false}) {
        const QString text = field->toPlainText();
        qsizetype over = text.toUtf8().size() - maxBytes;
        if (over <= 0) break;
        qsizetype floor = 0, end = text.size();
        if (fromInsert) {
            if (added <= 0) continue;
            floor = std::clamp<qsizetype>(position, 0, text.size());
            end = std::clamp<qsizetype>(static_cast<qsizetype>(position) + added, floor, text.size());
        }
        qsizetype begin = end;
        while (over > 0 && begin > floor) {
            // A character outside the basic plane is two UTF-16 units: both go.
            const qsizetype step =
                begin - 2 >= floor && text.at(begin - 1).isLowSurrogate() && text.at(begin - 2).isHighSurrogate() ? 2
                                                                                                                 : 1;
            over -= text.mid(begin - step, step).toUtf8().size();
            begin -= step;
        }
        QTextCursor cursor(field->document());
        // Undone with the typing or pasting it cuts.
        cursor.joinPreviousEditBlock();
        cursor.setPosition(static_cast<int>(begin));
        cursor.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.endEditBlock();
    }
    cutting = false;
}
