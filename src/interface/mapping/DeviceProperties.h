#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>

#include "core/EventListener.h"
#include "model/TrellForceNode.h"

class Device;
class QSpinBox;
class TrellForceLEDGroupWidget;
class Zone;
namespace Ui {
class MainWindow;
}

// The properties area of the mapping page: the selected device (Trell-Net or
// Art-Net), zone or TrellForce node, shown in the main form's own widgets.
// Every edit made there leaves as an engine edit event or an undo command.
class DeviceProperties : public QObject, public EventListener {
    Q_OBJECT
public:
    // Given the main window's form (not owned), whose widgets live as long as the panel.
    explicit DeviceProperties(Ui::MainWindow* mainForm);
    ~DeviceProperties() override;

    Signal* getSubscribedSignals() override;
    // Any thread; the widgets are filled on the GUI thread.
    void receiveEvent(std::shared_ptr<Event> event) override;

signals:
    void callUpdateTrellForceNodeGroups(TrellForceNode node);

public slots:
    void positionXChanged(double value);
    void positionYChanged(double value);
    void sizeXChanged(double value);
    void sizeYChanged(double value);
    void rotationChanged(int value);
    void horizontalFlipChanged(int state);
    void vertictalFlipChanged(int state);
    void divisorUpdated(const QString& text);
    void trellnetDeviceCustomNameChanged();
    void artnetDeviceCustomNameChanged();
    void subnetChanged(int value);
    void universeChanged(int value);
    void channelChanged(int value);
    void trellForceNodeGroupProtocolChanaged(unsigned int group, unsigned int format);
    void trellForceNodeOutputLengthChanged(unsigned int group, unsigned int groupOutput, unsigned int output,
                                           unsigned int length);
    void updateTrellForceNodeGroups(TrellForceNode node);

private:
    void handleEvent(const std::shared_ptr<Event>& event);
    void showDevice(const Device& device);
    void showTrellNetDevice(const Device& device);
    void showArtNetDevice(const Device& device);
    void showZone(const Zone& zone);
    void clearProperties();
    void clearAll();
    void setSnapToGrid(bool snap);
    void showTrellForceNode(const TrellForceNode& node);
    bool canReuseGroupWidgets(const TrellForceNode& node) const;
    void rebuildGroupWidgets(const TrellForceNode& node);
    void fillDivisors(int deviceHeight);
    void rename(const std::string& newName);
    void postGeometryEdit(Signal deviceSignal, Signal zoneSignal, double value);
    void postArtNetEdit(Signal signal, int value, const QSpinBox* box);

    void setTrellNetGroupVisible(bool visible);
    void setArtNetGroupVisible(bool visible);
    void setGeometryGroupVisible(bool visible);
    void setRotationGroupVisible(bool visible);
    void setInputsEnabled(bool enabled);
    void blockInputSignals(bool block);

    Ui::MainWindow* form;
    long long deviceId = 0;
    long long zoneId = 0;
    // Read by the node-list handler on the device polling thread.
    std::atomic<unsigned int> nodeId{0};
    int rotation = 0;
    int divisor = 0;
    std::string currentName;
    const QString devicePropertiesText;
    const QString mappingPropertiesText;
    const QString trellNetText;
    const QString artNetText;
    const QString zoneText;
    const QString deviceText;
    // Parented to the grid's widget, so the form may already have taken them.
    std::vector<QPointer<TrellForceLEDGroupWidget>> groupWidgets;
    bool snapToGrid = false;
};
