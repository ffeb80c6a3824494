#pragma once

#include <map>
#include <memory>
#include <vector>

#include <QSortFilterProxyModel>

#include "core/Event.h"
#include "mapping/IdType.h"
#include "model/TrellForceNode.h"

class TrellNetDevicesModelFilterEventListener;

// The device list as shown: filtered by the search text (name or unique id),
// by the switches for TrellForce and standalone devices and by the nodes whose
// devices are hidden. It tells the mapping scene which devices it filters out,
// and mirrors the engine's mapping selection into the list view.
class TrellNetDevicesModelFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TrellNetDevicesModelFilter(QObject* parent = nullptr);
    ~TrellNetDevicesModelFilter() override;

    std::shared_ptr<TrellNetDevicesModelFilterEventListener> getEventListener() const { return listener; }
    // On the GUI thread: the listener hands every event over.
    void receiveEvent(std::shared_ptr<Event> event);

signals:
    void invokeMappingSelectionUpdate(std::shared_ptr<Event> event);
    void invokeSelectDevice(const QModelIndex& index, bool selected);
    void invokeUpdateTrellForceNodes(std::shared_ptr<Event> event);
    void setDeviceFilteredOut(ID_TYPE uniqueId, bool filteredOut);

public slots:
    void setFilter(const QString& text);
    void showTrellForceDevices(bool show);
    void showStandaloneDevices(bool show);
    void mappingSelectionUpdate(std::shared_ptr<Event> event);
    void updateTrellForceNodes(std::shared_ptr<Event> event);
    void trellForceNodeDevicesVisibilityChanged(const TrellForceNode& node, bool visible);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool accepts(int sourceRow, const QModelIndex& sourceParent) const;

    QString filterText;
    bool standaloneShown = true;
    bool trellForceShown = true;
    std::map<unsigned int, TrellForceNode> hiddenNodes;
    // Every node reported since start; a node that drops out stays known.
    std::vector<unsigned int> knownNodeIds;
    std::shared_ptr<TrellNetDevicesModelFilterEventListener> listener;
};
