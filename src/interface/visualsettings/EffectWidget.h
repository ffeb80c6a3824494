#pragma once

#include <memory>

#include <QWidget>

#include "core/EventListener.h"
#include "model/EffectSettings.h"

namespace Ui {
class effectUI;
}

class EffectListWidget;
class EffectListWidgetListener;
class EffectWidgetListener;
class QSlider;

// The effect of the one selected cue: which effect it is, chosen with the
// panel's selector, and its four parameters. The panel works on its own copy
// of the cue's effect; every finished change goes out as an undo command
// holding the effect before and after, and the command's event refills the
// panel. The engine's objects are never touched from here.
class EffectWidget : public QWidget, public EventListener {
    Q_OBJECT
public:
    explicit EffectWidget(QWidget* parent = nullptr);
    ~EffectWidget() override;

    std::shared_ptr<EffectWidgetListener> getEventListener() const { return listener; }
    std::shared_ptr<EffectListWidgetListener> getEffectListEventListener() const;
    EffectListWidget* getEffectList() const;
    void receiveEvent(std::shared_ptr<Event> event) override;

    void resetControls();
    void setSlidersEnabled(bool enabled);
    void enableControls();

public Q_SLOTS:
    void param1Changed();
    void param2Changed();
    void param3Changed();
    void param4Changed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fill(std::shared_ptr<Event> event);
    void showEffect();
    // Sets parameter index of the cue's effect, as one undoable change.
    void changeParameter(int index, int value);
    // The effect of the service's list at index, or none for -1, as one undoable change.
    void chooseEffect(int index);
    void pushChange(const std::shared_ptr<VisualEffect>& effect);
    QSlider* slider(int index) const;
    void sliderValueChanged(int index);

    std::unique_ptr<Ui::effectUI> ui;
    std::shared_ptr<EffectWidgetListener> listener;
    long long cueId = 0;
    // The cue's settings as last received, its effect a copy of the cue's.
    EffectSettings settings;
};
