#include "visuallistwidget/DirView.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>

#include "common/EnginePost.h"
#include "visuallistwidget/VisualSources.h"

DirView::DirView(QWidget* parent)
    : QTreeView(parent),
      drag("progamming/file", VISUAL_TYPE_SYSTEM_VIDEO, MESSAGE_NO_FILE_SELECTED),
      model(new QFileSystemModel()) {
    setDragEnabled(true);
    setAnimated(false);
    setIndentation(20);
    setSortingEnabled(true);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    header()->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    header()->hide();
    // The model sorts only what lies below its root path, and the tree shows
    // the whole file system: rooted anywhere deeper, "/" and the folders
    // beside that path would stay in the order the disk gives them.
    model->setRootPath(QDir::rootPath());
    setModel(model.get());
    // Folders first, by name (the hidden header would sort descending).
    sortByColumn(0, Qt::AscendingOrder);
    // Only the names: not size, type and date.
    for (int column = 1; column <= 3; ++column) hideColumn(column);
    connect(this, &QTreeView::doubleClicked, this, &DirView::preview);
}

DirView::~DirView() { setModel(nullptr); }

std::string DirView::selectedFilePath() const {
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (selected.isEmpty()) return std::string();
    return QFileInfo(model->filePath(selected.first())).absoluteFilePath().toStdString();
}

std::string DirView::selectedVideoPath() const {
    const std::string path = selectedFilePath();
    return VisualSources::isReadableFile(QString::fromStdString(path)) ? path : std::string();
}

// A folder or an unreadable entry counts as no file: each action says so.
void DirView::addAfterSelected() { drag.act(this, AddVisualAfterSelected, selectedVideoPath()); }
void DirView::addAtCursorPosition() { drag.act(this, AddVisualInNewLayer, selectedVideoPath()); }
void DirView::addAtFirstAvailableLayer() { drag.act(this, AddVisualAsFullLayerCue, selectedVideoPath()); }

void DirView::preview(const QModelIndex&) {
    const std::string path = selectedVideoPath();
    if (path.empty()) return;
    EnginePost::post(ClearCueSelection);
    EnginePost::post(new GenericEvent<std::string>(SystemVideoSelected, path));
}

void DirView::mousePressEvent(QMouseEvent* event) {
    drag.pressed(event);
    QTreeView::mousePressEvent(event);
}

void DirView::mouseMoveEvent(QMouseEvent* event) {
    if (drag.startsDrag(event)) VisualListDrag::run(this, dragData());
    QTreeView::mouseMoveEvent(event);
}

void DirView::startDrag(Qt::DropActions) {}
