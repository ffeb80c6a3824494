/*
 * Fills a node row's name, manufacturer and id columns from the node copy kept in the row. The id
 * column sorts by number, and the other columns fall back to Qt's text order.
 */
#include "mapping/TrellForceNodeTreeWidgetItem.h"

namespace {

const int kIdColumn = 3;

}  // namespace

TrellForceNodeTreeWidgetItem::TrellForceNodeTreeWidgetItem(const TrellForceNode& node) : QTreeWidgetItem(0) {
    updateNode(node);
}

void TrellForceNodeTreeWidgetItem::updateNode(const TrellForceNode& value) {
    node = value;
    setText(1, QString::fromStdString(node.getDeviceName()));
    setText(2, QString::fromStdString(node.getManufacturer()));
    setText(kIdColumn, QString::asprintf("%u", node.getID()));
    // The text takes the list's own colour, which its style sheet gives.
    for (int column = 1; column <= kIdColumn; ++column) setTextAlignment(column, Qt::AlignCenter);
}

bool TrellForceNodeTreeWidgetItem::operator<(const QTreeWidgetItem& other) const {
    const QTreeWidget* tree = treeWidget();
    const int column = tree ? tree->sortColumn() : 0;
    // Text order would put "10" before "9". When both ids parse as unsigned numbers they compare
    // as numbers; if either fails, the base text comparison decides.
    if (column == kIdColumn) {
        bool left = false, right = false;
        const uint mine = text(kIdColumn).toUInt(&left), theirs = other.text(kIdColumn).toUInt(&right);
        if (left && right) return mine < theirs;
    }
    return QTreeWidgetItem::operator<(other);
}
