#pragma once

#include <memory>

#include <QWidget>

#include "model/TrellForceNode.h"

namespace Ui {
class TrellForceNodeDevicesVisibilitySelector;
}
class QCheckBox;
class QTreeWidgetItem;
class TrellForceNodeDevicesVisibilitySelectorDropDown;

// A check box that shows or hides the devices of one TrellForce node (in the
// node's row of the node tree) or of all nodes (in the tree's header, with a
// "Show All" / "Show None" drop-down).
class TrellForceNodeDevicesVisibilitySelector : public QWidget {
    Q_OBJECT
public:
    // The selector of all nodes.
    explicit TrellForceNodeDevicesVisibilitySelector(QWidget* parent = nullptr);
    // The selector of the node shown by the row item.
    TrellForceNodeDevicesVisibilitySelector(QTreeWidgetItem* item, QWidget* parent = nullptr);
    ~TrellForceNodeDevicesVisibilitySelector() override;

    QCheckBox* getCheckBox() const;
    TrellForceNodeDevicesVisibilitySelectorDropDown* getDropDown() const { return dropDown; }

signals:
    void setTrellForceNodesDevicesVisible(bool visible);
    void setTrellForceNodeDevicesVisible(const TrellForceNode& node, bool visible);

public slots:
    void showDropDown();
    void hideDropDown();
    void showNodesDevicesChanged(int state);
    void setAllVisible();
    void setNoneVisible();
    void trellForceNodesDevicesVisibilityChanged(bool visible);

private:
    void setUp();
    void setAll(bool visible);

    std::unique_ptr<Ui::TrellForceNodeDevicesVisibilitySelector> form;
    TrellForceNodeDevicesVisibilitySelectorDropDown* dropDown = nullptr;
    QTreeWidgetItem* item = nullptr;
};
