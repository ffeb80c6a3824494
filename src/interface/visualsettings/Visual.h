#pragma once

#include <memory>
#include <vector>

#include <QIcon>
#include <QWidget>

#include "core/EventListener.h"
#include "model/PatternSettingsDto.h"
#include "model/VisualSettingsDto.h"

namespace Ui {
class Visual;
}

class CueSettingsEvent;
class QButtonGroup;
class VisualColorsItem;
class VisualEventListener;

// How the one selected cue plays (direction, number of plays, zone, whether
// it fills its layer) and, for a pattern, the script's own parameters: text
// and font, rotation, shape and colours, each row shown only when the script
// supports it. While the rotation dial turns every value goes out at once; a
// finished edit that changes something goes out as one undo command from the
// settings last received, and the command refills the panel.
class Visual : public QWidget, public EventListener {
    Q_OBJECT
public:
    // Rotation is stored in units of 0.36 degree; the controls show degrees.
    static int degreesOf(int rotation);
    static int rotationOf(int degrees);

    explicit Visual(QWidget* parent = nullptr);
    ~Visual() override;

    std::shared_ptr<VisualEventListener> getEventListener() const { return listener; }
    void receiveEvent(std::shared_ptr<Event> event) override;

    void clear();
    void relayout();
    bool eventFilter(QObject* watched, QEvent* event) override;

public Q_SLOTS:
    void zoneChanged(QString zone);
    void playModeChanged();
    void playTimesChanged(int times);
    void fullSequenceChanged(int state);
    void rotationLineEditEditingFinished();
    void rotationDialSliderReleased();
    void rotationDialSliderPressed();
    void rotationDialSliderValueChanaged(int value);
    void shapeComboBoxIndexChanged(int index);
    void notifyVisualSettingsChange(bool undoable);
    void notifyVisualSettingsChange();
    void textLineEditEditingFinished();
    void fontComboBoxIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fill(CueSettingsEvent& event);
    void fillZones();
    void fillShapes(const std::vector<ShapeItem>& shapes);
    void fillColors();
    void fillFonts();
    void blockControlSignals(bool block);
    void emptyColorList();
    std::vector<QWidget*> controls() const;
    std::vector<QWidget*> watched() const;
    QString helpText(QObject* control) const;

    std::unique_ptr<Ui::Visual> ui;
    std::unique_ptr<QButtonGroup> playModeGroup;
    std::shared_ptr<VisualEventListener> listener;
    long long cueId = 0;
    // The cue's settings as last received: the old side of every change.
    VisualSettingsDto visualSettings;
    PatternSettingsDto patternSettings;
    bool dialDrag = false;
    int savedRotation = 0;
    // The shapes as shown, kept so that a refill that does not carry them
    // again shows the same ones; the plug-in's pictures are not kept.
    struct Shape {
        QString name;
        QIcon icon;
    };
    std::vector<Shape> shapes;
    std::vector<VisualColorsItem*> swatches;
};
