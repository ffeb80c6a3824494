#pragma once

#include "sequence/SequenceNameLineEdit.h"

// The name editor of the sequence being renamed.
class RenameCueLineEdit : public SequenceNameLineEdit {
public:
    explicit RenameCueLineEdit(QWidget* parent = nullptr) : SequenceNameLineEdit(ShowRenameSequenceEditor, parent) {}
};
