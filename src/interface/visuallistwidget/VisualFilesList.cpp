/*
 * Holds what the folder lists share. fill records the folder and appends names, and every later
 * use of a name checks it against that folder again. Presses and moves go through the shared
 * VisualListDrag to start the list's own drag. Actions and double-clicks post engine events for
 * the named file.
 */
#include "visuallistwidget/VisualFilesList.h"

#include <QMimeData>
#include <QMouseEvent>

#include "common/EnginePost.h"
#include "visuallistwidget/VisualSources.h"

VisualFilesList::VisualFilesList(QWidget* parent, const char* key, VisualPositionElementType type,
                                 Message nothingSelected, Signal previewSignal)
    : QListWidget(parent), drag(key, type, nothingSelected), previewSignal(previewSignal) {
    setDragEnabled(true);
    connect(this, &QListWidget::itemDoubleClicked, this, &VisualFilesList::preview);
}

void VisualFilesList::fill(const std::vector<std::string>& names, const std::string& fromFolder) {
    // Existing items are kept, so a second call appends after them; only the folder is replaced.
    folder = fromFolder;
    for (const std::string& name : names) addItem(QString::fromStdString(name));
}

std::string VisualFilesList::selectedName() const {
    const QListWidgetItem* item = currentItem();
    if (!item) return std::string();
    const std::string name = item->text().toStdString();
    // The file is looked up again here, so one removed since fill gives an empty name, and the
    // action shows the list's message instead.
    return VisualSources::isNameInFolder(name, folder) ? name : std::string();
}

void VisualFilesList::addAfterSelected() { drag.act(this, AddVisualAfterSelected, selectedName()); }
void VisualFilesList::addAtCursorPosition() { drag.act(this, AddVisualInNewLayer, selectedName()); }
void VisualFilesList::addAtFirstAvailableLayer() { drag.act(this, AddVisualAsFullLayerCue, selectedName()); }

void VisualFilesList::preview(QListWidgetItem* item) {
    if (!item) return;
    const std::string name = item->text().toStdString();
    if (!VisualSources::isNameInFolder(name, folder)) return;
    EnginePost::post(ClearCueSelection);
    EnginePost::post(new GenericEvent<std::string>(previewSignal, name));
}

void VisualFilesList::mousePressEvent(QMouseEvent* event) {
    // The press point is stored before the base handler runs, so a later move can measure from it.
    drag.pressed(event);
    QListWidget::mousePressEvent(event);
}

void VisualFilesList::mouseMoveEvent(QMouseEvent* event) {
    if (drag.startsDrag(event)) VisualListDrag::run(this, dragData());
    QListWidget::mouseMoveEvent(event);
}

// Left empty so the base view starts no drag of its own beside the one in mouseMoveEvent.
void VisualFilesList::startDrag(Qt::DropActions) {}
