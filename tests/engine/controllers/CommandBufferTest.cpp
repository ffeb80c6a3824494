// The command queue between producers and the engine, and the seek command.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControllerWorld.h"
#include "playback/commands/CommandBuffer.h"
#include "playback/commands/PlaybackSeekCommand.h"

namespace {

// Shared by the commands of one test, so the order in which they ran can be compared as a list of
// names.
struct Log {
    std::vector<std::string> entries;
};

class Named : public Command {
public:
    // The log is held by reference, so it must outlive the command.
    Named(Log& log, std::string name) : log(log), name(std::move(name)) {}
    void execute() override { log.entries.push_back(name); }

private:
    Log& log;
    std::string name;
};

// Queues a follower on the same buffer while it runs.
class Spawning : public Command {
public:
    Spawning(Log& log, CommandBuffer& buffer) : log(log), buffer(buffer) {}
    // Pushing while it runs is what shows that a command queued during a pass waits for the next
    // switchBuffers.
    void execute() override {
        log.entries.push_back("spawner");
        buffer.pushCommand(std::make_shared<Named>(log, "spawned"));
    }

private:
    Log& log;
    CommandBuffer& buffer;
};

// Pushes collect on one side, and only switchBuffers makes them available to popCommand. Draining
// to empty runs everything switched in, while anything pushed meanwhile waits.
void runPass(CommandBuffer& buffer) {
    buffer.switchBuffers();
    while (!buffer.empty()) buffer.popCommand()->execute();
}

}  // namespace

TEST(CommandBufferTest, RunsCommandsInQueuedOrderAndLaterOnesOnTheNextPass) {
    Log log;
    CommandBuffer buffer;
    buffer.pushCommand(std::make_shared<Named>(log, "A"));
    buffer.pushCommand(std::make_shared<Spawning>(log, buffer));
    buffer.pushCommand(std::make_shared<Named>(log, "C"));
    runPass(buffer);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"A", "spawner", "C"}));
    runPass(buffer);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"A", "spawner", "C", "spawned"}));
    // A third pass adds nothing, so commands already executed are gone from both sides.
    runPass(buffer);
    EXPECT_EQ(log.entries.size(), 4u);
}

TEST(CommandBufferTest, ClearDropsBothQueues) {
    Log log;
    CommandBuffer buffer;
    buffer.pushCommand(std::make_shared<Named>(log, "outgoing"));
    buffer.switchBuffers();
    buffer.pushCommand(std::make_shared<Named>(log, "incoming"));
    // One command has been switched out and one is newly pushed; the pass below shows that neither
    // runs.
    buffer.clear();
    EXPECT_TRUE(buffer.empty());
    runPass(buffer);
    EXPECT_TRUE(log.entries.empty());
}

TEST(PlaybackSeekCommandTest, ConditionsAreTestedWhenTheCommandRuns) {
    auto attributes = std::make_shared<PlaybackAttributes>(40, 20, 40);
    attributes->setFramerate(40);  // 25 ms frames; a cell is 62.5 ms at 120 bpm
    typedef PlaybackSeekCommand::SeekCondition Always;
    typedef PlaybackSeekCommand::SeekIfFinished IfFinished;
    typedef PlaybackSeekCommand::SeekIfWillFinish IfWillFinish;
    struct Case {
        const char* name;
        double position;  // of a 100 ms playback when the command runs
        std::shared_ptr<Always> condition;
        double expected;
    } cases[] = {
        {"always, mid-way", 50.0, std::make_shared<Always>(), 62.5},
        {"if finished, mid-way", 50.0, std::make_shared<IfFinished>(), 50.0},
        {"if finished, at the end", 100.0, std::make_shared<IfFinished>(), 62.5},
        {"if it will finish, one frame before the end", 75.0, std::make_shared<IfWillFinish>(), 62.5},
        {"if it will finish, at the end", 100.0, std::make_shared<IfWillFinish>(), 62.5},
        {"if it will finish, two frames before the end", 50.0, std::make_shared<IfWillFinish>(), 50.0},
    };
    for (const Case& c : cases) {
        // Each case gets a new playback, so one case's position never carries into the next.
        auto playback = std::make_shared<ScriptedPlayback>(attributes, 100.0);
        PlaybackSeekCommand command(playback, 1, c.condition);
        playback->jumpTo(c.position);  // after construction: the condition is read at execution
        command.execute();
        EXPECT_DOUBLE_EQ(playback->getPosition(), c.expected) << c.name;
    }
    // With no playback, the test checks only that execute returns.
    PlaybackSeekCommand empty(nullptr, 3);
    empty.execute();  // nothing to move, nothing happens
}

TEST(PlaybackSeekCommandTest, MovesThePlaybackItWasMadeFor) {
    auto attributes = std::make_shared<PlaybackAttributes>(40, 20, 40);
    auto old = std::make_shared<ScriptedPlayback>(attributes, 1000.0);
    auto replacement = std::make_shared<ScriptedPlayback>(attributes, 1000.0);
    PlaybackSeekCommand command(old, 2);
    std::weak_ptr<ScriptedPlayback> watch = old;
    old.reset();  // the controller let go of it meanwhile
    // After old.reset() the weak pointer is still alive, so the command holds its own strong
    // reference. Cell 2 at 62.5 ms per cell lands at 125 ms.
    command.execute();
    ASSERT_FALSE(watch.expired());
    EXPECT_DOUBLE_EQ(watch.lock()->getPosition(), 125.0);
    // The replacement has no jumps, so the command moves only the playback it was built with.
    EXPECT_TRUE(replacement->jumps.empty());
}
