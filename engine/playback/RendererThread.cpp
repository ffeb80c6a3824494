/*
 * Pulls frames from the buffered playback's source in a loop until stop clears the flag.
 */
#include "playback/RendererThread.h"

#include "playback/BufferedPlayback.h"

void RendererThread::run() {
    while (running) playback->getFrameFromSource();
}
