/*
 * Exercises decks and the bank-by-cell grid that maps sequences for a deck. The grid has 16 banks
 * of 36 cells holding Sequence pointers and ignores positions outside it. It can find the next
 * mapped cell with wraparound or a random other mapped cell. DeckServiceImpl is tested on the grid
 * owned by a shared Application, through the fixture that reads the same grid back. Deck defaults
 * and the fields of a cell event are checked too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "model/Application.h"
#include "model/Deck.h"
#include "model/DeckCellEvent.h"
#include "model/DeckCellSequenceMappings.h"
#include "model/Sequence.h"
#include "services/DeckServiceImpl.h"

// A deck has 36 cell mappings and 16 bank mappings. The play mode setter stores any value
// unchecked.
TEST(DeckTest, Defaults) {
    Deck deck;
    EXPECT_EQ(deck.getDeckPlayMode(), DECK_PLAY_MODE_MANUAL);
    EXPECT_FALSE(deck.isActive());
    EXPECT_EQ(deck.getDeckCellControlMappings()->getSize(), 36);
    EXPECT_EQ(deck.getDeckBankControlMappings()->getSize(), 16);
    deck.setDeckPlayMode(static_cast<DeckPlayMode>(9));
    EXPECT_EQ(deck.getDeckPlayMode(), 9) << "stored unchecked";
}

// Bank 16 and cell 36 are each one past the grid, so those writes are dropped. Mapping a null
// pointer clears a cell.
TEST(DeckCellSequenceMappingsTest, OutsideTheGridIsIgnored) {
    DeckCellSequenceMappings grid;
    Sequence sequence;
    grid.mapSequence(16, 0, &sequence);
    grid.mapSequence(0, 36, &sequence);
    EXPECT_EQ(grid.getMappedSequence(16, 0), nullptr);
    EXPECT_EQ(grid.getMappedSequence(0, 36), nullptr);
    unsigned short found = 0;
    EXPECT_FALSE(grid.findFirstMappedSequenceForBank(0, found));
    grid.mapSequence(15, 35, &sequence);
    EXPECT_EQ(grid.getMappedSequence(15, 35), &sequence);
    grid.mapSequence(15, 35, nullptr);
    EXPECT_EQ(grid.getMappedSequence(15, 35), nullptr);
}

// The search starts after the given cell and wraps to the start of the bank. Starts outside 0 to
// 35 still wrap, such as -1, which becomes 65535 as unsigned short, or 100, so they land on cell
// 4.
TEST(DeckCellSequenceMappingsTest, NextMappedCellWraps) {
    DeckCellSequenceMappings grid;
    Sequence a, b;
    grid.mapSequence(2, 4, &a);
    grid.mapSequence(2, 9, &b);
    struct Case {
        int cell;
        bool found;
        unsigned short expected;
    } cases[] = {{4, true, 9}, {9, true, 4}, {30, true, 4}, {-1, true, 4}, {0, true, 4}, {35, true, 4}, {100, true, 4}};
    for (const Case& c : cases) {
        unsigned short found = 999;
        bool result = grid.findNextMappedSequence(2, static_cast<unsigned short>(c.cell), found);
        EXPECT_EQ(result, c.found) << "after " << c.cell;
        EXPECT_EQ(found, c.expected) << "after " << c.cell;
    }

    // When the search fails, found is left as it was. That happens with no other mapped cell, with
    // a bank past the grid, or with an empty bank.
    DeckCellSequenceMappings single;
    single.mapSequence(2, 4, &a);
    unsigned short found = 999;
    EXPECT_FALSE(single.findNextMappedSequence(2, 4, found)) << "the cell itself is never the answer";
    EXPECT_EQ(found, 999);
    EXPECT_FALSE(single.findNextMappedSequence(16, 0, found));
    EXPECT_FALSE(single.findNextMappedSequence(3, 0, found)) << "empty bank";
    EXPECT_EQ(found, 999);
}

// With two mapped cells, the current one is never picked, so fifty draws from 3 all give 7. A
// single mapped cell is returned even when it is the current one, and any pick comes from the
// mapped cells only.
TEST(DeckCellSequenceMappingsTest, RandomPicksAnotherMappedCell) {
    DeckCellSequenceMappings grid;
    Sequence a, b;
    unsigned short found = 999;
    EXPECT_FALSE(grid.getRandomMappedSequenceForBank(0, 0, found));
    EXPECT_EQ(found, 999);
    grid.mapSequence(0, 3, &a);
    for (int current : {3, 0, 20}) {
        EXPECT_TRUE(grid.getRandomMappedSequenceForBank(0, static_cast<unsigned short>(current), found));
        EXPECT_EQ(found, 3) << "a single mapped cell whatever the current cell " << current;
    }
    grid.mapSequence(0, 7, &b);
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(grid.getRandomMappedSequenceForBank(0, 3, found));
        EXPECT_EQ(found, 7);
    }
    std::set<unsigned short> seen;
    for (int i = 0; i < 200; ++i) {
        grid.getRandomMappedSequenceForBank(0, 20, found);
        seen.insert(found);
    }
    EXPECT_TRUE(seen.count(3) + seen.count(7) == seen.size());
}

// The service shares the application, so grid() reads back exactly what the service wrote.
class DeckServiceTest : public ::testing::Test {
protected:
    std::shared_ptr<Application> application = std::make_shared<Application>();
    DeckServiceImpl service{application};
    DeckCellSequenceMappings& grid() { return application->getDeckCellSequenceMappings(); }
};

// Banks are scanned in order, then cells in order. Bank 0 is full, so the first free cell is bank
// 1, cell 0, even though bank 1, cell 1 is taken.
TEST_F(DeckServiceTest, FirstAvailableCellScansBankByBank) {
    Sequence filler, fresh;
    for (unsigned short cell = 0; cell < 36; ++cell) {
        service.mapSequenceToBankCell(0, cell, &filler);
    }
    service.mapSequenceToBankCell(1, 1, &filler);
    EXPECT_TRUE(service.mapSequenceToFirstAvailableDeckBankCell(&fresh));
    EXPECT_EQ(service.getSequenceMappedTo(1, 0), &fresh);
}

// All 576 cells (16 × 36) are filled, so the call fails. Clearing the last cell leaves it as the
// only place to map.
TEST_F(DeckServiceTest, FullGridRefuses) {
    Sequence filler, fresh;
    for (unsigned short bank = 0; bank < 16; ++bank) {
        for (unsigned short cell = 0; cell < 36; ++cell) {
            service.mapSequenceToBankCell(bank, cell, &filler);
        }
    }
    EXPECT_FALSE(service.mapSequenceToFirstAvailableDeckBankCell(&fresh));
    service.clearBankCell(15, 35);
    EXPECT_TRUE(service.mapSequenceToFirstAvailableDeckBankCell(&fresh));
    EXPECT_EQ(service.getSequenceMappedTo(15, 35), &fresh);
}

// Every cell holding that pointer is cleared in all banks, while other sequences stay. A query for
// bank 16 gives null.
TEST_F(DeckServiceTest, RemoveMappingsOfOneSequence) {
    Sequence s, other;
    service.mapSequenceToBankCell(0, 1, &s);
    service.mapSequenceToBankCell(0, 20, &s);
    service.mapSequenceToBankCell(7, 3, &s);
    service.mapSequenceToBankCell(7, 4, &other);
    service.removeDeckBankCellMappingsForSequence(&s);
    EXPECT_EQ(grid().getMappedSequence(0, 1), nullptr);
    EXPECT_EQ(grid().getMappedSequence(0, 20), nullptr);
    EXPECT_EQ(grid().getMappedSequence(7, 3), nullptr);
    EXPECT_EQ(grid().getMappedSequence(7, 4), &other);
    EXPECT_EQ(service.getSequenceMappedTo(16, 0), nullptr);
}

// The cell number is stored as given, even when it is -1.
TEST(DeckCellEventTest, CarriesDeckBankAndCell) {
    DeckCellEvent event(DeckCellTriggered, DECK_B, 4, -1);
    EXPECT_EQ(event.getSignal(), DeckCellTriggered);
    EXPECT_EQ(event.getComponentId(), DECK_B);
    EXPECT_EQ(event.getBankNumber(), 4);
    EXPECT_EQ(event.getCellNumber(), -1);
}
