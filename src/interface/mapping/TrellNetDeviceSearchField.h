#pragma once

#include <memory>

#include <QWidget>

namespace Ui {
class TrellNetDevicesSearchField;
}
class TrellNetDeviceSearchFieldDropDown;

// The search box above the device list, with a drop-down of the two kinds of
// devices to show. Every keystroke filters the list.
class TrellNetDeviceSearchField : public QWidget {
    Q_OBJECT
public:
    explicit TrellNetDeviceSearchField(QWidget* parent = nullptr);
    ~TrellNetDeviceSearchField() override;

    TrellNetDeviceSearchFieldDropDown* getDropDown() const { return dropDown; }

signals:
    void filterChanged(const QString& text);
    void showTrellForceDevices(bool show);
    void showStandaloneDevices(bool show);

public slots:
    void showDropDown();
    void hideDropDown();

private:
    std::unique_ptr<Ui::TrellNetDevicesSearchField> form;
    TrellNetDeviceSearchFieldDropDown* dropDown;
};
