/*
 * Declares the toolbar readout of CPU load and frame rate and the listener that subscribes it to
 * CpuUsage, FramesPerSecond and LanguageChanged. Readings enter through receiveEvent and are
 * re-emitted through the two signals to the private slots that write the fields; cpuText and
 * fpsText read those fields back.
 */
#pragma once

#include <memory>

#include <QWidget>

#include "core/EventListener.h"
#include "common/GuiThreadListener.h"

namespace Ui {
class performanceStatus;
}

class PerformanceStatusWidget;

class PerformanceStatusWidgetEventListener : public GuiThreadListener<PerformanceStatusWidget> {
public:
    explicit PerformanceStatusWidgetEventListener(PerformanceStatusWidget* widget);
};

// The CPU load and the real output frame rate, in the right-hand toolbar.
class PerformanceStatusWidget : public QWidget, public EventListener {
    Q_OBJECT
public:
    explicit PerformanceStatusWidget(QWidget* parent = nullptr);
    ~PerformanceStatusWidget() override;

    std::shared_ptr<PerformanceStatusWidgetEventListener> getEventListener() const { return eventListener; }
    // Called by the listener, on the GUI thread.
    void receiveEvent(std::shared_ptr<Event> event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QString cpuText() const;
    QString fpsText() const;

signals:
    // Connected in the constructor to updateCPUValue and updateFPSValue.
    void callUpdateCPUValue(int value);
    void callUpdateFPSValue(int value);

private slots:
    void updateCPUValue(int value);
    void updateFPSValue(int value);

private:
    std::unique_ptr<Ui::performanceStatus> ui;
    std::shared_ptr<PerformanceStatusWidgetEventListener> eventListener;
};
