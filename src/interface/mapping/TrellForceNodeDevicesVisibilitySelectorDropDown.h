#pragma once

#include <memory>

#include <QWidget>

namespace Ui {
class TrellForceNodeDevicesVisibilitySelectorDropDown;
}

// The pop-up of the nodes' visibility selector: "Show All" and "Show None".
class TrellForceNodeDevicesVisibilitySelectorDropDown : public QWidget {
    Q_OBJECT
public:
    explicit TrellForceNodeDevicesVisibilitySelectorDropDown(QWidget* parent = nullptr);
    ~TrellForceNodeDevicesVisibilitySelectorDropDown() override;

signals:
    void setAllVisible();
    void setNoneVisible();

protected:
    void focusOutEvent(QFocusEvent*) override {}

private:
    std::unique_ptr<Ui::TrellForceNodeDevicesVisibilitySelectorDropDown> form;
};
