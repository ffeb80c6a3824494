/*
 * Keeps a fixed 16-by-36 grid of sequence pointers and answers lookups on it: bounds-checked reads
 * and writes, and searches within one bank for the first, the next or a random mapped cell. Each
 * search reports success through its bool result and writes the cell through found, leaving found
 * untouched when it fails. The grid is value-initialised, so every cell starts empty.
 */
#include "model/DeckCellSequenceMappings.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

DeckCellSequenceMappings::DeckCellSequenceMappings() : grid{} {}

Sequence* DeckCellSequenceMappings::getMappedSequence(unsigned short bank, unsigned short cell) const {
    if (bank >= Banks || cell >= Cells) {
        return nullptr;
    }
    return grid[bank][cell];
}

void DeckCellSequenceMappings::mapSequence(unsigned short bank, unsigned short cell, Sequence* sequence) {
    if (bank < Banks && cell < Cells) {
        grid[bank][cell] = sequence;
    }
}

bool DeckCellSequenceMappings::findNextMappedSequence(unsigned short bank, unsigned short cell,
                                                      unsigned short& found) const {
    if (bank >= Banks) {
        return false;
    }
    unsigned short next = static_cast<unsigned short>(cell + 1);
    if (next < Cells) {
        for (unsigned short c = next; c < Cells; ++c) {
            if (grid[bank][c]) {
                found = c;
                return true;
            }
        }
    }
    // The wrap-around scan covers cells 0 to cell-1. It is skipped for cell 0, because the forward
    // scan has then already seen every other cell. Example: cells 3 and 10 are mapped and cell 10
    // is given; the forward scan of 11 to 35 finds nothing, and the wrap scan of 0 to 9 finds 3.
    if (next >= Cells || cell != 0) {
        // The bound is clamped to the last cell, so a given cell beyond the grid scans the whole
        // bank without reading past it.
        unsigned short last = std::min<unsigned short>(static_cast<unsigned short>(cell - 1), Cells - 1);
        for (unsigned short c = 0; c <= last; ++c) {
            if (grid[bank][c]) {
                found = c;
                return true;
            }
        }
    }
    return false;
}

bool DeckCellSequenceMappings::findFirstMappedSequenceForBank(unsigned short bank, unsigned short& found) const {
    if (bank >= Banks) {
        return false;
    }
    for (unsigned short c = 0; c < Cells; ++c) {
        if (grid[bank][c]) {
            found = c;
            return true;
        }
    }
    return false;
}

bool DeckCellSequenceMappings::getRandomMappedSequenceForBank(unsigned short bank, unsigned short cell,
                                                              unsigned short& found) const {
    std::vector<unsigned short> mapped;
    if (bank < Banks) {
        for (unsigned short c = 0; c < Cells; ++c) {
            if (grid[bank][c]) {
                mapped.push_back(c);
            }
        }
    }
    if (mapped.empty()) {
        return false;
    }
    // A single mapped cell is returned even when it is the given one.
    if (mapped.size() == 1) {
        found = mapped.front();
        return true;
    }
    // The generator is reseeded from the wall clock in microseconds on every call.
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    std::mt19937 generator(static_cast<uint32_t>(micros));
    std::uniform_int_distribution<std::size_t> pick(0, mapped.size() - 1);
    std::size_t index = pick(generator);
    // Redraws while the pick is the given cell; with two or more mapped cells another one exists,
    // so the loop ends. Example: with cells 2 and 5 mapped and cell 5 given, it draws until index
    // 0 and returns 2. An unmapped given cell keeps the first draw.
    while (mapped[index] == cell) {
        index = pick(generator);
    }
    found = mapped[index];
    return true;
}
