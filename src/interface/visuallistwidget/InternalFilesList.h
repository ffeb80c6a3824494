#pragma once

#include "visuallistwidget/VisualFilesList.h"

// The built-in videos of the program's videos folder.
class InternalFilesList : public VisualFilesList {
    Q_OBJECT
public:
    explicit InternalFilesList(QWidget* parent = nullptr);
    void loadVideos();
};
