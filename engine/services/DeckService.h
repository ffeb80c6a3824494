#pragma once

#include <memory>
#include <utility>
#include <vector>

class Application;
class Sequence;

// Changes and reads the grid of sequences the decks play (16 banks of 36 cells).
class DeckService {
public:
    explicit DeckService(const std::shared_ptr<Application>& application) : application(application) {}
    virtual ~DeckService() = default;

    virtual void clearBankCell(unsigned short bank, unsigned short cell) = 0;
    virtual void mapSequenceToBankCell(unsigned short bank, unsigned short cell, Sequence* sequence) = 0;
    // The first empty cell, bank by bank; false when all 576 are taken.
    virtual bool mapSequenceToFirstAvailableDeckBankCell(Sequence* sequence) = 0;
    // Clears every cell holding the sequence; called before it is deleted.
    virtual void removeDeckBankCellMappingsForSequence(Sequence* sequence) = 0;
    // The (bank, cell) pairs holding the sequence, bank by bank.
    virtual std::vector<std::pair<unsigned short, unsigned short>> getDeckBankCellsOfSequence(
        const Sequence* sequence) = 0;
    virtual Sequence* getSequenceMappedTo(unsigned short bank, unsigned short cell) = 0;

protected:
    std::shared_ptr<Application> application;
};
