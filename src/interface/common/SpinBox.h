#pragma once

#include <QSpinBox>

// A QSpinBox that leaves the application's shortcuts working while it has the
// focus; the arrow keys stay with it.
class SpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit SpinBox(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};
