/*
 * Ties one deck's sixteen bank grids to the event bus. Cell and tab gestures from the grids are
 * posted as engine events, with bank and cell turned from 1-based to 0-based. Engine events arrive
 * in receiveEvent and are either applied there or re-emitted as call... signals. Those signals are
 * connected to slots on this same widget, which mark cells, refresh thumbnails or show key
 * mappings. The deck number set by setDeckID filters the events meant for one deck, and the shared
 * pop-up menu is rebuilt whenever cell contents or thumbnails change.
 */
#include "deck/deckwidget.h"

#include <QPushButton>

#include "common/QTabWidgetWithBar.h"
#include "controllers/ControllerEvents.h"
#include "controllers/DeckPlaybackController.h"
#include "controllers/PlayStates.h"
#include "core/EventBus.h"
#include "deck/DeckWidgetEventListener.h"
#include "deck/PFSequenceWidgetPopUpMenu.h"
#include "common/DeckCellControlMappingOverlay.h"
#include "deck/ThumbnailCache.h"
#include "deck/pfsequencegridwidget.h"
#include "deck/pfsequencewidget.h"
#include "model/DeckCellEvent.h"
#include "model/DeckCellSequenceMappingEvent.h"
#include "preview/VideoControls.h"
#include "ui_deckwidget.h"

namespace {

// The application-wide bus through which every event of this file is posted.
EventBus& bus() { return T_StaticSingleton<EventBus>::Instance(); }

// Only the first value, the play state, is read here.
typedef GenericPairEvent<PlayStates, short> PlayStateEvent;

// The engine counts from 0; a -1 becomes 0, which names no cell.
unsigned short widgetNumber(int engineNumber) { return static_cast<unsigned short>(engineNumber + 1); }

}  // namespace

// The form must hold all sixteen grids under the names sequenceGridBank1 to sequenceGridBank16,
// because each grid found is used at once.
DeckWidget::DeckWidget(QWidget* parent) : QWidget(parent), ui(new Ui::deckBanks) {
    ui->setupUi(this);
    listener = std::make_shared<DeckWidgetEventListener>(this);
    registerControlMappingMetaTypes();
    connect(ui->pfDeckTabWidget, &QTabWidget::currentChanged, this, &DeckWidget::bankChanged);
    // These are self-connections: receiveEvent emits the signals, and the matching slots do the
    // widget work. Under Qt's automatic connection, an emit from another thread is queued to this
    // widget's thread.
    connect(this, &DeckWidget::callMapKeyboardToDeckCells, this, &DeckWidget::mapKeyboardToDeckCells);
    connect(this, &DeckWidget::callBankCellSelected, this, &DeckWidget::bankCellSelected);
    connect(this, &DeckWidget::callBankCellDeselected, this, &DeckWidget::bankCellDeselected);
    // One menu serves all 576 cells of the deck. Each grid passes the pointer on to its cells,
    // while the deck keeps ownership.
    popUpMenu = std::make_unique<PFSequenceWidgetPopUpMenu>();
    for (int bank = 1; bank <= BankCount; ++bank) {
        PFSequenceGridWidget* grid = findChild<PFSequenceGridWidget*>(QString("sequenceGridBank%1").arg(bank));
        grids[bank - 1] = grid;
        // Banks are numbered from 1 on the grid and its cells; postCell subtracts 1 for the
        // engine.
        grid->setBankNumber(bank);
        grid->setPopUpMenu(popUpMenu.get());
        connect(grid, &PFSequenceGridWidget::bankCellSelected, this, &DeckWidget::selectBankCell);
        connect(grid, &PFSequenceGridWidget::bankCellDeselected, this, &DeckWidget::deselectBankCell);
        connect(grid, qOverload<unsigned short, unsigned short>(&PFSequenceGridWidget::grabThumbnail), this,
                &DeckWidget::grabThumbnail);
    }
    connect(this, &DeckWidget::callRefreshThumbnails, this, &DeckWidget::refreshThumbnails);
    connect(this, &DeckWidget::callRefreshThumbnail, this, &DeckWidget::refreshThumbnail);
}

// The listener was built with this widget's pointer, so it is detached before the widget goes
// away.
DeckWidget::~DeckWidget() { listener->detach(); }

void DeckWidget::setDeckID(int value) {
    deck = value;
    // Every cell of every bank gets the deck as well, since its drops, pastes and clears post
    // commands for that deck.
    for (PFSequenceGridWidget* grid : grids) grid->setDeckID(value);
}

