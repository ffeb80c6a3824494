#pragma once

#include <QLineEdit>

// The in-place editor of a zone's name: at most 15 characters, words of
// letters and digits with single blanks between them. Return renames, Escape
// cancels, leaving renames unless the text is empty.
class ZoneNameEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ZoneNameEdit(QWidget* parent = nullptr);

signals:
    void zoneNameEditingCanceled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void postName();
};
