#pragma once

#include <memory>

#include <QDialog>

namespace Ui {
class rotateDialog;
}

// Asks for an angle to turn the selected devices by ("Rotate by...").
class CustomRotateDialog : public QDialog {
    Q_OBJECT
public:
    explicit CustomRotateDialog(QWidget* parent = nullptr);
    ~CustomRotateDialog() override;

    // Degrees, -1 to 360.
    int getAngle() const;

private:
    std::unique_ptr<Ui::rotateDialog> form;
};
