/*
 * Builds one bank of 36 cells from the form, finding each among its direct children by the object
 * names storedSequence_1 to storedSequence_36. Each cell's select, deselect and thumbnail gestures
 * are relayed as the grid's own signals, with the bank number added. The setters fan the bank,
 * deck and menu out to all cells, and the deck widget calls them after construction.
 */
#include "deck/pfsequencegridwidget.h"

#include <QPainter>
#include <QStyleOption>

#include "core/EventBus.h"
#include "deck/PFSequenceWidgetEventListener.h"
#include "deck/pfsequencewidget.h"
#include "ui_pfsequencegridwidget.h"

PFSequenceGridWidget::PFSequenceGridWidget(QWidget* parent) : QWidget(parent), ui(new Ui::pfSequenceGrid) {
    ui->setupUi(this);
    // Each cell's listener is added to the bus here, so each cell hears engine events directly.
    EventBus& bus = T_StaticSingleton<EventBus>::Instance();
    for (int number = 1; number <= CellCount; ++number) {
        PFSequenceWidget* cell = findChild<PFSequenceWidget*>(QString("storedSequence_%1").arg(number),
                                                              Qt::FindDirectChildrenOnly);
        cells[number - 1] = cell;
        // Cells are numbered from 1; the index in cells is one less.
        cell->setCellNumber(number);
        connect(cell, &PFSequenceWidget::cellSelected, this,
                qOverload<unsigned short>(&PFSequenceGridWidget::cellSelected));
        connect(cell, &PFSequenceWidget::cellDeselected, this,
                qOverload<unsigned short>(&PFSequenceGridWidget::cellDeselected));
        connect(cell, &PFSequenceWidget::grabThumbnail, this,
                qOverload<unsigned short>(&PFSequenceGridWidget::grabThumbnail));
        bus.addListener(cell->getEventListener());
    }
}

PFSequenceGridWidget::~PFSequenceGridWidget() = default;

PFSequenceWidget* PFSequenceGridWidget::getCell(unsigned short number) const {
    return number >= 1 && number <= CellCount ? cells[number - 1] : nullptr;
}

void PFSequenceGridWidget::setBankNumber(int number) {
    // Kept for relaying gestures. It is 0 until set, so a gesture made earlier carries bank 0.
    bankNumber = static_cast<unsigned short>(number);
    for (PFSequenceWidget* cell : cells) cell->setBankNumber(number);
}

void PFSequenceGridWidget::setPopUpMenu(PFSequenceWidgetPopUpMenu* menu) {
    for (PFSequenceWidget* cell : cells) cell->setPopUpMenu(menu);
}

void PFSequenceGridWidget::setDeckID(int deck) {
    for (PFSequenceWidget* cell : cells) cell->setDeckID(deck);
}

void PFSequenceGridWidget::cellSelected(unsigned short cell) { emit bankCellSelected(bankNumber, cell); }

void PFSequenceGridWidget::cellDeselected(unsigned short cell) { emit bankCellDeselected(bankNumber, cell); }

void PFSequenceGridWidget::grabThumbnail(unsigned short cell) { emit grabThumbnail(bankNumber, cell); }

// A plain QWidget subclass draws no style-sheet background unless it draws PE_Widget itself.
void PFSequenceGridWidget::paintEvent(QPaintEvent*) {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
