#pragma once

#include <memory>

#include "playback/Playback.h"
#include "playback/commands/Command.h"

// Moves a playback to a cell on the engine thread, when its condition holds
// at that moment.
class PlaybackSeekCommand : public Command {
public:
    // Always holds.
    class SeekCondition {
    public:
        virtual ~SeekCondition() = default;
        virtual bool fulfilled(const std::shared_ptr<Playback>& playback);
    };
    // Rewinds a playback that has finished.
    class SeekIfFinished : public SeekCondition {
    public:
        bool fulfilled(const std::shared_ptr<Playback>& playback) override;
    };
    // Rewinds a playback that has finished or finishes with its next frame.
    class SeekIfWillFinish : public SeekCondition {
    public:
        bool fulfilled(const std::shared_ptr<Playback>& playback) override;
    };

    PlaybackSeekCommand(const std::shared_ptr<Playback>& playback, int cell,
                        const std::shared_ptr<SeekCondition>& condition = std::make_shared<SeekCondition>());

    void execute() override;

private:
    std::shared_ptr<Playback> playback;
    int cell;
    std::shared_ptr<SeekCondition> condition;
};
