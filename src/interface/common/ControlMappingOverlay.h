#pragma once

#include <memory>

#include <QWidget>

#include "common/ControlMappingMetaTypes.h"
#include "common/KeyMapperValueConverter.h"
#include "model/ControlMappingIdGroup.h"
#include "model/ControlMappingTypes.h"
#include "model/MappingDmx.h"
#include "model/MappingKey.h"
#include "model/MappingMidi.h"

namespace Ui {
class controlMappingOverlay;
}

class ControlMapping;
class DmxMappingDialog;
class KeyboardMappingDialog;
class MidiMappingDialog;
class QLabel;
class QMouseEvent;
class QTimer;

// The transparent cover of a mappable control of the performance page. While a
// learning mode is in force it tints the control in the mode's colour and shows
// the control's assignment in small labels; a left click picks the control as
// the learning target, the context menu opens a learn dialog for it or clears
// its assignment. A mapped input reaching the page is handed to the overlay,
// which works the control as the user would (the subclasses say how).
class ControlMappingOverlay : public QWidget {
    Q_OBJECT
public:
    ControlMappingOverlay(ControlMappableComponent component, QWidget* control);
    ~ControlMappingOverlay() override;

    // A continuous value mapped to the component (a MIDI controller, a DMX level).
    virtual void setControlValue(int value, bool latched) = 0;
    // A press or release mapped to the component (a key, a MIDI note).
    virtual void triggerControl(bool pressed, bool latched) = 0;
    // Where the control's assignment is kept.
    virtual ControlMappingIdGroup getControlMappingIdGroup() const;

    void setControlMappingMode(ControlMappingMode mode);
    void setSelected(bool on);
    void setKeyMapping(const MappingKey& key);
    void clearKeyMapping();
    void setMidiMapping(const MappingMidi& midi);
    void clearMidiMapping();
    void setDmxMapping(const MappingDmx& dmx);
    void clearDmxMapping();
    // Each part of the assignment: set when mapped, cleared otherwise.
    void showMapping(const ControlMapping& mapping);
    void refreshLabels();

    ControlMappableComponent getComponent() const { return component; }
    ControlMappingMode getControlMappingMode() const { return mappingMode; }
    bool isSelectedTarget() const { return isSelected; }
    bool isBlinking() const { return blinkTimer != nullptr; }

signals:
    void selected(ControlMappableComponent component, ControlMappingMode mode);

public slots:
    void switchBlinker();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    QLabel* keyLabel() const;
    QLabel* midiLabel() const;
    QLabel* dmxLabel() const;

private:
    enum class Kind { None, Keyboard, Midi, Dmx };

    Kind paintedKind() const;
    void openContextMenu(QMouseEvent* event);
    // The learn dialog of one input kind, run for this control.
    template <class Dialog, class Mapping>
    void runLearnDialog(std::shared_ptr<Dialog>& holder, ControlMappingMode dialogMode, const Mapping& mapping,
                        MappingType type, QLabel* label, QMouseEvent* event);
    // Makes this control the learning target the way a left click does.
    void notifySelection(QMouseEvent* event);
    void startBlinker();
    void stopBlinker();
    static QFont fitLabelFont(QFont font, const QString& text);
    void fitLabel(QLabel* label);
    void clearLabel(QLabel* label);

    ControlMappableComponent component;
    ControlMappingMode mappingMode = CONTROL_MAPPING_MODE_NONE;
    bool isSelected = false;
    bool dialogMode = false;
    MappingKey keyMapping;
    MappingMidi midiMapping;
    MappingDmx dmxMapping;
    QTimer* blinkTimer = nullptr;
    bool blinkPhase = false;
    std::unique_ptr<Ui::controlMappingOverlay> ui;
    bool keptDmxMode = false;
    bool keptMidiMode = false;
    bool keptKeyboardMode = false;
    std::shared_ptr<KeyboardMappingDialog> keyboardDialog;
    std::shared_ptr<MidiMappingDialog> midiDialog;
    std::shared_ptr<DmxMappingDialog> dmxDialog;
    KeyMapperValueConverter converter;
};
