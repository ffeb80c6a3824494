#pragma once

#include <memory>
#include <string>

#include <QTreeView>

#include "visuallistwidget/VisualActionListener.h"
#include "visuallistwidget/VisualListDrag.h"

class QFileSystemModel;

// The file system as a tree of names, from which the user picks video and
// picture files: a double-click previews one, a drag takes it to the grid,
// and the strip above adds it to the sequence.
class DirView : public QTreeView, public VisualActionListener {
    Q_OBJECT
public:
    explicit DirView(QWidget* parent = nullptr);
    ~DirView() override;

    // The absolute path of the first selected entry; empty when nothing is selected.
    std::string selectedFilePath() const;
    // That path only when it is a regular file the program may read.
    std::string selectedVideoPath() const;
    std::unique_ptr<QMimeData> dragData() const { return drag.dragData(selectedVideoPath()); }
    QFileSystemModel* fileModel() const { return model.get(); }

    void addAfterSelected() override;
    void addAtCursorPosition() override;
    void addAtFirstAvailableLayer() override;

public Q_SLOTS:
    void preview(const QModelIndex& index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The view's own item drags are replaced by the payload above.
    void startDrag(Qt::DropActions actions) override;

private:
    VisualListDrag drag;
    std::unique_ptr<QFileSystemModel> model;
};
