/*
 * Overlay for a deck cell. Its mapping id comes from the cell's position and deck, and each resize
 * lays out the key label at the bottom-left and the DMX label at the top-right. The resize first
 * sets the cell's edit-button height from the key label, then reads the button's width back to
 * size the DMX label.
 */
#include "common/DeckCellControlMappingOverlay.h"

#include <algorithm>
#include <cmath>

#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>

#include "deck/pfsequencewidget.h"

namespace {
// The key label covers about a 2.7th of the cell each way, but never less than
// 30 pixels before it is halved.
const double kLabelShare = 2.7;
const int kSmallestSide = 30;
const int kSmallSide = 27;

// Raises a side whose remainder modulo 4 is 0 or 1 to the next value with remainder 2, and leaves
// remainders 2 and 3 alone: 40 and 41 become 42, while 43 stays 43.
int grownToStep(int side) { return side + std::max(0, 2 - side % 4); }
}  // namespace

DeckCellControlMappingOverlay::DeckCellControlMappingOverlay(ControlMappableComponent component,
                                                             PFSequenceWidget* cell)
    : ControlMappingOverlay(component, cell), cell(cell) {
    keyLabel()->setStyleSheet("background-color: rgba(0,0,0,180)");
    midiLabel()->setStyleSheet("background-color: rgba(0,0,0,180)");
    dmxLabel()->setStyleSheet("background-color: rgba(0,0,0,180);qproperty-alignment: AlignCenter");
}

ControlMappingIdGroup DeckCellControlMappingOverlay::getControlMappingIdGroup() const {
    // The cell's number less one, so cell 1 gives index 0.
    return ControlMappingIdGroup(cell->getCellNumber() - 1, static_cast<DeckID>(cell->getDeckID()), CMC_CELL);
}

void DeckCellControlMappingOverlay::mousePressEvent(QMouseEvent* event) {
    ControlMappingOverlay::mousePressEvent(event);
    // The cell handles every press itself, also while learning.
    if (getControlMappingMode() != CONTROL_MAPPING_MODE_NONE) QWidget::mousePressEvent(event);
}

void DeckCellControlMappingOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = event->size().width();
    const int h = event->size().height();
    // For a 120 x 80 cell: 120 / 2.7 rounds to 44, which grows to 46; 80 / 2.7 rounds to 30, which
    // stays 30. The font becomes 30 / 4 = 7 points, the key label 46 x 15 at (0, 65), and the edit
    // button 15 high.
    int labelWidth = grownToStep(static_cast<int>(std::lround(w / kLabelShare)));
    int labelHeight = grownToStep(static_cast<int>(std::lround(h / kLabelShare)));
    // Sides above 27 are at least 30 after growing, so the halved height is never below 15.
    if (labelHeight <= kSmallSide) labelHeight = kSmallestSide;
    if (labelWidth <= kSmallSide) labelWidth = kSmallestSide;
    QLabel* key = keyLabel();
    QFont font = key->font();
    font.setPointSize(std::max(1, std::min(labelWidth, labelHeight) / 4));
    key->setFont(font);
    key->setMinimumSize(labelWidth, labelHeight / 2);
    key->setMaximumSize(labelWidth, labelHeight / 2);
    key->move(0, h - labelHeight / 2);
    cell->setEditButtonHeight(labelHeight / 2);

    const int buttonWidth = cell->getEditButtonWidth();
    QLabel* dmx = dmxLabel();
    dmx->setMinimumWidth(buttonWidth);
    dmx->setMaximumWidth(buttonWidth);
    dmx->move(w - buttonWidth, 0);
}
