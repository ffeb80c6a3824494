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
