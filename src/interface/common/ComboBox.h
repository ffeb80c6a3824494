#pragma once

#include <QComboBox>

// A QComboBox that leaves the application's shortcuts working while it has the
// focus; the arrow keys stay with it.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};
