#include "mapping/TrellForceNodesViewHeader.h"

#include "mapping/TrellForceNodeDevicesVisibilitySelector.h"

TrellForceNodesViewHeader::TrellForceNodesViewHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    visibilitySelector = new TrellForceNodeDevicesVisibilitySelector(this);
    connect(this, &QHeaderView::sectionResized, this, &TrellForceNodesViewHeader::handleSectionResized);
    connect(this, &QHeaderView::sectionMoved, this, &TrellForceNodesViewHeader::handleSectionMoved);
    setDefaultAlignment(Qt::AlignCenter);
    setSectionResizeMode(QHeaderView::Interactive);
    setSectionsMovable(false);
}

void TrellForceNodesViewHeader::updateSelectorGeometry() {
    visibilitySelector->setGeometry(sectionViewportPosition(0), 0, sectionSize(0), height());
}

void TrellForceNodesViewHeader::setModel(QAbstractItemModel* model) {
    QHeaderView::setModel(model);
    if (model)
        connect(model, &QAbstractItemModel::headerDataChanged, this,
                &TrellForceNodesViewHeader::clearSelectorSectionLabel, Qt::UniqueConnection);
    clearSelectorSectionLabel();
}

// Section 0 lies under the selector of all nodes and has no label of its own.
// A header item given only a font and a colour for column 0 (as the main form
// makes it) gets Qt's default number there once more columns are named, which
// the page's 16-pixel header font then shows beside the check box.
void TrellForceNodesViewHeader::clearSelectorSectionLabel() {
    QAbstractItemModel* header = model();
    if (!header || header->columnCount() == 0) return;
    if (!header->headerData(0, orientation()).toString().isEmpty())
        header->setHeaderData(0, orientation(), QString());
}
