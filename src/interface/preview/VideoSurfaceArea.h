#pragma once

#include <QFrame>

// The frame around a preview picture; it tells its player when its size
// changes, so that the engine renders frames that fit it.
class VideoSurfaceArea : public QFrame {
    Q_OBJECT
public:
    explicit VideoSurfaceArea(QWidget* parent = nullptr);

Q_SIGNALS:
    void videoSurfaceAreaResized(int width, int height);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
