#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// Log lines about the files visuals name, each said once per file for the
// whole run: a missing file named by thousands of visuals would otherwise
// fill the log at every start. A report collects the lines of one build, so
// that each can tell how many visuals name its file, and writes them when
// it is flushed or destroyed.
class MediaFileReport {
public:
    enum Problem {
        MissingFile,        // a video or picture file that is not there
        MissingPattern,     // a pattern script that is not there
        UnreadableVideo,    // the decoder refuses the file
        UnreadablePicture,  // the image service refuses the file
        RefusedVideoName,   // a name leading out of the videos folder
        RefusedSystemFile,  // a chosen file that is no regular file
        NoDescriptorLeft,   // not opened: the rest is kept for the program
        RefusedPatternName, // a name leading out of the patterns folder
        UnloadablePattern,  // the script renderer gives no context for the script
    };

    MediaFileReport() = default;
    ~MediaFileReport();
    MediaFileReport(const MediaFileReport&) = delete;
    MediaFileReport& operator=(const MediaFileReport&) = delete;

    // One more visual meets this problem with this file.
    void note(Problem problem, const std::string& file);
    void flush();

    // A problem met outside a build (a video that cannot be opened when it
    // starts to play): one line, the first time only.
    static void reportOnce(Problem problem, const std::string& file);
    // Lets every file be reported again, as at a new start.
    static void forgetReported();

private:
    static void write(Problem problem, const std::string& file, int visuals);

    typedef std::pair<Problem, std::string> Key;
    // In the order first met, with an index to find each again.
    std::vector<std::pair<Key, int>> noted;
    std::map<Key, size_t> index;
};
