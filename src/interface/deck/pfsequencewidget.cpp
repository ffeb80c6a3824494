/*
 * One sequence cell: a push button that paints its sequence's thumbnail and a selection frame,
 * with a control-mapping overlay for its mapped inputs. Gestures become signals up to the grid
 * (select on press, deselect on focus loss, grab thumbnail) or mapping commands posted on the bus.
 * Drag and drop moves a sequence between cells; the clipboard copies, cuts and pastes a sequence
 * name; and delete clears the cell. Drag and clipboard data carry a property set only in this
 * file, so data from elsewhere is refused. Edit mode and mapping mode changes arrive in
 * receiveEvent.
 */
#include "deck/pfsequencewidget.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

#include "common/AddSequenceCellMappingCommand.h"
#include "common/CommandEvent.h"
#include "common/DeckCellControlMappingOverlay.h"
#include "common/DeleteSequenceCellMappingCommand.h"
#include "common/HoverHelp.h"
#include "common/IconCache.h"
#include "common/ModalDialogs.h"
#include "common/MoveSequenceCellMappingCommand.h"
#include "core/EventBus.h"
#include "core/Trace.h"
#include "deck/PFSequenceWidgetEventListener.h"
#include "deck/PFSequenceWidgetPopUpMenu.h"
#include "deck/PerformanceResources.h"
#include "deck/ThumbnailCache.h"
#include "model/DeckID.h"
#include "ui_pfsequencewidget.h"

namespace {

EventBus& bus() { return T_StaticSingleton<EventBus>::Instance(); }

// These are the limits used to check dropped bank and cell numbers, matching 16 banks of 36 cells.
const int kBanks = 16;
const int kCells = 36;
// The width in pixels of the selection frame.
const int kFramePen = 4;
const QColor kMarkColour(255, 153, 0, 255);
// Marks the drag and clipboard data this program made; foreign data lacks it.
const char* const kOwnDataProperty = "lumivaneDeckCell";

// The bytes of a name entry up to the first zero byte; false when too long.
bool nameOf(const QMimeData* data, std::string& name) {
    // For example, the bytes Intro\0junk give Intro; a name still longer than MaxNameBytes after
    // the cut is refused.
    QByteArray bytes = data->data(PFSequenceWidget::NameFormat);
    int end = bytes.indexOf('\0');
    if (end >= 0) bytes.truncate(end);
    if (bytes.size() > PFSequenceWidget::MaxNameBytes) return false;
    name = bytes.toStdString();
    return true;
}

// For example, 12 with highest 36 gives 12 and true. The texts 0, 37 or x give false, as does any
// text of more than eight bytes.
bool numberOf(const QMimeData* data, const char* format, int highest, int& number) {
    bool ok = false;
    QByteArray text = data->data(format);
    if (text.size() > 8) return false;
    number = text.toInt(&ok);
    return ok && number >= 1 && number <= highest;
}

// Null data, or data without the property, counts as foreign.
bool isOwnData(const QMimeData* data) { return data && data->property(kOwnDataProperty).toBool(); }

}  // namespace

PFSequenceWidget::PFSequenceWidget(QWidget* parent) : QPushButton(parent), ui(new Ui::pfSequence) {
    // Registers the performance pictures before setupUi and the pen icon need them.
    ensurePerformanceResources();
    ui->setupUi(this);
    // Every cell shows the same pen: read once, not once per cell.
    ui->editSequence->setIcon(cachedIcon(":/Icons/Icons/Performance/pen.png"));
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    // Presses on the edit button are not passed on to the cell.
    ui->editSequence->setAttribute(Qt::WA_NoMousePropagation);
    listener = std::make_shared<PFSequenceWidgetEventListener>(this);
    connect(ui->editSequence, &QPushButton::clicked, this, &PFSequenceWidget::editSequenceButtonClicked);
    // Both filters only watch for leave events, in order to clear the hover help.
    installEventFilter(this);
    ui->editSequence->installEventFilter(this);
    overlay = new DeckCellControlMappingOverlay(CMC_CELL, this);
    ui->editSequence->setStyleSheet("background-color: rgba(0,0,0,180)");
}

