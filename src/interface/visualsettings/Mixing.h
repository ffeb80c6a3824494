#pragma once

#include <memory>
#include <vector>

#include <QWidget>

#include "core/EventListener.h"
#include "model/MixingSettingsDto.h"

namespace Ui {
class Mixing;
}

class MixingEventListener;
class QButtonGroup;

// The mixing settings of the one selected cue: how it is combined with the
// layers below, its transparency, its keying and the gains of its colour
// components. While a control is dragged every value goes out at once
// without an undo entry; a finished edit (a click, the end of a drag, a key
// or wheel step) goes out as one undo command from the settings last
// received, and the command refills the panel.
class Mixing : public QWidget, public EventListener {
    Q_OBJECT
public:
    explicit Mixing(QWidget* parent = nullptr);
    ~Mixing() override;

    std::shared_ptr<MixingEventListener> getEventListener() const { return listener; }
    void receiveEvent(std::shared_ptr<Event> event) override;
    void setTransparencyValue(int value);

    bool eventFilter(QObject* watched, QEvent* event) override;

public Q_SLOTS:
    void copyModeChanged();
    void maskModeChangedToNone();
    void maskModeChangedToLuminance();
    void maskModeChangedToChrominance();
    void maskModeChangedToLuminanceRejectWhite();
    void maskModeChangedToLuminanceRejectBlack();
    void keyingRangeChangeStart();
    void keyingRangeChanged(int offset, int center, int width, int slope);
    void keyingRangeChangeEnd();
    void transparencyChangingStart();
    void transparencyChanged(int value);
    void transparencyChangingEnd();
    void rgbChanged(int value);
    void doneEditingRGBEffect();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fill(std::shared_ptr<Event> event);
    void resetControls();
    void updateLayout();
    void blockControlSignals(bool block);
    void setControlsEnabled(bool enabled);
    void showCopyMode(int mode);
    void showMaskMode(int mode, int filterType, int offset, int center, int width, int slope);
    void showTransparencyPercent(int value);
    void rejectLuminance(int center);
    void notifyMixingSettingsChange(bool undoable);
    int copyModeFromButtons() const;
    int maskModeFromButtons() const;
    int maskFilterTypeFromButtons() const;
    std::vector<QWidget*> controls() const;
    QString helpText(QObject* control) const;

    std::unique_ptr<Ui::Mixing> ui;
    std::unique_ptr<QButtonGroup> copyModeGroup;
    std::unique_ptr<QButtonGroup> maskModeGroup;
    std::shared_ptr<MixingEventListener> listener;
    bool transparencyDrag = false;
    int savedTransparency = 0;
    bool keyingDrag = false;
    int savedCenter = 0;
    int savedWidth = 0;
    int savedSlope = 0;
    long long cueId = 0;
    // The cue's settings as last received: the old side of every change.
    MixingSettingsDto settings;
};
