#pragma once

class Sequence;

// The grid of sequences both decks play: 16 banks of 36 cells. It does not own
// the sequences; a sequence is cleared from it before it is deleted.
class DeckCellSequenceMappings {
public:
    static constexpr unsigned short Banks = 16;
    static constexpr unsigned short Cells = 36;

    DeckCellSequenceMappings();
    virtual ~DeckCellSequenceMappings() = default;

    // Null for an empty cell or a bank or cell outside the grid.
    Sequence* getMappedSequence(unsigned short bank, unsigned short cell) const;
    // Null clears the cell; a bank or cell outside the grid is ignored.
    void mapSequence(unsigned short bank, unsigned short cell, Sequence* sequence);

    // The next mapped cell after the given one in the bank, wrapping to cell 0;
    // the given cell itself is never the answer. found is written only on true.
    bool findNextMappedSequence(unsigned short bank, unsigned short cell, unsigned short& found) const;
    bool findFirstMappedSequenceForBank(unsigned short bank, unsigned short& found) const;
    // A mapped cell of the bank at random, another than the given one when the
    // bank has two or more.
    bool getRandomMappedSequenceForBank(unsigned short bank, unsigned short cell, unsigned short& found) const;

private:
    Sequence* grid[Banks][Cells];
};
