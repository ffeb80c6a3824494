/*
 * Tests the deck widgets of both decks through the DeckWorld fixture's deckA and deckB and its
 * post and settle helpers. It covers the 16 banks of 36 cells with their names and layout, the
 * events a click or a tab change posts, the orange mark that follows triggered and released cells,
 * control mappings on each cell's overlay, the readability of bank tab numbers, and the preview
 * play buttons. Events addressed to one deck are checked to leave the other alone. Events name
 * banks and cells from zero, while getCell counts from one. The thumbnail tests map two sequences
 * of known colours over bank 1, then check the painted colours, how often ThumbnailCache decodes,
 * and which picture files are refused.
 */
#include <gtest/gtest.h>

#include <thread>

#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "DeckWorld.h"
#include "common/DeckCellControlMappingOverlay.h"
#include "common/QTabWidgetWithBar.h"
#include "common/StyleSheetFile.h"
#include "controllers/ControllerEvents.h"
#include "controllers/DeckPlaybackController.h"
#include "controllers/PlayStates.h"
#include "deck/ThumbnailCache.h"
#include "deck/pfsequencegridwidget.h"
#include "deck/pfsequencewidget.h"
#include "model/DeckCellControlMappingEvent.h"
#include "model/DeckCellEvent.h"
#include "model/DeckCellSequenceMappingEvent.h"
#include "preview/VideoControls.h"

namespace {

// Colours far enough apart in every channel for near() to tell them apart.
const QColor kRed(220, 20, 20);
const QColor kBlue(20, 20, 220);
const QColor kGreen(20, 200, 20);
const QColor kYellow(230, 220, 20);

// Counts selected cells over all 16 banks of 36 on one deck, 576 cells, numbered from 1.
int markedCells(DeckWidget* deck) {
    int marked = 0;
    for (int bank = 1; bank <= 16; ++bank)
        for (int cell = 1; cell <= 36; ++cell) marked += deck->getCell(bank, cell)->isSelected() ? 1 : 0;
    return marked;
}

// Each channel within 11 either way; alpha is not compared.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 && std::abs(a.blue() - b.blue()) < 12;
}

class DeckWidgetTest : public DeckWorld {};

TEST_F(DeckWidgetTest, SixteenBanksOfThirtySixCellsRowByRow) {
    QTabWidget* tabs = deckA->getTabWidget();
    ASSERT_EQ(tabs->count(), 16);
    // Labels are two characters wide, so bank 1 reads " 1" with a leading space.
    EXPECT_EQ(tabs->tabText(0).toStdString(), " 1");
    EXPECT_EQ(tabs->tabText(15).toStdString(), "16");
    EXPECT_EQ(tabs->objectName().toStdString(), "pfDeckTabWidget");
    for (int bank = 1; bank <= 16; ++bank) {
        PFSequenceGridWidget* grid = deckA->getGrid(bank);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->objectName().toStdString(), "sequenceGridBank" + std::to_string(bank));
        // Numbers outside 1 to 36 give no cell.
        EXPECT_FALSE(grid->getCell(0));
        EXPECT_FALSE(grid->getCell(37));
    }
    PFSequenceGridWidget* grid = deckA->getGrid(1);
    for (int n = 1; n <= 36; ++n) {
        PFSequenceWidget* widget = grid->getCell(static_cast<unsigned short>(n));
        EXPECT_EQ(widget->objectName().toStdString(), "storedSequence_" + std::to_string(n));
        EXPECT_EQ(widget->getCellNumber(), n);
        EXPECT_EQ(widget->getBankNumber(), 1);
        // Row (n - 1) / 6 from the top, column (n - 1) % 6 from the left.
        PFSequenceWidget* first = grid->getCell(1);
        // For example, cell 8: (8 - 1) / 6 = 1 puts it in the second row, below cell 1, and (8 -
        // 1) % 6 = 1 puts it in the second column, right of cell 1.
        EXPECT_EQ(widget->y() > first->y(), (n - 1) / 6 > 0) << "cell " << n;
        EXPECT_EQ(widget->x() > first->x(), (n - 1) % 6 > 0) << "cell " << n;
    }
    // Deck B's cells carry their own deck's id.
    EXPECT_EQ(deckB->getCell(16, 36)->getDeckID(), DECK_B);
    // Every cell of both decks listens for the editing and learning modes.
    EXPECT_EQ(T_StaticSingleton<EventBus>::Instance().entryCount(SequenceCellEditingModeChanged), 1152u + 1u);
}

