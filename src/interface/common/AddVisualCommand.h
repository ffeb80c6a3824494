#pragma once

#include <QUndoCommand>

#include "model/InternalVideoFile.h"
#include "model/PatternFile.h"
#include "model/SystemVideoFile.h"

// A cue added to the programming sequence. Holds its own copy of the cue, of
// the kind it was made with; the caller may drop its cue afterwards.
class AddVisualCommand : public QUndoCommand {
public:
    explicit AddVisualCommand(const PatternFile& cue);
    explicit AddVisualCommand(const InternalVideoFile& cue);
    explicit AddVisualCommand(const SystemVideoFile& cue);
    ~AddVisualCommand() override = default;
    void undo() override;
    void redo() override;

private:
    const VisualPositionElement& cue() const;

    PatternFile pattern;
    InternalVideoFile internalVideo;
    SystemVideoFile systemVideo;
    const VisualPositionElementType kind;
};
