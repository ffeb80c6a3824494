/*
 * Declares the concrete deck service, which overrides every operation of DeckService and keeps no
 * state beyond the application it hands to the base.
 */
#pragma once

#include "services/DeckService.h"

class DeckServiceImpl : public DeckService {
public:
    explicit DeckServiceImpl(const std::shared_ptr<Application>& application);
    ~DeckServiceImpl() override = default;

    void clearBankCell(unsigned short bank, unsigned short cell) override;
    void mapSequenceToBankCell(unsigned short bank, unsigned short cell, Sequence* sequence) override;
    bool mapSequenceToFirstAvailableDeckBankCell(Sequence* sequence) override;
    void removeDeckBankCellMappingsForSequence(Sequence* sequence) override;
    std::vector<std::pair<unsigned short, unsigned short>> getDeckBankCellsOfSequence(
        const Sequence* sequence) override;
    Sequence* getSequenceMappedTo(unsigned short bank, unsigned short cell) override;
};
