#pragma once

#include <QObject>

class QTextEdit;

// Keeps a multi-line text field within the bytes (UTF-8) its text is stored
// in: what is typed or pasted past them is not taken, so the field never
// shows more than will be kept. The rest of the text and the place of the
// cursor stay as the edit left them.
class TextByteLimit : public QObject {
public:
    // The limit lives as long as the field.
    static void apply(QTextEdit* field, int maxBytes);

private:
    TextByteLimit(QTextEdit* field, int maxBytes);
    void contentsChanged(int position, int added);

    QTextEdit* field;
    int maxBytes;
    bool cutting = false;
};
