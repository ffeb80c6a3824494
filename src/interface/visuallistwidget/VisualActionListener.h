#pragma once

// What the action strip above a browser list asks of the list: add its
// selected visual after the selected cue, at the play cursor, or filling the
// first empty layer. Each does nothing unless the list says otherwise.
class VisualActionListener {
public:
    virtual ~VisualActionListener() = default;
    virtual void addAfterSelected() {}
    virtual void addAtCursorPosition() {}
    virtual void addAtFirstAvailableLayer() {}
};
