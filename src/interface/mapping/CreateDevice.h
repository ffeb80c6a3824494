#pragma once

#include <memory>

#include <QObject>

#include "core/EventListener.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;

// The "Create Device" section of the mapping page: an Art-Net fixture of a
// known manufacturer and model, chosen in the main form's combo boxes, is
// added to the device list. Its title bar folds the section open and shut.
class CreateDevice : public QObject, public EventListener {
    Q_OBJECT
public:
    // The widgets of the main form the panel drives, by their object names.
    struct Widgets {
        QFrame* mpCreateDeviceTitleFrame = nullptr;
        QLabel* mpCreateDeviceArrow = nullptr;
        QFrame* mpCreateDeviceFrame = nullptr;
        QComboBox* mpCreateDeviceProtocolComboBox = nullptr;
        QComboBox* mpCreateDeviceManufacturerComboBox = nullptr;
        QComboBox* mpCreateDeviceDeviceComboBox = nullptr;
        QPushButton* mpCreateDeviceCreateButton = nullptr;

        template <class Form>
        static Widgets of(Form* form) {
            Widgets w;
            w.mpCreateDeviceTitleFrame = form->mpCreateDeviceTitleFrame;
            w.mpCreateDeviceArrow = form->mpCreateDeviceArrow;
            w.mpCreateDeviceFrame = form->mpCreateDeviceFrame;
            w.mpCreateDeviceProtocolComboBox = form->mpCreateDeviceProtocolComboBox;
            w.mpCreateDeviceManufacturerComboBox = form->mpCreateDeviceManufacturerComboBox;
            w.mpCreateDeviceDeviceComboBox = form->mpCreateDeviceDeviceComboBox;
            w.mpCreateDeviceCreateButton = form->mpCreateDeviceCreateButton;
            return w;
        }
    };

    // The section's height when open, in pixels.
    static constexpr int kOpenHeight = 130;

    // Given the main window's form (not owned), whose widgets live as long as the panel.
    template <class Form>
    explicit CreateDevice(Form* form) : CreateDevice(Widgets::of(form)) {}
    explicit CreateDevice(const Widgets& widgets);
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

    Widgets form;
    QTimer* openTimer;
    QTimer* closeTimer;
};
