#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QListWidget>

#include "visuallistwidget/VisualActionListener.h"
#include "visuallistwidget/VisualListDrag.h"

// A flat list of visuals by file name, from one folder of the program's: a
// double-click previews one, a drag takes it to the grid, and the strip above
// the list adds the current one to the sequence.
class VisualFilesList : public QListWidget, public VisualActionListener {
    Q_OBJECT
public:
    // The current item's name, empty when there is none or the file has left its folder.
    std::string selectedName() const;
    std::unique_ptr<QMimeData> dragData() const { return drag.dragData(selectedName()); }

    void addAfterSelected() override;
    void addAtCursorPosition() override;
    void addAtFirstAvailableLayer() override;

public Q_SLOTS:
    void preview(QListWidgetItem* item);

protected:
    VisualFilesList(QWidget* parent, const char* key, VisualPositionElementType type, Message nothingSelected,
                    Signal previewSignal);

    // One item per name, in the order given.
    void fill(const std::vector<std::string>& names, const std::string& fromFolder);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The view's own item drags are replaced by the payload above.
    void startDrag(Qt::DropActions actions) override;

private:
    VisualListDrag drag;
    const Signal previewSignal;
    std::string folder;
};
