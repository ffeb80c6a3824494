#pragma once

#include <memory>

#include <QDialog>

namespace Ui {
class aboutDialog;
}

// The product name, the version and the credits.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent);
    ~AboutDialog() override;

public slots:
    void closeMe();

private:
    std::unique_ptr<Ui::aboutDialog> ui;
};