TEST_F(DeckWidgetTest, AClickOnACellSelectsItWithItsBankNumber) {
    // setCurrentBank takes the zero-based tab index, so bank 4 is shown. The event names the
    // clicked cell from zero: bank 4, cell 14 come out as 3 and 13.
    deckA->setCurrentBank(3);
    settle();
    recorder->clear();
    QTest::mouseClick(deckA->getCell(4, 14), Qt::LeftButton);
    auto selected = recorder->last<DeckCellEvent>(SelectDeckCell);
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->getComponentId(), DECK_A);
    EXPECT_EQ(selected->getBankNumber(), 3);
    EXPECT_EQ(selected->getCellNumber(), 13);
}

TEST_F(DeckWidgetTest, TheTriggeredMarkFollowsTheEngine) {
    startEngine();
    QTest::mouseClick(deckA->getCell(1, 7), Qt::LeftButton);
    EXPECT_TRUE(deckA->getCell(1, 7)->isSelected());
    EXPECT_EQ(markedCells(deckA), 1);
    EXPECT_EQ(markedCells(deckB), 0);
    EXPECT_TRUE(deckA->getCell(1, 7)->hasFocus());
    // Pixel (1, 1) lies on the cell's frame.
    QColor frame = deckA->getCell(1, 7)->grab().toImage().pixelColor(1, 1);
    EXPECT_EQ(frame, QColor(255, 153, 0)) << "the marked cell has an orange frame";

    // The engine triggers another cell from the hardware thread: marked on the GUI thread.
    std::thread hardware([this] { post(new DeckCellEvent(DeckCellTriggered, DECK_A, 2, 4)); });
    hardware.join();
    EXPECT_TRUE(deckA->getCell(1, 7)->isSelected()) << "nothing changes until the GUI thread gets to it";
    settle();
    EXPECT_TRUE(deckA->getCell(3, 5)->isSelected());
    EXPECT_EQ(markedCells(deckA), 1);

    // A press on the marked cell does not trigger it again.
    deckA->setCurrentBank(2);
    settle();
    recorder->clear();
    QTest::mouseClick(deckA->getCell(3, 5), Qt::LeftButton);
    // Clicking the cell that is already marked posts no SelectDeckCell.
    EXPECT_EQ(recorder->count(SelectDeckCell), 0);

    post(new DeckCellEvent(DeckCellMappingSelected, DECK_A, -1, -1));
    settle();
    EXPECT_EQ(markedCells(deckA), 0) << "no cell unmarks every cell";
}

TEST_F(DeckWidgetTest, DeckEventsOfTheOtherDeckChangeNothing) {
    // Zero-based (0, 0) marks bank 1, cell 1 of deck A.
    post(new DeckCellEvent(DeckCellTriggered, DECK_A, 0, 0));
    settle();
    ASSERT_TRUE(deckA->getCell(1, 1)->isSelected());
    // Everything up to the next settle is addressed to deck B: a mapping, a trigger, a release and
    // a deselect. Deck A's mark and overlay must stay as they were.
    auto mappings = std::make_shared<DeckCellControlMappingEvent>(CellControlMappings, DECK_B);
    mappings->addDeckCellControlMapping(0, ControlMapping(MappingKey(Qt::Key_K, 0)));
    post(mappings);
    // (0, 5) marks deck B's bank 1, cell 6.
    post(new DeckCellEvent(DeckCellTriggered, DECK_B, 0, 5));
    post(new DeckCellEvent(DeckCellReleased, DECK_B, 0, 0));
    post(new DeckCellEvent(DeckCellMappingDeselected, DECK_B, 0, 0));
    settle();
    EXPECT_TRUE(deckA->getCell(1, 1)->isSelected());
    EXPECT_EQ(markedCells(deckA), 1);
    EXPECT_TRUE(deckB->getCell(1, 6)->isSelected());
    EXPECT_TRUE(deckA->getCell(1, 1)->getOverlay()->findChild<QLabel*>("mappedKey")->text().isEmpty());

    post(new DeckCellEvent(DeckCellReleased, DECK_A, 0, 0));
    settle();
    EXPECT_EQ(markedCells(deckA), 0);
    // Names outside the grid change nothing.
    post(new DeckCellEvent(DeckCellReleased, DECK_A, 20, 50));
    // Counted from zero, 16 and 36 are each one past the last bank and cell, so this also names a
    // cell outside the grid.
    post(new DeckCellEvent(DeckCellThumbnailReady, DECK_A, 16, 36));
    post(new DeckCellEvent(DeckCellThumbnailReady, DECK_A, -5, 2));
    // Only that these are handled without effect is exercised; nothing is checked afterwards.
    settle();
}

