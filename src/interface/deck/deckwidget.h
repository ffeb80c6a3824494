#pragma once

#include <array>
#include <memory>

#include <QString>
#include <QWidget>

#include "common/ControlMappingMetaTypes.h"
#include "core/EventListener.h"

namespace Ui {
class deckBanks;
}

class DeckCellSequenceMappingEvent;
class DeckPlaybackController;
class DeckWidgetEventListener;
class PFSequenceGridWidget;
class PFSequenceWidget;
class PFSequenceWidgetPopUpMenu;
class QTabWidgetWithBar;
class VideoControls;

// One performance deck: sixteen banks as tabs, each a 6 x 6 grid of sequence
// cells. It turns clicks on cells and tabs into the deck's engine events and
// shows the engine's answers: the triggered cell, the application-wide cell
// grid with its thumbnails, the deck's cell control mappings, the mapping
// highlight and the deck preview's play state. Banks and cells are numbered
// from 1 here and from 0 in the engine's events.
class DeckWidget : public QWidget, public EventListener {
    Q_OBJECT
public:
    static constexpr int BankCount = 16;
    static constexpr int CellCount = 36;

    explicit DeckWidget(QWidget* parent = nullptr);
    ~DeckWidget() override;

    void setDeckID(int deck);
    int getDeckID() const { return deck; }
    std::shared_ptr<DeckWidgetEventListener> getEventListener() const { return listener; }
    void setDeckPlaybackController(std::shared_ptr<DeckPlaybackController> controller);
    void setVideoControls(VideoControls* controls);
    QTabWidgetWithBar* getTabWidget() const;
    // Styles the tabs, the grids and the cells (not the deck widget itself).
    // Invokable: the main window's style-sheet loader finds it by name.
    Q_INVOKABLE void setBanksStyleSheet(const QString& sheet);
    // Tab index from 0.
    void setCurrentBank(int index);

    // Bank 1 to 16 and cell 1 to 36; null otherwise.
    PFSequenceGridWidget* getGrid(int bank) const;
    PFSequenceWidget* getCell(int bank, int cell) const;
    PFSequenceWidgetPopUpMenu* getPopUpMenu() const { return popUpMenu.get(); }

    // GUI thread: the listener hands events over.
    void receiveEvent(std::shared_ptr<Event> event) override;

signals:
    void callBankCellSelected(unsigned short bank, unsigned short cell);
    void callBankCellDeselected(unsigned short bank, unsigned short cell);
    void callRefreshThumbnails();
    void callRefreshThumbnail(unsigned short bank, unsigned short cell);
    void callMapKeyboardToDeckCells(std::shared_ptr<DeckCellControlMappingEvent> event);

public slots:
    void selectBankCell(unsigned short bank, unsigned short cell);
    void deselectBankCell(unsigned short bank, unsigned short cell);
    void grabThumbnail(unsigned short bank, unsigned short cell);
    void bankChanged(int index);
    void bankCellSelected(unsigned short bank, unsigned short cell);
    void bankCellDeselected(unsigned short bank, unsigned short cell);
    void refreshThumbnails();
    void refreshThumbnail(unsigned short bank, unsigned short cell);
    void mapKeyboardToDeckCells(std::shared_ptr<DeckCellControlMappingEvent> event);

private:
    void showSequenceMappings(const DeckCellSequenceMappingEvent& event);
    void showPlayState(int state);
    void uncheckPlayStateButtons();
    void postCell(Signal signal, unsigned short bank, unsigned short cell);

    std::unique_ptr<Ui::deckBanks> ui;
    int deck = 0;
    std::shared_ptr<DeckWidgetEventListener> listener;
    std::shared_ptr<DeckPlaybackController> deckPlaybackController;
    VideoControls* videoControls = nullptr;
    std::unique_ptr<PFSequenceWidgetPopUpMenu> popUpMenu;
    std::array<PFSequenceGridWidget*, BankCount> grids{};
};
