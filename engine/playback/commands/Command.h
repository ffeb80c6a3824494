#pragma once

// A change to a running playback (or a save of the user's work), made on the
// producing thread and executed once, later, on the thread that owns the target.
class Command {
public:
    virtual ~Command() = default;
    virtual void execute() = 0;
};
