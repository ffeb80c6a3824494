/*
 * Implements the deck grid service directly on the application's deck cell mappings, where a null
 * mapping counts as an empty cell. Clearing maps a cell to null, while search, removal and lookup
 * scan every bank and cell in bank-major order.
 */
#include "services/DeckServiceImpl.h"

#include "model/Application.h"

DeckServiceImpl::DeckServiceImpl(const std::shared_ptr<Application>& application) : DeckService(application) {}

void DeckServiceImpl::clearBankCell(unsigned short bank, unsigned short cell) {
    application->getDeckCellSequenceMappings().mapSequence(bank, cell, nullptr);
}

void DeckServiceImpl::mapSequenceToBankCell(unsigned short bank, unsigned short cell, Sequence* sequence) {
    application->getDeckCellSequenceMappings().mapSequence(bank, cell, sequence);
}

bool DeckServiceImpl::mapSequenceToFirstAvailableDeckBankCell(Sequence* sequence) {
    DeckCellSequenceMappings& grid = application->getDeckCellSequenceMappings();
    // A cell kept for a sequence whose file could not be read only looks empty.
    const UnreadableSequences& unreadable = application->getUnreadableSequences();
    // Every cell of bank 0 is tried before bank 1, so with bank 0 full the sequence lands in the
    // first free cell of bank 1.
    for (unsigned short bank = 0; bank < DeckCellSequenceMappings::Banks; ++bank) {
        for (unsigned short cell = 0; cell < DeckCellSequenceMappings::Cells; ++cell) {
            if (!grid.getMappedSequence(bank, cell) && !unreadable.cellSequence(bank, cell)) {
                grid.mapSequence(bank, cell, sequence);
                return true;
            }
        }
    }
    return false;
}

void DeckServiceImpl::removeDeckBankCellMappingsForSequence(Sequence* sequence) {
    DeckCellSequenceMappings& grid = application->getDeckCellSequenceMappings();
    // The cells are collected first and then cleared. A null sequence yields no cells, so nothing
    // changes.
    for (const auto& [bank, cell] : getDeckBankCellsOfSequence(sequence)) grid.mapSequence(bank, cell, nullptr);
}

std::vector<std::pair<unsigned short, unsigned short>> DeckServiceImpl::getDeckBankCellsOfSequence(
    const Sequence* sequence) {
    std::vector<std::pair<unsigned short, unsigned short>> cells;
    // Without this guard a null sequence would match every empty cell.
    if (!sequence) return cells;
    const DeckCellSequenceMappings& grid = application->getDeckCellSequenceMappings();
    for (unsigned short bank = 0; bank < DeckCellSequenceMappings::Banks; ++bank)
        for (unsigned short cell = 0; cell < DeckCellSequenceMappings::Cells; ++cell)
            if (grid.getMappedSequence(bank, cell) == sequence) cells.emplace_back(bank, cell);
    return cells;
}

Sequence* DeckServiceImpl::getSequenceMappedTo(unsigned short bank, unsigned short cell) {
    return application->getDeckCellSequenceMappings().getMappedSequence(bank, cell);
}
