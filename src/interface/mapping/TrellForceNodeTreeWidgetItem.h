#pragma once

#include <QTreeWidgetItem>

#include "model/TrellForceNode.h"

// A row of the LED node tree: the node's name, manufacturer and id, and the
// tree's own copy of the node, from which the edit commands take their old values.
class TrellForceNodeTreeWidgetItem : public QTreeWidgetItem {
public:
    explicit TrellForceNodeTreeWidgetItem(const TrellForceNode& node);
    ~TrellForceNodeTreeWidgetItem() override = default;

    void updateNode(const TrellForceNode& node);
    TrellForceNode& getNode() { return node; }
    const TrellForceNode& getNode() const { return node; }

    // The id column sorts by number.
    bool operator<(const QTreeWidgetItem& other) const override;

private:
    TrellForceNode node;
};