void DeckWidget::setDeckPlaybackController(std::shared_ptr<DeckPlaybackController> controller) {
    deckPlaybackController = std::move(controller);
}

void DeckWidget::setVideoControls(VideoControls* controls) { videoControls = controls; }

QTabWidgetWithBar* DeckWidget::getTabWidget() const { return ui->pfDeckTabWidget; }

void DeckWidget::setBanksStyleSheet(const QString& sheet) { ui->pfDeckTabWidget->setStyleSheet(sheet); }

void DeckWidget::setCurrentBank(int index) { ui->pfDeckTabWidget->setCurrentIndex(index); }

// For example, bank 3 is grids[2], while 0 or 17 give null.
PFSequenceGridWidget* DeckWidget::getGrid(int bank) const {
    return bank >= 1 && bank <= BankCount ? grids[bank - 1] : nullptr;
}

PFSequenceWidget* DeckWidget::getCell(int bank, int cell) const {
    PFSequenceGridWidget* grid = getGrid(bank);
    return grid ? grid->getCell(static_cast<unsigned short>(cell)) : nullptr;
}

// For example, bank 2, cell 5 on screen is posted as bank 1, cell 4 for this deck.
void DeckWidget::postCell(Signal signal, unsigned short bank, unsigned short cell) {
    bus().postEvent(new DeckCellEvent(signal, static_cast<DeckID>(deck), bank - 1, cell - 1));
}

void DeckWidget::selectBankCell(unsigned short bank, unsigned short cell) { postCell(SelectDeckCell, bank, cell); }

void DeckWidget::deselectBankCell(unsigned short bank, unsigned short cell) { postCell(DeselectDeckCell, bank, cell); }

void DeckWidget::grabThumbnail(unsigned short bank, unsigned short cell) {
    postCell(GrabDeckCellThumbnail, bank, cell);
}

void DeckWidget::bankChanged(int index) {
    // The tab index is already 0-based, so it goes out unchanged, tagged with this deck as its
    // component.
    bus().postEvent(ControllerEvents::forComponent(std::make_shared<GenericEvent<int>>(DeckBankChanged, index), deck));
}

void DeckWidget::receiveEvent(std::shared_ptr<Event> event) {
    const Signal signal = event->getSignal();
    // This is null for events that are not cell events; the cell cases check it before use.
    auto cellEvent = std::dynamic_pointer_cast<DeckCellEvent>(event);
    // Events for the other deck arrive here too. Only the cell grid mapping, the thumbnails and
    // the highlight are applied without this check.
    const bool ownDeck = event->getComponentId() == deck;
    switch (signal) {
    case DeckCellSequenceMapping:
        if (auto grid = std::dynamic_pointer_cast<DeckCellSequenceMappingEvent>(event)) {
            // The same grid content lands on both decks, and the menu is rebuilt after the cells
            // are filled.
            showSequenceMappings(*grid);
            popUpMenu->buildMenu();
        }
        break;
    case DeckThumbnailsReady:
        emit callRefreshThumbnails();
        break;
    case DeckCellThumbnailReady:
        if (cellEvent)
            emit callRefreshThumbnail(widgetNumber(cellEvent->getBankNumber()), widgetNumber(cellEvent->getCellNumber()));
        break;
    case DeckMappingHighlight:
        for (PFSequenceGridWidget* grid : grids)
            for (int cell = 1; cell <= CellCount; ++cell) {
                PFSequenceWidget* widget = grid->getCell(static_cast<unsigned short>(cell));
                widget->update();
                widget->refreshMappingDisplay();
            }
        break;
    case DeckCellTriggered:
    case DeckCellMappingSelected:
        if (ownDeck && cellEvent)
            emit callBankCellSelected(widgetNumber(cellEvent->getBankNumber()), widgetNumber(cellEvent->getCellNumber()));
        break;
    case DeckCellReleased:
    case DeckCellMappingDeselected:
        if (ownDeck && cellEvent)
            emit callBankCellDeselected(widgetNumber(cellEvent->getBankNumber()),
                                        widgetNumber(cellEvent->getCellNumber()));
        break;
    case CellControlMappings:
        if (ownDeck)
            if (auto mappings = std::dynamic_pointer_cast<DeckCellControlMappingEvent>(event))
                emit callMapKeyboardToDeckCells(mappings);
        break;
    case DeckPreviewPlayState:
        // Both the playback controller and the video controls must be set; before that, the state
        // is dropped.
        if (ownDeck && deckPlaybackController && videoControls)
            if (auto state = std::dynamic_pointer_cast<PlayStateEvent>(event)) showPlayState(state->getFirst());
        break;
    default:
        break;
    }
}

