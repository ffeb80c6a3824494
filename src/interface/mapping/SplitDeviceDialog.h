#pragma once

#include <memory>

#include <QDialog>

namespace Ui {
class SplitDeviceDialog;
}

// Asks where a device of pixelCount pixels is to be split: 1 to pixelCount - 1.
class SplitDeviceDialog : public QDialog {
    Q_OBJECT
public:
    SplitDeviceDialog(int pixelCount, QWidget* parent = nullptr);
    ~SplitDeviceDialog() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void setOkEnabled(bool enabled);
    int getSplitPosition() const { return splitPosition; }

public slots:
    void valueChanged(int value);
    void accept() override;

private:
    std::unique_ptr<Ui::SplitDeviceDialog> form;
    int splitPosition;
    bool filtering = false;
};