PFSequenceWidget::~PFSequenceWidget() {
    // The grid registered this listener with the bus, and it holds this cell's pointer, so it is
    // detached first.
    listener->detach();
    removeEventFilter(this);
    ui->editSequence->removeEventFilter(this);
}

QPushButton* PFSequenceWidget::getEditButton() const { return ui->editSequence; }

// The numbers are written as decimal text, which numberOf reads back. A QDrag given this data
// takes ownership of it.
QMimeData* PFSequenceWidget::makeDragData(const std::string& name, int cell, int bank) {
    auto* data = new QMimeData();
    data->setData(NameFormat, QByteArray::fromStdString(name));
    data->setData(CellFormat, QByteArray::number(cell));
    data->setData(BankFormat, QByteArray::number(bank));
    data->setProperty(kOwnDataProperty, true);
    return data;
}

void PFSequenceWidget::clearSequenceData() {
    sequenceName.clear();
    thumbnailPath.clear();
    update();
}

void PFSequenceWidget::setSelected(bool on) {
    // The cell repaints only on a change, but the overlay is told every time.
    if (on != selected) {
        selected = on;
        update();
    }
    overlay->setSelected(on);
}

void PFSequenceWidget::setKeyMapping(const MappingKey& key) { overlay->setKeyMapping(key); }
void PFSequenceWidget::clearKeyMapping() { overlay->clearKeyMapping(); }
void PFSequenceWidget::setMidiMapping(const MappingMidi& midi) { overlay->setMidiMapping(midi); }
void PFSequenceWidget::clearMidiMapping() { overlay->clearMidiMapping(); }
void PFSequenceWidget::setDmxMapping(const MappingDmx& dmx) { overlay->setDmxMapping(dmx); }
void PFSequenceWidget::clearDmxMapping() { overlay->clearDmxMapping(); }
void PFSequenceWidget::refreshMappingDisplay() { overlay->refreshLabels(); }

void PFSequenceWidget::setEditButtonHeight(int height) {
    ui->editSequence->setMinimumHeight(height);
    ui->editSequence->setMaximumHeight(height);
}

int PFSequenceWidget::getEditButtonWidth() const { return ui->editSequence->width(); }

void PFSequenceWidget::receiveEvent(std::shared_ptr<Event> event) {
    switch (event->getSignal()) {
    case SequenceCellEditingModeChanged:
        // Any non-zero value turns edit mode on: the edit button shows and dragging is allowed.
        if (auto mode = std::dynamic_pointer_cast<GenericEvent<int>>(event)) {
            editMode = mode->getData() != 0;
            ui->editSequence->setVisible(editMode);
        }
        break;
    case ControlMappingModeChanged:
        if (auto mode = std::dynamic_pointer_cast<GenericEvent<ControlMappingMode>>(event)) {
            // Kept here as well, because it decides whether a press opens the menu and whether
            // Delete clears the cell.
            controlMappingMode = mode->getData();
            overlay->setControlMappingMode(mode->getData());
        }
        break;
    default:
        break;
    }
}

