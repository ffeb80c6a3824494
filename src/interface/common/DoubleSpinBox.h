#pragma once

#include <QDoubleSpinBox>

// A QDoubleSpinBox that leaves the application's shortcuts working while it has the
// focus; the arrow keys stay with it.
class DoubleSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit DoubleSpinBox(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};
