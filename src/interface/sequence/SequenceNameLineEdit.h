#pragma once

#include <QLineEdit>

#include "core/Signal.h"

// A name editor of the sequence menu: Return confirms it once, by posting the
// editor's signal, and never reaches returnPressed(); the keypad's Enter takes
// the line edit's own way to the same slot.
class SequenceNameLineEdit : public QLineEdit {
public:
    SequenceNameLineEdit(Signal confirm, QWidget* parent) : QLineEdit(parent), confirm(confirm) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    const Signal confirm;
};