void PFSequenceWidget::paintEvent(QPaintEvent*) {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    // An empty path, or a path whose picture is null, draws only the style background.
    if (!thumbnailPath.empty()) {
        quint64 serial = 0;
        const QImage& picture = ThumbnailCache::instance().picture(thumbnailPath, &serial);
        if (!picture.isNull()) {
            // The scaled pixmap is remade only when the cache serial changes or the cell is
            // resized. For example, a 120 x 90 cell reuses its pixmap across repaints until the
            // serial moves.
            if (serial != scaledSerial || scaledThumbnail.size() != size()) {
                // The thumbnail is stretched to fill the cell, ignoring its aspect ratio, with
                // fast scaling.
                scaledThumbnail = QPixmap::fromImage(picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
                scaledSerial = serial;
            }
            painter.drawPixmap(0, 0, scaledThumbnail);
        }
    }
    // The frame is drawn last, so it lies over the thumbnail.
    if (selected) paintSelectionFrame(painter);
}

void PFSequenceWidget::paintSelectionFrame(QPainter& painter) {
    painter.setPen(QPen(kMarkColour, kFramePen));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void PFSequenceWidget::hideEvent(QHideEvent* event) {
    // Only the shown bank keeps its scaled pictures.
    scaledThumbnail = QPixmap();
    // Serial 0 is never that of a loaded picture, so the next paint rescales.
    scaledSerial = 0;
    QPushButton::hideEvent(event);
}

void PFSequenceWidget::mousePressEvent(QMouseEvent* event) {
    // A marked cell is not triggered again.
    if (!selected) {
        // A press on an unmarked cell asks to select it and records the drag start point. On a
        // marked cell neither happens, and the base class does not see the press.
        emit cellSelected(cellNumber);
        dragStartPosition = event->position().toPoint();
        QPushButton::mousePressEvent(event);
    }
    // The overlay covers the edit button: its press arrives here.
    if (controlMappingMode == CONTROL_MAPPING_MODE_NONE && ui->editSequence->isVisible() &&
        ui->editSequence->geometry().contains(event->position().toPoint()))
        editSequenceButtonClicked();
}

void PFSequenceWidget::mouseMoveEvent(QMouseEvent* event) {
    // A drag starts only with the left button held, in edit mode, once the pointer has moved the
    // platform's drag distance from the press point.
    if ((event->buttons() & Qt::LeftButton) && editMode &&
        (event->position().toPoint() - dragStartPosition).manhattanLength() >= QApplication::startDragDistance())
        startDrag();
    QPushButton::mouseMoveEvent(event);
}

void PFSequenceWidget::startDrag() {
    // An empty cell has nothing to drag.
    if (sequenceName.empty()) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(makeDragData(sequenceName, cellNumber, bankNumber));
    // This call blocks until the drop ends; the move itself is done by the command the target
    // posts.
    drag->exec(Qt::MoveAction);
}

void PFSequenceWidget::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    std::string name;
    int cell = 0;
    int bank = 0;
    // Only a cell of this program may drop here, and only onto a free cell.
    if (isOwnData(data) && data->hasFormat(NameFormat) && sequenceName.empty() && nameOf(data, name) &&
        numberOf(data, CellFormat, kCells, cell) && numberOf(data, BankFormat, kBanks, bank))
        event->acceptProposedAction();
}

void PFSequenceWidget::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    std::string name;
    int cell = 0;
    int bank = 0;
    if (!isOwnData(data) || !nameOf(data, name) || !numberOf(data, CellFormat, kCells, cell) ||
        !numberOf(data, BankFormat, kBanks, bank)) {
        T_StaticSingleton<Trace>::Instance().UserLog("A drop that is not a deck cell's sequence was refused");
        event->ignore();
        return;
    }
    // For example, bank 2, cell 5 dropped on bank 3, cell 1 posts a move from 1, 4 to 2, 0 for
    // this deck.
    postCommand(new MoveSequenceCellMappingCommand(bank - 1, cell - 1, bankNumber - 1, cellNumber - 1, name,
                                            static_cast<DeckID>(deckId)));
    event->acceptProposedAction();
}

void PFSequenceWidget::focusOutEvent(QFocusEvent* event) {
    // Losing focus to any other widget sends a deselect up to the deck.
    emit cellDeselected(cellNumber);
    QPushButton::focusOutEvent(event);
}

void PFSequenceWidget::keyPressEvent(QKeyEvent* event) {
    // Control must be the only modifier, so Ctrl+Shift+C does nothing here. Backspace and Delete
    // clear the cell unless the mapping mode is keyboard.
    const bool controlOnly = event->modifiers() == Qt::ControlModifier;
    if (controlOnly && event->key() == Qt::Key_C)
        copySequence();
    else if (controlOnly && event->key() == Qt::Key_V)
        pasteSequence();
    else if (controlOnly && event->key() == Qt::Key_X)
        cutSequence();
    else if ((event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) &&
             controlMappingMode != CONTROL_MAPPING_MODE_KEYBOARD)
        clearSequence();
    // Every key goes on to the parents and finally the main window.
    QWidget::keyPressEvent(event);
}

