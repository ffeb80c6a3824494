#pragma once

#include <atomic>
#include <memory>

#include <QDialog>

#include "common/ControlMappingMetaTypes.h"
#include "core/EventListener.h"

// What the MIDI and DMX learn dialogs share: while one is open the decks
// ignore that kind of input, and a control pressed while it learns arrives on
// the hardware-events thread and is handed to the GUI thread, where it is
// checked against the model and shown.
class HardwareLearnDialog : public QDialog, public EventListener {
    Q_OBJECT
public:
    ~HardwareLearnDialog() override;

    Signal* getSubscribedSignals() override;
    // On the hardware-events thread: only hands a press made while learning on.
    void receiveEvent(std::shared_ptr<Event> event) override;

signals:
    void callCheckPress(std::shared_ptr<Event> event);

protected:
    // Announces the learning of this kind of input until the dialog closes.
    HardwareLearnDialog(QWidget* parent, Signal pressSignal, Signal learnModeSignal);

    // GUI thread: the availability test of a press, and what follows from it.
    virtual void checkPress(std::shared_ptr<Event> event) = 0;
    // Ends the dialog and gives the input back to the decks.
    void finish(int result);

    std::atomic<bool> learning{false};

private:
    void announce(bool on);

    Signal pressSignal;
    Signal learnModeSignal;
    bool announced = false;
};
