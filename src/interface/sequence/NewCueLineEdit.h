#pragma once

#include "sequence/SequenceNameLineEdit.h"

// The name editor of a new sequence.
class NewCueLineEdit : public SequenceNameLineEdit {
public:
    explicit NewCueLineEdit(QWidget* parent = nullptr) : SequenceNameLineEdit(ShowNewSequenceEditor, parent) {}
};