bool PFSequenceWidget::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the cell or its edit button clears the hover help; the event is never consumed.
    if ((watched == this || watched == ui->editSequence) && HoverHelp::isLeave(event)) HoverHelp::show(QString());
    return false;
}

bool PFSequenceWidget::clipboardName(std::string& name) {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Only the name is checked, since copySequence puts no cell or bank entries on the clipboard.
    return isOwnData(data) && data->hasFormat(NameFormat) && nameOf(data, name);
}

void PFSequenceWidget::copySequence() {
    auto* data = new QMimeData();
    // An empty cell copies an empty name, which still counts as this program's data.
    data->setData(NameFormat, QByteArray::fromStdString(sequenceName));
    data->setProperty(kOwnDataProperty, true);
    QApplication::clipboard()->setMimeData(data);
}

void PFSequenceWidget::postDelete() {
    // Engine numbers are 0-based, so bank 1, cell 1 is posted as 0, 0.
    postCommand(new DeleteSequenceCellMappingCommand(bankNumber - 1, cellNumber - 1, sequenceName,
                                              static_cast<DeckID>(deckId)));
}

void PFSequenceWidget::cutSequence() {
    copySequence();
    postDelete();
    // Afterward the cell is selected, as if it had been pressed.
    emit cellSelected(cellNumber);
}

void PFSequenceWidget::pasteSequence() {
    std::string name;
    // An empty clipboard, or what another program put there, changes nothing.
    if (!clipboardName(name)) return;
    // The command carries both the current name and the new one.
    postCommand(new AddSequenceCellMappingCommand(bankNumber - 1, cellNumber - 1, sequenceName, name,
                                           static_cast<DeckID>(deckId)));
    emit cellSelected(cellNumber);
}

void PFSequenceWidget::clearSequence() {
    postDelete();
    emit cellSelected(cellNumber);
}

void PFSequenceWidget::editSequence() {
    // Posted in this order: the sequence is selected before application mode 1 is requested.
    bus().postEvent(new GenericEvent<std::string>(SelectSequence, sequenceName));
    bus().postEvent(new GenericEvent<int>(SwitchApplicationMode, 1));
}

void PFSequenceWidget::setSequence(const std::string& name) {
    postCommand(new AddSequenceCellMappingCommand(bankNumber - 1, cellNumber - 1, sequenceName, name,
                                           static_cast<DeckID>(deckId)));
}

void PFSequenceWidget::editSequenceButtonClicked() {
    // Without a built menu, the button does nothing.
    if (!popUpMenu || !popUpMenu->getMenu()) return;
    // The menu opens just below the edit button's bottom-left corner.
    QPoint position = ui->editSequence->mapToGlobal(QPoint(0, ui->editSequence->height()));
    popUpMenu->checkSequence(sequenceName);
    // Grabbing a thumbnail is offered only on the marked cell.
    popUpMenu->getGrabThumbnailAction()->setVisible(selected);
    const bool mapped = !sequenceName.empty();
    for (QAction* action : {popUpMenu->getCutAction(), popUpMenu->getCopyAction(), popUpMenu->getClearAction(),
                            popUpMenu->getEditAction()})
        action->setEnabled(mapped);
    std::string pasted;
    // Paste is enabled only when the clipboard holds name data from this program.
    popUpMenu->getPasteAction()->setEnabled(clipboardName(pasted));

    // Null when the menu is dismissed.
    QAction* chosen = ModalDialogs::execMenu(popUpMenu->getMenu(), position);
    if (!chosen) return;
    // Any other action is a sequence entry, and its text becomes the name set into this cell.
    if (chosen == popUpMenu->getCutAction())
        cutSequence();
    else if (chosen == popUpMenu->getCopyAction())
        copySequence();
    else if (chosen == popUpMenu->getPasteAction())
        pasteSequence();
    else if (chosen == popUpMenu->getClearAction())
        clearSequence();
    else if (chosen == popUpMenu->getEditAction())
        editSequence();
    else if (chosen == popUpMenu->getGrabThumbnailAction())
        emit grabThumbnail(cellNumber);
    else
        setSequence(chosen->text().toStdString());
}
