#pragma once

#include <map>
#include <memory>

#include <QObject>

#include "core/EventListener.h"

class ColorPickerDialog;
class QWidget;

// Wires the effect section of the performance page: brightness and contrast,
// freeze and blackout, the stroboscope (on/off, speed, colour) and the
// performance effect with its three parameters. Every user action becomes an
// event for the performance controller; the controller's answers are shown
// with the controls' signals blocked, so that showing is never taken for a
// user action. Each control posts its hover help.
//
// Not a widget: it works on the page's widgets. Events may come from the beat
// detection thread; widgets change only on the GUI thread. Owners hold it
// through makeGuiShared, so that it is also destroyed there.
class EffectControlPanel : public QObject, public EventListener {
    Q_OBJECT
public:
    // The page holding the widgets named "pf...", and the colour dialog's parent.
    EffectControlPanel(QWidget* page, QWidget* dialogParent);
    // The main form: binds its performance page.
    template <class Form>
    EffectControlPanel(Form* form, QWidget* dialogParent)
        : EffectControlPanel(static_cast<QWidget*>(form->pagePerformanceMode), dialogParent) {}
    ~EffectControlPanel() override;

    Signal* getSubscribedSignals() override;
    void receiveEvent(std::shared_ptr<Event> event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    int getStrobeColor() const { return strobeColor; }
    bool isBound() const { return bound; }

private slots:
    void brightnessChanged(int value);
    void contrastChanged(int value);
    void freezeChanged(bool on);
    void blackoutChanged(bool on);
    void strobeChanged(bool on);
    void effectsActiveChanged(bool on);
    void doneEditingEffect();
    void strobeSpeedChanged(int value);
    void strobeColorReset();
    void strobePickColor();
    void param1Changed(int value);
    void param2Changed(int value);
    void param3Changed(int value);
    void param1Reset();
    void param2Reset();
    void param3Reset();
    void globalEffectReset();
    void brightnessContrastReset();

private:
    struct Widgets;

    bool bindWidgets(QWidget* page);
    void connectControls();
    void showOnGuiThread(const std::shared_ptr<Event>& event);
    void blockControlSignals(bool block);
    void postParameter(int index, int value);
    void postParameterReset(int index);

    std::unique_ptr<Widgets> form;
    bool bound = false;
    int strobeColor = 0;
    std::shared_ptr<ColorPickerDialog> colorPicker;
    // The hover help of each filtered widget.
    std::map<const QObject*, const char*> helpTexts;
};
