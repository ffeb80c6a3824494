#pragma once

#include <memory>

#include <QListWidget>

#include "core/EventListener.h"

class Zone;
class ZoneListItemWidget;
class ZoneListWidgetEventListener;

// The zones of the project beside the canvas, one row each, in step with the
// mapping controller's zone events.
class ZoneListWidget : public QListWidget, public EventListener {
    Q_OBJECT
public:
    explicit ZoneListWidget(QWidget* parent = nullptr);
    ~ZoneListWidget() override;

    std::shared_ptr<ZoneListWidgetEventListener> getEventListener() const { return listener; }
    // On the GUI thread: the listener hands every event over.
    void receiveEvent(std::shared_ptr<Event> event) override;
    ZoneListItemWidget* rowOf(long long zoneId) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addRow(const Zone& zone);

    std::shared_ptr<ZoneListWidgetEventListener> listener;
};
