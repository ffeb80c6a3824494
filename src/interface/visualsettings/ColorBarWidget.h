#pragma once

#include <QPoint>
#include <QWidget>

// A cyclic strip of keying steps, hues or brightness levels, that the user
// drags sideways to bring the reference colour to the middle of the bar. The
// value of the step in the middle is the keying centre.
class ColorBarWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxSteps = 360;
    static constexpr int kHueSteps = 255;
    static constexpr int kLuminanceSteps = 200;

    explicit ColorBarWidget(QWidget* parent = nullptr);

    void setHueMode();
    void setLuminanceMode();
    // Every step grey, no rotation, disabled.
    void reset();
    // Rotates the strip so that the first step of that value is in the middle;
    // a value no step has leaves the strip where it is.
    void setCenter(int value);
    void setOffset(int offset);
    int getOffset() const { return offset; }
    // The step shown at a bar position.
    int valueAt(int position) const;
    unsigned int colorAt(int position) const;
    int getHalfCount() const { return count / 2; }
    int getCount() const { return count; }
    // Lets setCenter and setOffset through while the bar is held, until the next press.
    void setForceUpdate(bool force) { forceUpdate = force; }

Q_SIGNALS:
    void colorBarPressed();
    void colorsPositionChanged();
    void colorBarReleased();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The step shown at a bar position for any offset, however far the
    // offset that came with a cue's settings lies outside the strip.
    int stepAt(int position) const;
    bool heldByUser() const { return dragging && !forceUpdate; }

    int values[kMaxSteps] = {};
    unsigned int colors[kMaxSteps] = {};
    int count = kHueSteps;
    int offset = 0;
    bool forceUpdate = false;
    bool dragging = false;
    QPoint lastPosition;
};
