#pragma once

#include <memory>

#include <QPoint>
#include <QTreeView>

#include "core/Event.h"

class QDrag;
class TrellNetDevicesViewEventListener;

// The device list of the mapping page. Its selection becomes the engine's
// mapping selection and follows it back; it steps to the next or previous
// placed device on request; a device is dragged from it onto the canvas.
class TrellNetDevicesView : public QTreeView {
    Q_OBJECT
public:
    explicit TrellNetDevicesView(QWidget* parent = nullptr);
    ~TrellNetDevicesView() override;

    std::shared_ptr<TrellNetDevicesViewEventListener> getEventListener() const { return listener; }
    // On the GUI thread: the listener hands every event over.
    void receiveEvent(std::shared_ptr<Event> event);

signals:
    void invokeSelectPreviousDevice();
    void invokeSelectNextDevice();
    void enableMappingButton(bool enabled);

public slots:
    void selectNextDevice();
    void selectPreviousDevice();
    void selectDevice(const QModelIndex& index, bool select);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    // The list's own drag would carry the model's rows: only the device drag is made.
    void startDrag(Qt::DropActions) override {}
    // Runs the drag until it is dropped or cancelled.
    virtual void execDrag(QDrag* drag);

private:
    void startDeviceDrag();
    void updateMappingButton();
    void selectRowAt(int row);
    bool isMappedRow(int row) const;

    std::shared_ptr<TrellNetDevicesViewEventListener> listener;
    QPoint pressPosition;
};
