#pragma once

#include <memory>

#include <QWidget>

namespace Ui {
class zoneItem;
}
class Zone;

// One row of the zones list: the zone's name (renamed in place), a show/hide
// button and a delete button. A click on the row selects its zone.
class ZoneListItemWidget : public QWidget {
    Q_OBJECT
public:
    explicit ZoneListItemWidget(QWidget* parent = nullptr);
    ~ZoneListItemWidget() override;

    void setZone(const Zone& zone);
    // The zone's rectangle as the canvas last moved or resized it: a deleted
    // zone comes back from here.
    void moveTo(double newLeft, double newTop);
    void resizeTo(double width, double height);
    long long getZoneId() const { return zoneId; }
    void startEditing();
    void closeEditor();
    void setHighlighted(bool highlighted);
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void deleteZone();
    void visibleZone();
    void cancelZoneNameEdit();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Ui::zoneItem> form;
    long long zoneId = 0;
    double top = 0;
    double bottom = 0;
    double left = 0;
    double right = 0;
};
