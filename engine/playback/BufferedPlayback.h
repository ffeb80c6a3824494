#pragma once

#include <memory>

#include "core/Lock.h"
#include "playback/FrameBuffer.h"
#include "playback/Playback.h"
#include "playback/RendererThread.h"

// Lets a thread of its own render the next frame of a tree while the engine
// shows the current one. The source is moved by both threads, always under
// this object's lock; a jump drops the frame that was rendered for the old time.
class BufferedPlayback : public Playback, public Lock {
public:
    // Takes ownership of the source and starts rendering at once.
    explicit BufferedPlayback(Playback* source);
    ~BufferedPlayback() override;

    // Renderer thread: one frame into the buffer, then one frame forward.
    void getFrameFromSource();

    std::shared_ptr<Frame> getFrame() override;
    bool jumpTo(double ms) override;
    bool jumpToNextFrame() override;
    double getDuration() override;
    double getBeggining() override;
    double getPosition() override { return position; }
    double getStartCell() override;
    double getDurationInCells() override;
    int32_t getPositionCell() override;
    void acceptVisit(PlaybackVisitor* visitor) override;
    bool stop() override;
    void recalculate();

    Playback* getSource() const { return source; }

private:
    RendererThread renderer;
    FrameBuffer buffer;
    Playback* source;
    double position = 0.0;
    bool stopped = false;
};
