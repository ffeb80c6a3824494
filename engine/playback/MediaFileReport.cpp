/*
 * Gathers problems with media files and writes each problem and file pair to the trace as a user
 * error at most once per process, until forgetReported. note collects counts per instance, kept in
 * the order first noted, and flush, also run by the destructor, writes each pair with the number
 * of times it was noted. reportOnce writes at once, without a count. The set of written pairs is
 * shared by all instances under one mutex.
 */
#include "playback/MediaFileReport.h"

#include <mutex>
#include <set>

#include "core/Trace.h"

namespace {

std::mutex gMutex;
// Each written pair is keyed by the problem's integer value and the file name.
std::set<std::pair<int, std::string>> gReported;

// True the first time only.
bool firstReport(MediaFileReport::Problem problem, const std::string& file) {
    std::lock_guard<std::mutex> guard(gMutex);
    // emplace's second member is true only when the pair was not already present.
    return gReported.emplace(problem, file).second;
}

const char* what(MediaFileReport::Problem problem) {
    switch (problem) {
    case MediaFileReport::MissingFile: return "The file %s is missing";
    case MediaFileReport::MissingPattern: return "The pattern script %s is missing";
    case MediaFileReport::UnreadableVideo: return "Could not open the video %s";
    case MediaFileReport::UnreadablePicture: return "Could not load the picture %s";
    case MediaFileReport::RefusedVideoName: return "Refused video \"%s\": it is not inside the videos folder";
    case MediaFileReport::RefusedSystemFile: return "Refused video \"%s\": it is not a file";
    case MediaFileReport::NoDescriptorLeft:
        return "Could not open %s: too many files are open, the rest is kept for the program and the window";
    case MediaFileReport::RefusedPatternName: return "Refused pattern \"%s\": it is not inside the patterns folder";
    case MediaFileReport::UnloadablePattern: return "Could not load the pattern %s";
    }
    // A value outside the listed problems gets a bare template, so only the file name is written.
    return "%s";
}

}  // namespace

MediaFileReport::~MediaFileReport() { flush(); }

void MediaFileReport::note(Problem problem, const std::string& file) {
    // index maps each key to its slot in noted; a new key takes slot noted.size(). Noting A, B, A
    // gives noted [(A,2),(B,1)].
    auto [found, added] = index.emplace(Key(problem, file), noted.size());
    if (added)
        noted.push_back({found->first, 1});
    else
        ++noted[found->second].second;
}

void MediaFileReport::flush() {
    for (const auto& entry : noted)
        if (firstReport(entry.first.first, entry.first.second)) write(entry.first.first, entry.first.second, entry.second);
    // Clearing both means a second flush, such as the destructor's, writes nothing again.
    noted.clear();
    index.clear();
}

void MediaFileReport::reportOnce(Problem problem, const std::string& file) {
    if (firstReport(problem, file)) write(problem, file, 0);
}

void MediaFileReport::forgetReported() {
    std::lock_guard<std::mutex> guard(gMutex);
    gReported.clear();
}

void MediaFileReport::write(Problem problem, const std::string& file, int visuals) {
    std::string line = what(problem);
    // reportOnce passes 0, which adds no count.
    if (visuals == 1)
        line += " (named by 1 visual)";
    else if (visuals > 1)
        line += " (named by " + std::to_string(visuals) + " visuals)";
    Trace& trace = T_StaticSingleton<Trace>::Instance();
    // The line is built here; the file name stays an argument, never a format.
    std::string::size_type at = line.find("%s");
    // Example: "Could not open the video %s" with a.mp4 noted twice becomes "Could not open the
    // video a.mp4 (named by 2 visuals)".
    std::string text = line.substr(0, at) + file + line.substr(at + 2);
    trace.UserError("%s", text.c_str());
}
