#pragma once

#include <cstdint>

#include <QRecursiveMutex>
#include <QWidget>

// A row of bars running from green through yellow to red: a level of n draws
// n - 1 bars. The level may be set from any thread; painting reads it under
// the same lock.
class VUMeterWidget : public QWidget {
    Q_OBJECT
public:
    static const int kColourCount = 100;

    explicit VUMeterWidget(QWidget* parent = nullptr);

    unsigned int volumeLevel() const;
    // Entry i of the colour table, as 0x00RRGG00.
    static uint32_t colourEntry(int i);

public slots:
    void setVolumeLevel(unsigned int level);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint32_t colours[kColourCount];
    unsigned int level = 0;
    mutable QRecursiveMutex mutex;
};
