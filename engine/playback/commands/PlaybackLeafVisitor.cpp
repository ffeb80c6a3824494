/*
 * Routes each leaf overload to visitLeaf, so a subclass overriding only that handles all four
 * kinds; pattern leaves then also get visitPattern, always after visitLeaf.
 */
#include "playback/commands/PlaybackLeafVisitor.h"

#include "playback/ImagePlayback.h"
#include "playback/PatternPlayback.h"
#include "playback/SystemVideoPlayback.h"
#include "playback/VideoPlayback.h"

void PlaybackLeafVisitor::visit(VideoPlayback* leaf) { visitLeaf(leaf); }

void PlaybackLeafVisitor::visit(PatternPlayback* leaf) {
    visitLeaf(leaf);
    visitPattern(leaf);
}

void PlaybackLeafVisitor::visit(SystemVideoPlayback* leaf) { visitLeaf(leaf); }

void PlaybackLeafVisitor::visit(ImagePlayback* leaf) { visitLeaf(leaf); }
