#pragma once

#include <memory>

#include <QTreeWidget>

#include "core/Event.h"
#include "model/TrellForceNode.h"

class TrellForceNodeTreeWidgetItem;
class TrellForceNodesViewEventListener;
class TrellForceNodesViewHeader;

// The "Connected Nodes" list: one row per TrellForce node found on the
// network, each with a check box that shows or hides the node's devices.
// Selecting a row shows the node's LED groups in the properties panel; the
// group and output edits made there become undo commands here, where the
// node values they replace are kept.
class TrellForceNodesView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TrellForceNodesView(QWidget* parent = nullptr);
    ~TrellForceNodesView() override;

    std::shared_ptr<TrellForceNodesViewEventListener> getEventListener() const { return listener; }
    // On the GUI thread: the listener hands every event over.
    void receiveEvent(std::shared_ptr<Event> event);
    TrellForceNodeTreeWidgetItem* findNodeItem(unsigned int nodeId) const;
    TrellForceNodesViewHeader* getHeader() const { return nodesHeader; }

signals:
    void callUpdateTrellForceNodes(std::shared_ptr<Event> event);
    void callUpdateTrellForceNode(std::shared_ptr<Event> event);
    void callClearSelection();
    void invokeSelectPreviousDevice();
    void invokeSelectNextDevice();
    void setTrellForceNodeDevicesVisible(const TrellForceNode& node, bool visible);

public slots:
    void updateTrellForceNodes(std::shared_ptr<Event> event);
    void updateTrellForceNode(std::shared_ptr<Event> event);
    void selectionHasChanged();
    // Without announcing it: a selection made elsewhere clears the node's.
    void clearSelection();
    void selectNextDevice();
    void selectPreviousDevice();
    void trellForceNodeDevicesVisibilityChanged(const TrellForceNode& node, bool visible);

protected:
    void scrollContentsBy(int dx, int dy) override;

private:
    void pushGroupProtocolEdit(const std::shared_ptr<Event>& event);
    void pushOutputLengthEdit(const std::shared_ptr<Event>& event);
    void clearSelectionQuietly();

    std::shared_ptr<TrellForceNodesViewEventListener> listener;
    TrellForceNodesViewHeader* nodesHeader;
};
