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
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QStackedWidget;
class QWidget;
class TrellForceLEDGroupWidget;
class Zone;

// The properties area of the mapping page: the selected device (Trell-Net or
// Art-Net), zone or TrellForce node, shown in the main form's own widgets.
// Every edit made there leaves as an engine edit event or an undo command.
class DeviceProperties : public QObject, public EventListener {
    Q_OBJECT
public:
    // The widgets of the main form the panel drives, by their object names.
    struct Widgets {
        QStackedWidget* nodeAndDeviceProperties = nullptr;
        QLabel* mpDevicePropertiesTitle = nullptr;
        QLabel* mpArtNetDevicePropertiesTitle = nullptr;
        QLabel* mpMappingPropertiesTitle = nullptr;
        QFrame* mpDeviceInfoFrame = nullptr;
        QLineEdit* mpDeviceName = nullptr;
        QLineEdit* mpDeviceManufacturer = nullptr;
        QLabel* mpDeviceSize = nullptr;
        QComboBox* mpDivisor = nullptr;
        QLabel* mpIPAddress = nullptr;
        QLabel* mpTrellNetId = nullptr;
        QFrame* mpArtNetDeviceInfoFrame = nullptr;
        QLineEdit* mpArtNetManufacturer = nullptr;
        QLineEdit* mpArtNetDeviceName = nullptr;
        QLabel* mpArtNetIPAddress = nullptr;
        QSpinBox* mpSubnetSpinBox = nullptr;
        QSpinBox* mpUniverseSpinBox = nullptr;
        QSpinBox* mpChannelSpinBox = nullptr;
        QLabel* mpArtNetDeviceSize = nullptr;
        QDoubleSpinBox* mpPositionX = nullptr;
        QDoubleSpinBox* mpPositionY = nullptr;
        QDoubleSpinBox* mpSizeX = nullptr;
        QDoubleSpinBox* mpSizeY = nullptr;
        QSpinBox* mpMappingRotationSpinBox = nullptr;
        QCheckBox* mpHFlipCheckBox = nullptr;
        QCheckBox* mpVFlipCheckBox = nullptr;
        QGridLayout* trellForceLEDGroupsGrid = nullptr;

        QLabel* mpDeviceNameLabel = nullptr;
        QLabel* mpDeviceManufacturerLabel = nullptr;
        QLabel* mpDeviceSizeLabel = nullptr;
        QLabel* mpDivisorLabel = nullptr;
        QLabel* mpIPAddressLabel = nullptr;
        QLabel* mpTrellNetIdLabel = nullptr;
        QLabel* mpArtNetManufacturerLabel = nullptr;
        QLabel* mpArtNetDeviceNameLabel = nullptr;
        QLabel* mpArtNetIPAddressLabel = nullptr;
        QLabel* mpArtNetSubnetLabel = nullptr;
        QLabel* mpArtNetUniverseLabel = nullptr;
        QLabel* mpArtNetChannelLabel = nullptr;
        QLabel* mpArtNetDeviceSizeLabel = nullptr;
        QLabel* mpPositionXLabel = nullptr;
        QLabel* mpPositionYLabel = nullptr;
        QLabel* mpSizeXLabel = nullptr;
        QLabel* mpSizeYLabel = nullptr;
        QLabel* mpMappingRotationLabel = nullptr;
        QLabel* mpHorizontalFlipLabel = nullptr;
        QLabel* mpVerticalFlipLabel = nullptr;

        // The other titles of the mapping page, which share the panel titles' lettering.
        QLabel* mpPreviewTitle = nullptr;
        QLabel* mpZonesHeaderLabel = nullptr;
        QLabel* mpDevicesHeaderLabel = nullptr;
        QLabel* mpCreateDeviceTitle = nullptr;
        QLabel* connectedNodesTitle = nullptr;
        QLabel* nodePropertiesLEDTitle = nullptr;

