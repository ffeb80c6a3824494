#pragma once

#include <memory>

#include <QWidget>

namespace Ui {
class TrellNetDevicesSearchFieldDropDown;
}

// The search field's pop-up with the two switches: show TrellForce devices,
// show standalone devices.
class TrellNetDeviceSearchFieldDropDown : public QWidget {
    Q_OBJECT
public:
    explicit TrellNetDeviceSearchFieldDropDown(QWidget* parent = nullptr);
    ~TrellNetDeviceSearchFieldDropDown() override;

signals:
    void showTrellForceDevices(bool show);
    void showStandaloneDevices(bool show);

public slots:
    void showTrellForceDevicesChanged(int state);
    void showStandaloneDevicesChanged(int state);

protected:
    // Being a pop-up it closes on a click outside; losing the focus does nothing.
    void focusOutEvent(QFocusEvent*) override {}

private:
    std::unique_ptr<Ui::TrellNetDevicesSearchFieldDropDown> form;
};
