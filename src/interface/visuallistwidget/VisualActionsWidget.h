#pragma once

#include <memory>

#include <QWidget>

#include "core/EventListener.h"

namespace Ui {
class VisualActions;
}

class VisualActionListener;
class VisualActionsWidgetEventListener;

// The strip of three buttons above a browser list that add the list's
// selected visual to the sequence: at the play cursor, after the selected
// cue, or filling the first empty layer. Control with A, P or F does the same.
class VisualActionsWidget : public QWidget, public EventListener {
    Q_OBJECT
public:
    explicit VisualActionsWidget(QWidget* parent = nullptr);
    ~VisualActionsWidget() override;

    void setVisualActionListener(VisualActionListener* list) { this->list = list; }
    std::shared_ptr<VisualActionsWidgetEventListener> getEventListener() const { return listener; }
    void receiveEvent(std::shared_ptr<Event> event) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void addAfterSelectedClicked();
    void addAtTheCursorPositionClicked();
    void addAtFirstAvailableLayerClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString helpText(QObject* button) const;

    std::unique_ptr<Ui::VisualActions> ui;
    VisualActionListener* list = nullptr;
    std::shared_ptr<VisualActionsWidgetEventListener> listener;
};
