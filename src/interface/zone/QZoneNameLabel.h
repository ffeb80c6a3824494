#pragma once

#include <QElapsedTimer>
#include <QLabel>

// The zone's name in its row: a click selects the zone, a long press or a
// double click opens the name editor.
class QZoneNameLabel : public QLabel {
    Q_OBJECT
public:
    explicit QZoneNameLabel(QWidget* parent = nullptr);

    void setZoneId(long long id) { zoneId = id; }
    long long getZoneId() const { return zoneId; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The time of the last press; wall time, not processor time.
    QElapsedTimer pressTime;
    long long zoneId = 0;
};
