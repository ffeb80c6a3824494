#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QDialog>

#include "core/EventListener.h"

namespace Ui {
class PreferencesDialog;
}

class ApplicationPreferencesEvent;

// The application-wide preferences: hidden tool tips, the output frame rate,
// the MIDI channel of the keyboard banks, the MIDI inputs in use and the
// Art-Net address. Filled by ShowPreferences, it answers OK with
// ApplyPreferences and edits nothing itself.
class Preferences : public QDialog, public EventListener {
    Q_OBJECT
public:
    explicit Preferences(QWidget* parent);
    ~Preferences() override;

    Signal* getSubscribedSignals() override;
    void receiveEvent(std::shared_ptr<Event> event) override;

    void setHideTooltipsChecked(bool checked);
    bool isHideTooltipsChecked() const;
    void setDisabledMidiDevices(const std::vector<std::string>& names);
    std::vector<std::string> getDisabledMidiDevices() const;
    void setChannelNumber(int channel);
    void setOmniChecked(bool checked);
    void setChannelChecked(bool checked);

public slots:
    void channelClicked();
    void accept() override;

private:
    void fill(const ApplicationPreferencesEvent& preferences);
    void selectFramerate(int framerate);
    void fillMidiDevicesList();

    std::unique_ptr<Ui::PreferencesDialog> ui;
    std::vector<std::string> midiDevices;
    std::vector<std::string> disabledMidiDevices;
};
