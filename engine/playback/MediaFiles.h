#pragma once

#include <functional>
#include <string>

#include "playback/MediaFileReport.h"

// What the playbacks need to know of a media file before it plays: whether
// it exists, whether it is a picture, a video's length and size, a pattern
// script's length. Each file
// is asked once for all the visuals that name it (and again only when it
// changed on disk), so building a large sequence opens each file once and
// keeps none open. Safe from any thread.
class MediaFiles {
public:
    struct Video {
        // False when the decoder was not asked: no descriptor could be spared.
        bool asked = false;
        bool playable = false;
        double duration = 0.0;
        int width = 0;
        int height = 0;
    };
    struct Pattern {
        // False when the script renderer gave no context for the script.
        bool loadable = false;
        // The script's own length in ms; 0 when it runs endlessly.
        double duration = 0.0;
    };

    // A regular file at that path.
    static bool exists(const std::string& path);
    // The image service reads it as a picture; false without that service.
    static bool isImage(const std::string& path);
    // The video decoder's answer for the file; not playable without the
    // decoder, for a missing file, or when no descriptor can be spared to ask.
    static Video video(const std::string& path);
    // The script renderer's answer for the pattern script of that name, found
    // at that path: loaded once at no size, started and let go again, so that
    // a visual knows its length without holding a script engine. A missing
    // script is asked too (the renderer gives it a context that shows the
    // error) and again once it is there. Not loadable without the renderer.
    static Pattern pattern(const std::string& name, const std::string& path);
    // What opener answers for the file (a player, an image), when a
    // descriptor can be spared to open it now; null otherwise. Each failure
    // is logged once per file, as the problem given when opener fails.
    static void* open(const std::string& path, MediaFileReport::Problem unreadable,
                      const std::function<void*()>& opener);
    // Drops every answer kept (the services were replaced).
    static void forget();
};