void DeckWidget::bankCellSelected(unsigned short bank, unsigned short cell) {
    // One marked cell across all banks of the deck.
    for (int b = 1; b <= BankCount; ++b)
        for (int c = 1; c <= CellCount; ++c) {
            PFSequenceWidget* widget = grids[b - 1]->getCell(static_cast<unsigned short>(c));
            const bool marked = b == bank && c == cell;
            widget->setSelected(marked);
            // Focus lets the marked cell receive the copy, cut, paste and delete keys.
            if (marked) widget->setFocus(Qt::OtherFocusReason);
        }
}

void DeckWidget::bankCellDeselected(unsigned short bank, unsigned short cell) {
    // getCell gives null for out-of-range numbers, such as 0 from an engine -1.
    if (PFSequenceWidget* widget = getCell(bank, cell)) widget->setSelected(false);
}

void DeckWidget::refreshThumbnails() {
    // All entries go stale but are decoded again only if their file changed. The update repaints
    // the cells, which then ask the cache again.
    ThumbnailCache::instance().invalidateAll();
    for (PFSequenceGridWidget* grid : grids) grid->update();
    popUpMenu->buildMenu();
}

void DeckWidget::refreshThumbnail(unsigned short bank, unsigned short cell) {
    PFSequenceWidget* widget = getCell(bank, cell);
    if (!widget) return;
    // Only this cell's path is marked stale. Any other cell showing the same path also gets the
    // new picture at its next paint, through the changed serial.
    ThumbnailCache::instance().invalidate(widget->getSequenceThumbnail());
    widget->update();
    popUpMenu->buildMenu();
}

void DeckWidget::mapKeyboardToDeckCells(std::shared_ptr<DeckCellControlMappingEvent> event) {
    if (!event) return;
    const auto& mappings = event->getDeckCellControlMappings();
    // A cell's controls belong to its position: every bank shows the same ones.
    for (PFSequenceGridWidget* grid : grids)
        for (int cell = 1; cell <= CellCount; ++cell) {
            // The engine keys mappings by 0-based cell; a cell without one is shown a default
            // ControlMapping.
            auto found = mappings.find(static_cast<unsigned int>(cell - 1));
            grid->getCell(static_cast<unsigned short>(cell))->getOverlay()->showMapping(
                found == mappings.end() ? ControlMapping() : found->second);
        }
}

void DeckWidget::showSequenceMappings(const DeckCellSequenceMappingEvent& event) {
    const auto& banks = event.getDeckCellSequenceMappings();
    for (int bank = 1; bank <= BankCount; ++bank) {
        // Banks and cells that the event leaves out are cleared, so each event states the whole
        // deck.
        auto cells = banks.find(static_cast<unsigned short>(bank - 1));
        for (int cell = 1; cell <= CellCount; ++cell) {
            PFSequenceWidget* widget = grids[bank - 1]->getCell(static_cast<unsigned short>(cell));
            const SequenceCellMappingData* data = nullptr;
            if (cells != banks.end()) {
                auto found = cells->second.find(static_cast<unsigned short>(cell - 1));
                if (found != cells->second.end()) data = &found->second;
            }
            if (!data) {
                widget->clearSequenceData();
                continue;
            }
            widget->setSequenceName(data->getSequenceName());
            // Only the path is stored here; the cache decodes the file at paint time.
            widget->setSequenceThumbnail(data->getSequenceThumbnail());
            widget->update();
        }
    }
}

void DeckWidget::uncheckPlayStateButtons() {
    if (!videoControls) return;
    // The four play-state buttons are kept to one checked button by hand.
    for (QPushButton* button : {videoControls->getLoopButton(), videoControls->getPlayButton(),
                                videoControls->getPlayUntillLastFrameButton(), videoControls->getPauseButton()})
        button->setChecked(false);
}

void DeckWidget::showPlayState(int state) {
    QPushButton* button = nullptr;
    switch (state) {
    case PLAY_STATE_LOOP:
        button = videoControls->getLoopButton();
        break;
    case PLAY_STATE_PLAY:
        button = videoControls->getPlayButton();
        break;
    case PLAY_STATE_PLAY_TO_LAST_FRAME:
        button = videoControls->getPlayUntillLastFrameButton();
        break;
    case PLAY_STATE_PAUSE:
        button = videoControls->getPauseButton();
        break;
    // An unknown state leaves the buttons as they are.
    default:
        return;
    }
    uncheckPlayStateButtons();
    button->setChecked(true);
}
