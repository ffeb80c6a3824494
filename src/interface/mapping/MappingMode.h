#pragma once

#include <memory>

#include <QWidget>

class MappingSelectedDeviceMappingController;
class QPushButton;
class QShortcut;
class TrellNetDevicesView;
class VideoPlayer;
class VideoSurface;
class VideoSurfaceArea;

// The mapping page of the main window. The form places the canvas, the device
// browser, the node views and the panels on it; the page adds the canvas
// zoom and selection-moving shortcuts, the preview of the selected device,
// the add-device button's enabling and the question before all devices are
// forgotten.
class MappingMode : public QWidget {
    Q_OBJECT
public:
    explicit MappingMode(QWidget* parent = nullptr);
    ~MappingMode() override;

    // Called once by the main window with its form, whose mapping page
    // widgets it binds (the form's object names).
    template <typename Form>
    void initialize(Form* form) {
        initialize(form->mpSelectedDevicePreviewVideoSurfaceArea, form->mpPreview, form->mpListDevices,
                   form->mpAddDeviceButton, form->mpForgetAllDevicesButton);
    }
    void initialize(VideoSurfaceArea* previewArea, VideoSurface* preview, TrellNetDevicesView* devices,
                    QPushButton* addDeviceButton, QPushButton* forgetAllDevicesButton);

    VideoPlayer* getSelectedDevicePreviewPlayer() const { return previewPlayer; }
    std::shared_ptr<MappingSelectedDeviceMappingController> getSelectedDevicePreviewController() const {
        return previewController;
    }

signals:
    void canvasZoomIn();
    void canvasZoomOut();

public slots:
    void selectPrevious();
    void selectNext();
    void moveSelectedDevicesLeft();
    void moveSelectedDevicesRight();
    void moveSelectedDevicesUp();
    void moveSelectedDevicesDown();
    void enableMappingButton(bool enabled);
    void forgetAllDevices();

protected:
    // Keys that reach the page itself go no further.
    void keyPressEvent(QKeyEvent*) override {}

private:
    QShortcut* makeShortcut(const QKeySequence& keys);

    QPushButton* addDeviceButton = nullptr;
    QShortcut* zoomInShortcut;
    QShortcut* zoomInShortcut2;
    QShortcut* zoomOutShortcut;
    QShortcut* zoomOutShortcut2;
    QShortcut* moveLeftShortcut;
    QShortcut* moveRightShortcut;
    QShortcut* moveUpShortcut;
    QShortcut* moveDownShortcut;
    VideoPlayer* previewPlayer = nullptr;
    std::shared_ptr<MappingSelectedDeviceMappingController> previewController;
};