TEST_F(DeckWidgetTest, CellControlMappingsShowOnEveryBank) {
    auto mappings = std::make_shared<DeckCellControlMappingEvent>(CellControlMappings, DECK_A);
    ControlMapping mapping(MappingKey(Qt::Key_K, 0));
    // MIDI channel 1, note 61, which the overlay shows as "1/C#3".
    mapping.setMappingMidi(MappingMidi(MIDI_CONTROL_NOTE, MIDI_CHANNEL_1, 61, 0));
    // Index 0 is the first cell of each bank, so the one mapping shows on all 16 banks.
    mappings->addDeckCellControlMapping(0, mapping);
    post(mappings);
    settle();
    for (int bank = 1; bank <= 16; ++bank) {
        auto* overlay = deckA->getCell(bank, 1)->getOverlay();
        EXPECT_EQ(overlay->findChild<QLabel*>("mappedKey")->text().toStdString(), "K") << "bank " << bank;
        EXPECT_EQ(overlay->findChild<QLabel*>("mappedMidi")->text().toStdString(), "1/C#3") << "bank " << bank;
        EXPECT_TRUE(deckA->getCell(bank, 2)->getOverlay()->findChild<QLabel*>("mappedKey")->text().isEmpty());
    }
    // A later list without the cell clears it.
    post(std::make_shared<DeckCellControlMappingEvent>(CellControlMappings, DECK_A));
    settle();
    EXPECT_TRUE(deckA->getCell(5, 1)->getOverlay()->findChild<QLabel*>("mappedKey")->text().isEmpty());
}

TEST_F(DeckWidgetTest, ChoosingATabPostsTheBankOnce) {
    recorder->clear();
    // Choosing tab index 1 posts DeckBankChanged carrying that zero-based index.
    deckA->getTabWidget()->tabBar()->setCurrentIndex(1);
    auto changed = recorder->last<GenericEvent<int>>(DeckBankChanged);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->getComponentId(), DECK_A);
    EXPECT_EQ(changed->getData(), 1);
    // Index 1 is already current, so no second event follows.
    deckA->setCurrentBank(1);
    EXPECT_EQ(recorder->count(DeckBankChanged), 1) << "the bank already shown posts nothing";
}

// Each deck's sheet, over the window's dark grey as the program shows it:
// the numbers of the banks not shown must read as well as the current one's.
TEST_F(DeckWidgetTest, EveryBankNumberReadsOnItsDeck) {
    // The host's dark grey stands for the window behind the decks.
    host->setStyleSheet("background-color: #333333;");
    const std::pair<DeckWidget*, const char*> decks[] = {{deckA, "ZandrelDeckAWidgetStylesheet.qss"},
                                                         {deckB, "ZandrelDeckBWidgetStylesheet.qss"}};
    for (const auto& [deck, file] : decks) {
        QString sheet;
        ASSERT_TRUE(StyleSheetFile::read(QString(":/Stylesheets/Stylesheets/") + file, sheet)) << file;
        deck->setBanksStyleSheet(sheet);
    }
    settle();
    for (const auto& [deck, file] : decks) {
        QTabBar* bar = deck->getTabWidget()->tabBar();
        const QImage shown = bar->grab().toImage();
        // The first, second and last banks.
        for (int tab : {0, 1, 15}) {
            // The text's contrast: the farthest grey from the tab's corner.
            const QRect area = bar->tabRect(tab) & shown.rect();
            // The contrast is the largest grey difference from the tab's top-left corner inside
            // the tab. A corner of 51 (#333333) and text at 200, for example, give 149.
            const int background = qGray(shown.pixel(area.topLeft()));
            int contrast = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    contrast = std::max(contrast, std::abs(qGray(shown.pixel(x, y)) - background));
            // A tab passes with a difference of at least 80 grey levels out of 255.
            EXPECT_GE(contrast, 80) << file << ", bank " << tab + 1 << (tab == deck->getTabWidget()->currentIndex() ? " (shown)" : "");
        }
    }
}

