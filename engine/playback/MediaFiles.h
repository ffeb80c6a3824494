#pragma once

#include <string>

// What the playbacks need to know of a media file before it plays: whether
// it exists, whether it is a picture, a video's length and size. Each file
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

    // A regular file at that path.
    static bool exists(const std::string& path);
    // The image service reads it as a picture; false without that service.
    static bool isImage(const std::string& path);
    // The video decoder's answer for the file; not playable without the
    // decoder, for a missing file, or when no descriptor can be spared to ask.
    static Video video(const std::string& path);
    // Whether a descriptor can be spared to open the file now; when not, the
    // log says so, once per file.
    static bool mayOpen(const std::string& path);
    // Drops every answer kept (the services were replaced).
    static void forget();
};
