#pragma once

#include <memory>

#include <QWidget>

namespace Ui {
class KeyingRange;
}

class ColorBarWidget;
class QSlider;

// The keying range of a cue: the colour bar sets the reference colour in its
// middle, the two handles above it the width of the keyed range and the two
// below it the soft edge of the filter. The left handles mirror the right
// ones around the middle. It reports offset, centre, width and slope.
class KeyingRangeWidget : public QWidget {
    Q_OBJECT
public:
    explicit KeyingRangeWidget(QWidget* parent = nullptr);
    ~KeyingRangeWidget() override;

    void setLuminanceMode();
    void setChrominanceMode();
    void reset();
    // Shown without any signal; a drag of the bar in progress keeps the bar.
    void setValues(int offset, int center, int width, int slope);
    // The same, moving the bar even while it is held.
    void setValuesForced(int offset, int center, int width, int slope);

    int keyingCenter() const;
    int keyingOffset() const;
    int keyingWidth() const;
    int keyingSlope() const;

    ColorBarWidget* colorBar() const;

Q_SIGNALS:
    void keyingRangeChangeStart();
    void keyingRangeChanged(int offset, int center, int width, int slope);
    void keyingRangeChangeEnd();

public Q_SLOTS:
    void componentPressed();
    void componentReleased();
    void colorsPositionChanged();
    void rangeLeftSliderValueChanged(int value);
    void rangeRightSliderValueChanged(int value);
    void slopeLeftSliderValueChanged(int value);
    void slopeRightSliderValueChanged(int value);

private:
    void updateSliderMaxima();
    void setSlidersEnabled(bool enabled);
    void setRangeLeft(int value);
    void setRangeRight(int value);
    void setSlopeLeft(int value);
    void setSlopeRight(int value);
    void emitKeyingRangeChanged();
    int half() const;

    std::unique_ptr<Ui::KeyingRange> ui;
};