TEST_F(DeckWidgetTest, ThePreviewPlayStateChecksItsButton) {
    VideoControls controls;
    controls.getLoopButton()->setChecked(true);
    // The controls are handed to deck A, but play states are ignored until a playback controller
    // is set.
    deckA->setVideoControls(&controls);
    // Posts a preview play state for the given deck, wrapped by ControllerEvents::forComponent,
    // and waits until it is handled.
    auto state = [this](int deck, int value) {
        auto event = std::make_shared<GenericPairEvent<PlayStates, short>>(DeckPreviewPlayState,
                                                                         static_cast<PlayStates>(value), 0);
        post(ControllerEvents::forComponent(event, deck));
        settle();
    };
    state(DECK_A, PLAY_STATE_PLAY);
    EXPECT_TRUE(controls.getLoopButton()->isChecked()) << "ignored until the playback controller is given";
    deckA->setDeckPlaybackController(std::make_shared<DeckPlaybackController>(DECK_A, 300, 200));
    state(DECK_A, PLAY_STATE_PLAY);
    EXPECT_TRUE(controls.getPlayButton()->isChecked());
    EXPECT_FALSE(controls.getLoopButton()->isChecked());
    EXPECT_FALSE(controls.getPauseButton()->isChecked());
    // Stop is treated here like the unknown values 9 and -1.
    for (int value : {static_cast<int>(PLAY_STATE_STOP), 9, -1}) {
        state(DECK_A, value);
        EXPECT_TRUE(controls.getPlayButton()->isChecked()) << "state " << value << " changes nothing";
    }
    state(DECK_B, PLAY_STATE_PAUSE);
    EXPECT_TRUE(controls.getPlayButton()->isChecked()) << "the other deck's state changes nothing";
    state(DECK_A, PLAY_STATE_PAUSE);
    EXPECT_TRUE(controls.getPauseButton()->isChecked());
}

// ---------------------------------------------------------------- thumbnails

class ThumbnailTest : public DeckWorld {
protected:
    // Every cell of bank 1 is mapped, alternating by zero-based index: even indexes get Red, odd
    // ones Green. Both decks show the same mapping.
    void SetUp() override {
        DeckWorld::SetUp();
        startEngine();
        addSequence("Red", kRed, kBlue);
        addSequence("Green", kGreen, kYellow);
        for (int cell = 0; cell < 36; ++cell) map(0, cell, cell % 2 ? "Green" : "Red");
    }
};

// Cell 2 (index 1) and cell 36 (index 35) are odd indexes, so both show Green's colours.
TEST_F(ThumbnailTest, CellsShowTheirThumbnailUprightOnBothDecks) {
    EXPECT_EQ(deckA->getCell(1, 1)->getSequenceName(), "Red");
    EXPECT_TRUE(near(shown(deckA, 1, 1, true), kRed)) << shown(deckA, 1, 1, true).name().toStdString();
    EXPECT_TRUE(near(shown(deckA, 1, 1, false), kBlue));
    EXPECT_TRUE(near(shown(deckB, 1, 2, true), kGreen));
    EXPECT_TRUE(near(shown(deckB, 1, 36, false), kYellow));
    EXPECT_TRUE(deckA->getCell(2, 1)->getSequenceName().empty()) << "bank 2 has no sequence";
}

TEST_F(ThumbnailTest, PicturesAreDecodedOnceAndAgainOnlyWhenRewritten) {
    // The first grab decodes what it needs; later grabs and updates must use the cache.
    host->grab();
    int decodes = ThumbnailCache::instance().decodeCount();
    host->grab();
    deckA->update();
    host->grab();
    EXPECT_EQ(ThumbnailCache::instance().decodeCount(), decodes) << "repaints decode nothing";

    writeThumbnail(thumbnailOf("Red"), kYellow, kGreen);
    // Only cell (0, 0) is named, yet the rewritten Red picture must show on every Red cell of both
    // decks after one more decode; deck B's cell 3 (index 2) is one of them.
    post(new DeckCellEvent(DeckCellThumbnailReady, DECK_A, 0, 0));
    settle();
    EXPECT_TRUE(near(shown(deckA, 1, 1, true), kYellow));
    EXPECT_TRUE(near(shown(deckB, 1, 3, true), kYellow)) << "the other deck shows the new thumbnail too";
    EXPECT_EQ(ThumbnailCache::instance().decodeCount(), decodes + 1);
}

TEST_F(ThumbnailTest, OnlyThePicturesTheProgramWritesAreShown) {
    // Bank 2 has no sequence, so this is the empty cell's colour.
    QColor background = shown(deckA, 2, 1, true);
    struct Case {
        const char* name;
        const char* format;
        int width, height;
    } cases[] = {{"PNG", "png", 96, 64}, {"oversized", "bmp", 5000, 2}};
    for (const Case& c : cases) {
        writeThumbnail(thumbnailOf("Red"), kYellow, kGreen, c.format, c.width, c.height);
        post(DeckThumbnailsReady);
        settle();
        EXPECT_EQ(shown(deckA, 1, 1, true), background) << c.name;
    }
    // With the file gone, the cell falls back to the background as well.
    std::filesystem::remove(thumbnailOf("Red"));
    post(DeckThumbnailsReady);
    settle();
    EXPECT_EQ(shown(deckA, 1, 1, true), background) << "a missing file shows the background";
    // At least one refusal is logged as not being a BMP.
    EXPECT_TRUE(logger->contains("is not a BMP picture")) << "the refusal is logged";
}

}  // namespace
