#pragma once

#include <cstdint>
#include <memory>

#include "playback/Playback.h"
#include "playback/PlaybackVisitor.h"
#include "playback/commands/Command.h"

class VisualElement;

// Adds a new element to a layer of a playing tree. The element's nodes are
// built at once; the command owns them until the layer takes them.
class AddToPlaybackCommand : public Command, public PlaybackVisitor {
public:
    AddToPlaybackCommand(const std::shared_ptr<Playback>& root, VisualElement* element, int64_t layerId);
    ~AddToPlaybackCommand() override;

    void execute() override;
    void visit(SequencePlayback* layer) override;

private:
    std::shared_ptr<Playback> root;
    Playback* layer = nullptr;
    Playback* wrapper = nullptr;
};
