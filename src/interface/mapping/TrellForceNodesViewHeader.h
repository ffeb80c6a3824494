/*
 * Declares the node tree's header view. It creates and owns the all-nodes visibility selector, and
 * its setModel override keeps section 0's label empty whenever the model or its header data
 * change.
 */
#pragma once

#include <QHeaderView>

class TrellForceNodeDevicesVisibilitySelector;

// The node tree's header: the selector of all nodes sits over section 0.
class TrellForceNodesViewHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TrellForceNodesViewHeader(QWidget* parent = nullptr);
    ~TrellForceNodesViewHeader() override = default;

    TrellForceNodeDevicesVisibilitySelector* getVisibilitySelector() const { return visibilitySelector; }
    void updateSelectorGeometry();
    void setModel(QAbstractItemModel* model) override;

public slots:
    void handleSectionResized(int) {}
    void handleSectionMoved(int, int, int) {}

private slots:
    void clearSelectorSectionLabel();

private:
    TrellForceNodeDevicesVisibilitySelector* visibilitySelector;
};
