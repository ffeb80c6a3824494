/*
 * Each row keeps its zone's id and a copy of its rectangle, which the list updates from move and
 * resize events. Delete rebuilds a Zone from that copy, the shown name and the visibility button,
 * and sends it as an undoable command. Selection and the visibility toggle are only posted to the
 * engine. The row changes nothing by itself; the list's events refresh it. Renaming swaps the name
 * label for an edit field and back, and a cancel restores the edit field from the label.
 */
#include "zone/ZoneListItemWidget.h"

#include <vector>

#include <QEvent>
#include <QPainter>
#include <QStyleOption>

#include "common/CommandEvent.h"
#include "common/EnginePost.h"
#include "common/FontAdjust.h"
#include "common/HoverHelp.h"
#include "controllers/ControllerEvents.h"
#include "mapping/DeleteItemCommand.h"
#include "mapping/MappingResources.h"
#include "model/Zone.h"
#include "ui_zoneItem.h"

ZoneListItemWidget::ZoneListItemWidget(QWidget* parent) : QWidget(parent), form(new Ui::zoneItem) {
    MappingResources::init();
    form->setupUi(this);
    T_StaticSingleton<FontAdjust>::Instance().adjust(this);
    connect(form->pushButtonVisible, &QPushButton::clicked, this, &ZoneListItemWidget::visibleZone);
    connect(form->pushButtonDelete, &QPushButton::clicked, this, &ZoneListItemWidget::deleteZone);
    connect(form->zoneName, &ZoneNameEdit::zoneNameEditingCanceled, this, &ZoneListItemWidget::cancelZoneNameEdit);
    // The row filters its own events as well, which gives the help text on mouse moves over it.
    // The destructor removes the filter only from the three children.
    for (QObject* watched : {static_cast<QObject*>(this), static_cast<QObject*>(form->zoneLabel),
                             static_cast<QObject*>(form->pushButtonVisible),
                             static_cast<QObject*>(form->pushButtonDelete)})
        watched->installEventFilter(this);
}

ZoneListItemWidget::~ZoneListItemWidget() {
    for (QObject* watched : {static_cast<QObject*>(form->zoneLabel), static_cast<QObject*>(form->pushButtonVisible),
                             static_cast<QObject*>(form->pushButtonDelete)})
        watched->removeEventFilter(this);
}

// The name goes into both the label and the edit field. The label then still holds the last
// confirmed name for a cancel or a delete.
void ZoneListItemWidget::setZone(const Zone& zone) {
    zoneId = zone.getId();
    top = zone.getTop();
    bottom = zone.getBottom();
    left = zone.getLeft();
    right = zone.getRight();
    const QString name = QString::fromStdString(zone.getName());
    form->zoneName->setText(name);
    form->zoneLabel->setText(name);
    form->zoneLabel->setZoneId(zoneId);
    form->pushButtonVisible->setChecked(zone.isVisible());
}

using ControllerEvents::clampToInt;

// Rounded as the zone itself is, so that the zone a deleted row brings back
// is the one the canvas showed: whole corners, the size kept on a move.
void ZoneListItemWidget::moveTo(double newLeft, double newTop) {
    // The size is taken before the corners move, so a move never changes it. For example, left 10
    // and right 110 moved to 40 give right 140.
    const double width = right - left;
    const double height = bottom - top;
    left = clampToInt(newLeft);
    top = clampToInt(newTop);
    right = left + width;
    bottom = top + height;
}

void ZoneListItemWidget::resizeTo(double width, double height) {
    // Left and top stay as they are; only the far corners move, each rounded as a whole sum.
    right = clampToInt(left + width);
    bottom = clampToInt(top + height);
}

void ZoneListItemWidget::startEditing() {
    form->zoneLabel->hide();
    form->zoneName->show();
    form->zoneName->setFocus();
}

// The edit field's text is not copied to the label here; the label changes only through setZone.
void ZoneListItemWidget::closeEditor() {
    form->zoneLabel->show();
    form->zoneName->hide();
}

void ZoneListItemWidget::cancelZoneNameEdit() {
    // Puts the last confirmed name back, so the next edit starts from it.
    form->zoneName->setText(form->zoneLabel->text());
    closeEditor();
}

void ZoneListItemWidget::setHighlighted(bool highlighted) {
    // The selector names the row object itself, so only the row's background changes and not its
    // children's.
    setStyleSheet(highlighted ? "QWidget#zoneItem{background: rgba(99, 184, 1, 255);}"
                              : "QWidget#zoneItem{background: transparent;}");
    form->zoneLabel->setStyleSheet(highlighted ? "color: rgba(255, 255, 255, 255);" : "color: rgb(170, 170, 170);");
}

void ZoneListItemWidget::deleteZone() {
    // The stored doubles are already whole values from clampToInt, so the casts keep the rectangle
    // the canvas showed. The arguments go top, left, bottom, right.
    Zone zone(form->zoneLabel->text().toLatin1().toStdString(), static_cast<int>(top), static_cast<int>(left),
              static_cast<int>(bottom), static_cast<int>(right), form->pushButtonVisible->isChecked());
    zone.setId(zoneId);
    postCommand(new DeleteItemCommand(std::vector<Zone>{zone}));
}

// Only posts the toggle; the button's state is refreshed by setZone when the list gets
// ZoneVisibilityChanged.
void ZoneListItemWidget::visibleZone() { EnginePost::post(new IdEvent(ToggleZoneVisibility, zoneId)); }

// A press on the name label is accepted by the label and posts SelectZone on release there, so one
// click posts once.
void ZoneListItemWidget::mousePressEvent(QMouseEvent*) { EnginePost::post(new IdEvent(SelectZone, zoneId)); }

void ZoneListItemWidget::paintEvent(QPaintEvent*) {
    // The style sheets paint the row's background.
    QStyleOption option;
    // A QWidget subclass draws no style-sheet background unless it paints PE_Widget itself, as
    // done here.
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

bool ZoneListItemWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::MouseMove) {
        HoverHelp::show(tr("Click to select/deselect zone."));
    } else if (HoverHelp::isLeave(event)) {
        HoverHelp::show(QString());
    } else if (HoverHelp::isEnter(event)) {
        if (watched == form->zoneLabel)
            HoverHelp::show(tr("Double click to edit zone name."));
        else if (watched == form->pushButtonVisible)
            HoverHelp::show(tr("Click to show/hide zone."));
        else if (watched == form->pushButtonDelete)
            HoverHelp::show(tr("Click to delete zone."));
        else
            HoverHelp::show(tr("Click to select/deselect zone."));
    }
    // The event is never consumed, so the buttons and the label still get it.
    return QWidget::eventFilter(watched, event);
}