        template <class Form>
        static Widgets of(Form* form) {
            Widgets w;
            w.nodeAndDeviceProperties = form->nodeAndDeviceProperties;
            w.mpDevicePropertiesTitle = form->mpDevicePropertiesTitle;
            w.mpArtNetDevicePropertiesTitle = form->mpArtNetDevicePropertiesTitle;
            w.mpMappingPropertiesTitle = form->mpMappingPropertiesTitle;
            w.mpDeviceInfoFrame = form->mpDeviceInfoFrame;
            w.mpDeviceName = form->mpDeviceName;
            w.mpDeviceManufacturer = form->mpDeviceManufacturer;
            w.mpDeviceSize = form->mpDeviceSize;
            w.mpDivisor = form->mpDivisor;
            w.mpIPAddress = form->mpIPAddress;
            w.mpTrellNetId = form->mpTrellNetId;
            w.mpArtNetDeviceInfoFrame = form->mpArtNetDeviceInfoFrame;
            w.mpArtNetManufacturer = form->mpArtNetManufacturer;
            w.mpArtNetDeviceName = form->mpArtNetDeviceName;
            w.mpArtNetIPAddress = form->mpArtNetIPAddress;
            w.mpSubnetSpinBox = form->mpSubnetSpinBox;
            w.mpUniverseSpinBox = form->mpUniverseSpinBox;
            w.mpChannelSpinBox = form->mpChannelSpinBox;
            w.mpArtNetDeviceSize = form->mpArtNetDeviceSize;
            w.mpPositionX = form->mpPositionX;
            w.mpPositionY = form->mpPositionY;
            w.mpSizeX = form->mpSizeX;
            w.mpSizeY = form->mpSizeY;
            w.mpMappingRotationSpinBox = form->mpMappingRotationSpinBox;
            w.mpHFlipCheckBox = form->mpHFlipCheckBox;
            w.mpVFlipCheckBox = form->mpVFlipCheckBox;
            w.trellForceLEDGroupsGrid = form->trellForceLEDGroupsGrid;
            w.mpDeviceNameLabel = form->mpDeviceNameLabel;
            w.mpDeviceManufacturerLabel = form->mpDeviceManufacturerLabel;
            w.mpDeviceSizeLabel = form->mpDeviceSizeLabel;
            w.mpDivisorLabel = form->mpDivisorLabel;
            w.mpIPAddressLabel = form->mpIPAddressLabel;
            w.mpTrellNetIdLabel = form->mpTrellNetIdLabel;
            w.mpArtNetManufacturerLabel = form->mpArtNetManufacturerLabel;
            w.mpArtNetDeviceNameLabel = form->mpArtNetDeviceNameLabel;
            w.mpArtNetIPAddressLabel = form->mpArtNetIPAddressLabel;
            w.mpArtNetSubnetLabel = form->mpArtNetSubnetLabel;
            w.mpArtNetUniverseLabel = form->mpArtNetUniverseLabel;
            w.mpArtNetChannelLabel = form->mpArtNetChannelLabel;
            w.mpArtNetDeviceSizeLabel = form->mpArtNetDeviceSizeLabel;
            w.mpPositionXLabel = form->mpPositionXLabel;
            w.mpPositionYLabel = form->mpPositionYLabel;
            w.mpSizeXLabel = form->mpSizeXLabel;
            w.mpSizeYLabel = form->mpSizeYLabel;
            w.mpMappingRotationLabel = form->mpMappingRotationLabel;
            w.mpHorizontalFlipLabel = form->mpHorizontalFlipLabel;
            w.mpVerticalFlipLabel = form->mpVerticalFlipLabel;
            w.mpPreviewTitle = form->mpPreviewTitle;
            w.mpZonesHeaderLabel = form->mpZonesHeaderLabel;
            w.mpDevicesHeaderLabel = form->mpDevicesHeaderLabel;
            w.mpCreateDeviceTitle = form->mpCreateDeviceTitle;
            w.connectedNodesTitle = form->connectedNodesTitle;
            w.nodePropertiesLEDTitle = form->nodePropertiesLEDTitle;
            return w;
        }
    };

    // Given the main window's form (not owned), whose widgets live as long as the panel.
    template <class Form>
    explicit DeviceProperties(Form* form) : DeviceProperties(Widgets::of(form)) {}
    explicit DeviceProperties(const Widgets& widgets);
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
    void postArtNetEdit(Signal signal, int value, int minimum, int maximum);

    void setTrellNetGroupVisible(bool visible);
    void setArtNetGroupVisible(bool visible);
    void setGeometryGroupVisible(bool visible);
    void setRotationGroupVisible(bool visible);
    void setInputsEnabled(bool enabled);
    void blockInputSignals(bool block);

    Widgets form;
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
