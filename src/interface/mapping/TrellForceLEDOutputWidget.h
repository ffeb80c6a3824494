#pragma once

#include <memory>

#include <QWidget>

namespace Ui {
class TrellForceLEDOutput;
}
class TrellForceNodeOutputState;

// One output of a TrellForce node's LED group: the LED count of its strip,
// which the user edits, a lamp for a connected strip, its peak power, and its
// short-circuit and dropped-frame counts when it reports a fault.
class TrellForceLEDOutputWidget : public QWidget {
    Q_OBJECT
public:
    TrellForceLEDOutputWidget(QWidget* parent, unsigned int groupKey, const TrellForceNodeOutputState* state);
    ~TrellForceLEDOutputWidget() override;

    // From the engine: never reported back as an edit.
    void updateOutputState(const TrellForceNodeOutputState* state);
    bool eventFilter(QObject* watched, QEvent* event) override;

    unsigned int getOutputNumber() const { return outputNumber; }
    int getDroppedFrames() const { return droppedFrames; }
    int getShortCircuits() const { return shortCircuits; }
    QString errorToolTip() const;

signals:
    void notifyOutputLengthChanged(uint groupKey, uint outputNumber, uint length);

public slots:
    void outputLengthChanged(int length);

private:
    void showErrorToolTip();

    std::unique_ptr<Ui::TrellForceLEDOutput> form;
    unsigned int outputNumber;
    unsigned int groupKey;
    int droppedFrames = 0;
    int shortCircuits = 0;
    bool toolTipShown = false;
};
