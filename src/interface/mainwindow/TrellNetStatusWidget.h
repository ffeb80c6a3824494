#pragma once

#include <memory>

#include <QHash>
#include <QPixmap>
#include <QWidget>

#include "core/EventListener.h"
#include "common/GuiThreadListener.h"

namespace Ui {
class trellStatus;
}

class QLabel;
class QTimer;
class TrellNetStatusWidget;

class TrellNetStatusWidgetEventListener : public GuiThreadListener<TrellNetStatusWidget> {
public:
    explicit TrellNetStatusWidgetEventListener(TrellNetStatusWidget* widget);
};

// Two lamps in the right-hand toolbar: the state of the LED network, and MIDI
// or DMX input activity (lit while a note is held, a short pulse for a
// controller message or DMX input).
class TrellNetStatusWidget : public QWidget, public EventListener {
    Q_OBJECT
public:
    // Lamp pictures.
    static const char* const kGreenLamp;
    static const char* const kGreyLamp;
    // How long a pulse keeps the activity lamp lit.
    static const int kPulseMilliseconds = 100;

    explicit TrellNetStatusWidget(QWidget* parent = nullptr);
    ~TrellNetStatusWidget() override;

    std::shared_ptr<TrellNetStatusWidgetEventListener> getEventListener() const { return eventListener; }
    // Called by the listener, on the GUI thread.
    void receiveEvent(std::shared_ptr<Event> event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The pictures shown, by resource path.
    QString networkLamp() const { return networkLampPath; }
    QString activityLamp() const { return activityLampPath; }
    QString networkToolTip() const;

signals:
    void callMidiDmxTrigger(bool on, bool pulse);

private slots:
    void midiDmxTrigger(bool on, bool pulse);
    void offMidi();

private:
    void showNetworkStatus(int color, int serverStatus);
    // Shows the lamp at path on the label, unless it already shows it.
    void showLamp(QLabel* label, QString& shownPath, const QString& path);

    QTimer* pulseTimer = nullptr;
    std::unique_ptr<Ui::trellStatus> ui;
    std::shared_ptr<TrellNetStatusWidgetEventListener> eventListener;
    QString networkLampPath;
    QString activityLampPath;
    QHash<QString, QPixmap> lampPictures;  // decoded once, by path
};
