#pragma once

#include <QPainter>
#include <QWidget>

// A rotary control drawn for 32 by 32 pixels: dragging the mouse upwards
// raises the value by 4 per pixel, within the float bounds. The drawing shows
// the value on a 330-degree arc from 0 to the maximum.
class QCustomDial : public QWidget {
    Q_OBJECT
public:
    explicit QCustomDial(QWidget* parent = nullptr);

    float value() const { return static_cast<float>(current); }
    // Stores the value truncated, without applying the bounds.
    void setValue(float value);
    float minimum() const { return lowest; }
    void setMinimum(float value) { lowest = value; }
    float maximum() const { return highest; }
    void setMaximum(float value) { highest = value; }

signals:
    // Declared for connections; the dial never emits it.
    void mouseReleased();
    void valueChanged(int value);
    void sliderReleased();
    void sliderPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int current = 0;
    float lowest = 0.0f;
    float highest = 1000.0f;
    bool pressed = false;
    int pressY = 0;
    int pressValue = 0;
    QPainter::RenderHints renderHints = QPainter::Antialiasing;
};
