#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "core/EventListener.h"

namespace Ui {
class effectListUI;
}

class EffectListWidgetListener;
class QPushButton;

// Chooses an effect of the effects service's list: the previous, the current
// and the next name, with buttons to step and a menu of all. It changes
// nothing itself: a choice is posted under the select signal its owner sets,
// as the effect's index (-1 for none), and the owner's answer under the
// current-effect signal moves the display.
class EffectListWidget : public QWidget, public EventListener {
    Q_OBJECT
public:
    explicit EffectListWidget(QWidget* parent = nullptr);
    ~EffectListWidget() override;

    std::shared_ptr<EffectListWidgetListener> getEventListener() const { return listener; }
    void setSelectEffectSignal(Signal signal) { selectEffectSignal = signal; }
    void receiveEvent(std::shared_ptr<Event> event) override;

    QPushButton* getUpButton() const;
    QPushButton* getDownButton() const;
    void setButtonsEnabled(bool enabled);

    // 0 is no effect, k the k-th name.
    int getCurrentIndex() const { return currentIndex; }

    bool eventFilter(QObject* watched, QEvent* event) override;

public Q_SLOTS:
    void upClicked();
    void downClicked();
    void browseClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshDisplay();
    // The name at a chooser position, empty outside the list; position 0 is no effect.
    QString nameAt(int position) const;
    void postSelection(int index);

    std::unique_ptr<Ui::effectListUI> ui;
    std::vector<std::string> effectNames;
    int effectsCount = 0;
    int currentIndex = 0;
    Signal selectEffectSignal = NoSignal;
    std::shared_ptr<EffectListWidgetListener> listener;
};
