#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

class Sequence;

// The sequences of the open project whose files are there but could not be
// read, with the places the project file gives them: the active sequence and
// deck cells. The model cannot hold such a sequence, so these places are kept
// here and written back with the project until something else takes them;
// once the file is repaired the project finds the sequence where it was.
class UnreadableSequences {
public:
    void clear();

    void addName(const std::string& name);
    bool holds(const std::string& name) const;

    // The project file names an unreadable sequence as the active one; the
    // model shows standIn (null when there is none) active in its place.
    void setActive(const std::string& name, const Sequence* standIn);
    const std::string& getActive() const { return active; }
    // Whether the sequence active now is still the one shown in place of the
    // unreadable active sequence, which then keeps its place.
    bool keepsActive(const Sequence* programming) const;
    void dropActive();

    // A sequence made at load only so that something is active; it is written
    // first when the user edits it.
    void setDraft(const Sequence* sequence) { draft = sequence; }
    bool isDraft(const Sequence* sequence) const { return sequence && sequence == draft; }
    // The sequence now has its file.
    void written(const Sequence* sequence) {
        if (sequence == draft) draft = nullptr;
    }

    // A sequence the model no longer holds stops being stand-in or draft.
    void forget(const Sequence* sequence);

    void addCell(unsigned short bank, unsigned short cell, const std::string& name);
    // The unreadable sequence kept on the cell; null when none is.
    const std::string* cellSequence(unsigned short bank, unsigned short cell) const;
    void dropCell(unsigned short bank, unsigned short cell);

private:
    std::set<std::string> names;
    std::string active;
    const Sequence* standIn = nullptr;
    const Sequence* draft = nullptr;
    std::map<std::pair<unsigned short, unsigned short>, std::string> cells;
};
