#pragma once

#include <memory>

#include "bitmap.h"
#include "controllers/PlaybackController.h"
#include "model/Device.h"

// The preview of what the selected LED device receives: the part of the
// current output picture under the device's rectangle, turned and mirrored as
// the device is, fitted into the preview. It plays nothing itself and runs the
// commands it queues at once.
class MappingSelectedDeviceMappingController : public PlaybackController {
public:
    enum StateId { INACTIVE_STATE = 0, ACTIVE_STATE = 1 };

    MappingSelectedDeviceMappingController(int width, int height);
    ~MappingSelectedDeviceMappingController() override;

    Signal* getSubscribedSignals() override;
    void handleFrame(std::shared_ptr<Frame>) override {}

    void setSelectedDevice(const Device* device);
    // Run by the selection command.
    void selectDevice(const std::shared_ptr<Device>& device);
    const std::shared_ptr<Device>& getSelectedDevice() const { return selectedDevice; }
    CBitMap* getPatternImage() const { return patternImage; }
    // Keeps its own copy of a test-pattern picture; null drops it.
    void setPatternImage(const CBitMap* picture);

    void updatePreview(CBitMap* picture);
    void clearPreview();
    void rotateDevicePreview(CBitMap* source, CBitMap* destination, int angle, const CRect& sourceRect,
                             const CRect& destinationRect);
    bool isRectIn(CBitMap* source, CRect& sourceRect, CRect& destinationRect);
    void flipBitMapVerticaly(CBitMap* bitmap);
    void flipBitMapHorizontaly(CBitMap* bitmap);
    static void calculateApectRatioPreservingSize(int width, int height, int maxWidth, int maxHeight, int& outWidth,
                                                  int& outHeight);
    std::shared_ptr<CBitMap> scaleFrameBitMap(CBitMap* source, int width, int height);

private:
    void postPreview(const std::shared_ptr<CBitMap>& bitmap);
    std::shared_ptr<CBitMap> allocate(int width, int height);

    std::shared_ptr<Device> selectedDevice;
    CBitMap* patternImage = nullptr;
};
