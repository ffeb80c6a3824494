#include "model/UnreadableSequences.h"

void UnreadableSequences::clear() {
    names.clear();
    active.clear();
    standIn = nullptr;
    draft = nullptr;
    cells.clear();
}

void UnreadableSequences::addName(const std::string& name) { names.insert(name); }

bool UnreadableSequences::holds(const std::string& name) const { return names.count(name) != 0; }

void UnreadableSequences::setActive(const std::string& name, const Sequence* sequence) {
    active = name;
    standIn = sequence;
}

bool UnreadableSequences::keepsActive(const Sequence* programming) const {
    return !active.empty() && programming == standIn;
}

void UnreadableSequences::dropActive() {
    active.clear();
    standIn = nullptr;
}

void UnreadableSequences::forget(const Sequence* sequence) {
    if (!sequence) return;
    // The stand-in pointer alone keeps the active place: a sequence made later
    // at the same address must not be taken for it.
    if (standIn == sequence) standIn = nullptr;
    if (draft == sequence) draft = nullptr;
}

void UnreadableSequences::addCell(unsigned short bank, unsigned short cell, const std::string& name) {
    // One name per cell: a later call for the same bank and cell replaces the earlier name.
    cells[{bank, cell}] = name;
}

const std::string* UnreadableSequences::cellSequence(unsigned short bank, unsigned short cell) const {
    auto found = cells.find({bank, cell});
    // The pointer points into the map and stays valid until that cell is dropped or everything is
    // cleared.
    return found == cells.end() ? nullptr : &found->second;
}

void UnreadableSequences::dropCell(unsigned short bank, unsigned short cell) { cells.erase({bank, cell}); }
