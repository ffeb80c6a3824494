#pragma once

#include <memory>

#include <QWidget>

#include "core/EventListener.h"
#include "common/GuiThreadListener.h"

namespace Ui {
class micControl;
}

class MicControlWidget;
class VUMeterWidget;

class MicControlWidgetEventListener : public GuiThreadListener<MicControlWidget> {
public:
    explicit MicControlWidgetEventListener(MicControlWidget* widget);
};

// The level of the audio input, as a bar meter in the right-hand toolbar.
class MicControlWidget : public QWidget, public EventListener {
    Q_OBJECT
public:
    explicit MicControlWidget(QWidget* parent = nullptr);
    ~MicControlWidget() override;

    std::shared_ptr<MicControlWidgetEventListener> getEventListener() const { return eventListener; }
    // Called by the listener, on the GUI thread.
    void receiveEvent(std::shared_ptr<Event> event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    VUMeterWidget* meter() const;

signals:
    void newVolumeLevel(unsigned int level);

private:
    std::unique_ptr<Ui::micControl> ui;
    std::shared_ptr<MicControlWidgetEventListener> eventListener;
};
