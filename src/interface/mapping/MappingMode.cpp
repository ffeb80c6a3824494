/*
 * Wires the mapping page's keyboard shortcuts, buttons and the preview of the selected device to
 * the engine. Most actions only post a signal through EnginePost, and the engine and other
 * listeners act on it. The constructor adds the shortcuts and the preview controller; initialize
 * must then be called with the page's widgets before the preview player exists or the buttons are
 * connected. The page owns the preview player and deletes it on destruction or when initialize is
 * called again.
 */
#include "mapping/MappingMode.h"

#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

#include "common/EnginePost.h"
#include "common/ModalDialogs.h"
#include "controllers/MappingSelectedDeviceMappingController.h"
#include "core/EventBus.h"
#include "mapping/TrellNetDevicesView.h"
#include "preview/VideoPlayer.h"
#include "preview/VideoPlayerEventListener.h"

namespace {

EventBus& bus() { return T_StaticSingleton<EventBus>::Instance(); }

}  // namespace

MappingMode::MappingMode(QWidget* parent) : QWidget(parent) {
    // Each zoom direction has two key sequences, so the shortcut still works on keyboards where
    // the key gives the other symbol.
    zoomInShortcut = makeShortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus));
    zoomInShortcut2 = makeShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal));
    zoomOutShortcut = makeShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    zoomOutShortcut2 = makeShortcut(QKeySequence(Qt::CTRL | Qt::Key_hyphen));
    for (QShortcut* shortcut : {zoomInShortcut, zoomInShortcut2})
        connect(shortcut, &QShortcut::activated, this, &MappingMode::canvasZoomIn);
    for (QShortcut* shortcut : {zoomOutShortcut, zoomOutShortcut2})
        connect(shortcut, &QShortcut::activated, this, &MappingMode::canvasZoomOut);

    // The preview of the selected device, 200 x 100 pixels until its player reports a size.
    previewController = std::make_shared<MappingSelectedDeviceMappingController>(200, 100);
    // The controller is added to the bus at construction, before initialize is called.
    bus().addListener(previewController);

    // The arrow keys move the selected devices by posting signals; the page does not change any
    // positions itself.
    moveLeftShortcut = makeShortcut(QKeySequence(Qt::Key_Left));
    moveRightShortcut = makeShortcut(QKeySequence(Qt::Key_Right));
    moveUpShortcut = makeShortcut(QKeySequence(Qt::Key_Up));
    moveDownShortcut = makeShortcut(QKeySequence(Qt::Key_Down));
    connect(moveLeftShortcut, &QShortcut::activated, this, &MappingMode::moveSelectedDevicesLeft);
    connect(moveRightShortcut, &QShortcut::activated, this, &MappingMode::moveSelectedDevicesRight);
    connect(moveUpShortcut, &QShortcut::activated, this, &MappingMode::moveSelectedDevicesUp);
    connect(moveDownShortcut, &QShortcut::activated, this, &MappingMode::moveSelectedDevicesDown);
}

MappingMode::~MappingMode() { delete previewPlayer; }

QShortcut* MappingMode::makeShortcut(const QKeySequence& keys) {
    // The page's window; a page that is not shown takes none.
    return new QShortcut(keys, this, nullptr, nullptr, Qt::WindowShortcut);
}

void MappingMode::initialize(VideoSurfaceArea* previewArea, VideoSurface* preview, TrellNetDevicesView* devices,
                             QPushButton* addDevice, QPushButton* forgetAllDevicesButton) {
    addDeviceButton = addDevice;
    // Calling initialize again replaces the earlier player instead of leaking it.
    delete previewPlayer;
    previewPlayer = new VideoPlayer(previewArea, preview, nullptr, nullptr, nullptr, -1);
    previewPlayer->setFrameReadySignal(SelectedDevicePreviewFrame);
    previewPlayer->setResizeSignal(SelectedDevicePreviewResized);
    Signal delivered[] = {SelectedDevicePreviewFrame, MappingModeEntered};
    // The player hears only the two signals named in this array: preview frames and mapping mode
    // being entered.
    bus().addListener(previewPlayer->getEventListener(), 2, delivered);
    if (devices) connect(devices, &TrellNetDevicesView::enableMappingButton, this, &MappingMode::enableMappingButton);
    // The add button starts disabled until the devices view reports through enableMappingButton.
    if (addDeviceButton) addDeviceButton->setEnabled(false);
    if (forgetAllDevicesButton)
        connect(forgetAllDevicesButton, &QPushButton::clicked, this, &MappingMode::forgetAllDevices);
}

// The device list views take SelectPrevious and SelectNext from the bus, where a move to the next
// mapped device is handled.
void MappingMode::selectPrevious() { EnginePost::post(SelectPrevious); }

void MappingMode::selectNext() { EnginePost::post(SelectNext); }

void MappingMode::moveSelectedDevicesLeft() { EnginePost::post(MoveSelectionLeft); }

void MappingMode::moveSelectedDevicesRight() { EnginePost::post(MoveSelectionRight); }

void MappingMode::moveSelectedDevicesUp() { EnginePost::post(MoveSelectionUp); }

void MappingMode::moveSelectedDevicesDown() { EnginePost::post(MoveSelectionDown); }

void MappingMode::enableMappingButton(bool enabled) {
    if (addDeviceButton) addDeviceButton->setEnabled(enabled);
}

void MappingMode::forgetAllDevices() {
    const QMessageBox::StandardButton answer = ModalDialogs::message(
        QMessageBox::Warning, nullptr, tr("Forget All Devices"),
        tr("This will clear all connected and disconnected devices, including their mappings, and rescan. This "
           "operation cannot be undone. Do you wish to proceed?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    // Anything but Yes, including closing the dialog, posts nothing.
    if (answer == QMessageBox::Yes) EnginePost::post(ForgetAllDevices);
}
