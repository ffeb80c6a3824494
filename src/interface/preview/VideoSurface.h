#pragma once

#include <atomic>
#include <memory>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "bitmap.h"

// Paints the last frame of a preview, unscaled: the engine renders preview
// frames at the size the player asked for, and the surface takes the size of
// each frame it shows.
class VideoSurface : public QWidget {
    Q_OBJECT
public:
    // Frames queued for painting and not painted yet, beyond which new frames
    // are dropped: a busy GUI thread skips frames instead of falling behind.
    static constexpr int kMaxPendingFrames = 2;

    explicit VideoSurface(QWidget* parent = nullptr);

    // Any thread: copies the frame into an image and queues it for painting.
    // A frame that is missing, not 32-bit or whose rows do not fit is dropped.
    void showFrame(const std::shared_ptr<CBitMap>& frame);

    // The frame as an image, or a null image when it cannot be read safely.
    static QImage imageOfFrame(const CBitMap& frame);

    // What the surface shows, for tests and the main form's screenshots.
    const QPixmap& getPicture() const { return picture; }
    int getFrameWidth() const { return frameWidth; }
    int getFrameHeight() const { return frameHeight; }
    int getPendingFrames() const { return pendingFrames.load(); }

Q_SIGNALS:
    void invokeRedraw(QImage image, int width, int height);

public Q_SLOTS:
    void doRedraw(QImage image, int width, int height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPixmap picture;
    int frameWidth = 0;
    int frameHeight = 0;
    // Read by the engine threads, so that a hidden preview costs them nothing.
    std::atomic<bool> visible{false};
    std::atomic<int> pendingFrames{0};
};
