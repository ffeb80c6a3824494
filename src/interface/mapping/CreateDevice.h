#pragma once

#include <memory>

#include <QObject>

#include "core/EventListener.h"

class QTimer;
namespace Ui {
class MainWindow;
}

// The "Create Device" section of the mapping page: an Art-Net fixture of a
// known manufacturer and model, chosen in the main form's combo boxes, is
// added to the device list. Its title bar folds the section open and shut.
class CreateDevice : public QObject, public EventListener {
    Q_OBJECT
public:
    // The section's height when open, in pixels.
    static constexpr int kOpenHeight = 130;

    // Given the main window's form (not owned), whose widgets live as long as the panel.
    explicit CreateDevice(Ui::MainWindow* mainForm);
    ~CreateDevice() override;

    Signal* getSubscribedSignals() override;
    // Any thread; the combo boxes are filled on the GUI thread.
    void receiveEvent(std::shared_ptr<Event> event) override;
    // Folds the section on a release of the mouse over its title; never consumes the event.
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void manufacturerChanged(int index);
    void createArtNetDevice();
    void showPanel();
    void hidePanel();

private:
    void handleEvent(const std::shared_ptr<Event>& event);
    void setArrow(const char* style);

    Ui::MainWindow* form;
    QTimer* openTimer;
    QTimer* closeTimer;
};
