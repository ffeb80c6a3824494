#pragma once

#include <memory>

#include "dialog/HardwareLearnDialog.h"
#include "model/ControlMappingId.h"
#include "model/MappingMidi.h"

namespace Ui {
class MidiMappingDialog;
}

class QFrame;

// Edits the MIDI part of one control's assignment: channel, kind and number,
// typed in or learned from a controller. A control that another assignment
// uses is refused. The result leaves as ApplyControlMapping, or after Clear as
// ClearSelectedMidiMapping. While the dialog is open the decks ignore MIDI input.
class MidiMappingDialog : public HardwareLearnDialog {
    Q_OBJECT
public:
    explicit MidiMappingDialog(QWidget* parent);
    ~MidiMappingDialog() override;

    void setMapping(MappingMidi mapping, ControlMappingId id);

signals:
    void callMappingNotAllowed();
    void callMappingAllowed(std::shared_ptr<MidiEvent> event);

public slots:
    void forget();
    void accept() override;
    void apply();
    void reject() override;
    void startLearn();
    void midiValueChanged(int value);
    void midiChannalChanged(int index);
    void midiEventChanged(int index);
    bool okButtonPressable();
    void mappingNotAllowed();
    void mappingAllowed(std::shared_ptr<MidiEvent> event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void checkPress(std::shared_ptr<Event> event) override;

private:
    void createLearnFrames();
    void showMapping(const MappingMidi& mapping);
    void blockInputSignals(bool block);
    void setControlsEnabled(bool enabled);
    void stopLearning();
    void hideStrips();
    // The working mapping may be posted: free, or the control's own.
    bool allowed(const MappingMidi& mapping) const;

    std::unique_ptr<Ui::MidiMappingDialog> ui;
    MappingMidi workingMapping;
    MappingMidi committedMapping;
    bool cleared = false;
    bool applied = false;
    ControlMappingId mappingId;
    QFrame* promptFrame = nullptr;
    QFrame* abortFrame = nullptr;
    QFrame* takenFrame = nullptr;
};
