#pragma once

#include <map>
#include <string>

#include "core/Event.h"
#include "model/SequenceCellMappingData.h"

// Every mapped cell of the deck grid, by bank and cell, with copies of what the
// cells show; the receivers never look into the model.
class DeckCellSequenceMappingEvent : public Event {
public:
    typedef std::map<unsigned short, SequenceCellMappingData> CellMap;
    typedef std::map<unsigned short, CellMap> BankMap;

    DeckCellSequenceMappingEvent();

    // Sets or replaces the entry of the cell.
    void addSequenceCellMappingData(unsigned short bank, unsigned short cell, const std::string& name,
                                    const std::string& thumbnail);
    const BankMap& getDeckCellSequenceMappings() const { return mappings; }

private:
    BankMap mappings;
};
