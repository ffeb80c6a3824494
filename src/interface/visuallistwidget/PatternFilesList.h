#pragma once

#include "visuallistwidget/VisualFilesList.h"

// The pattern scripts of the program's patterns folder.
class PatternFilesList : public VisualFilesList {
    Q_OBJECT
public:
    explicit PatternFilesList(QWidget* parent = nullptr);
    void loadPatterns();
};
