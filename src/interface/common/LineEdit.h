#pragma once

#include <QLineEdit>

// A QLineEdit that leaves the application's shortcuts working while it has the
// focus; the arrow keys stay with it.
class LineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LineEdit(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};
