/*
 * Answers questions about media files (is it there, is it a picture, a video's length and size, a
 * script's length) and keeps each answer in one of three process-wide maps keyed by path. An
 * answer is reused only while both the file's stat identity (device, inode, size, modification
 * time) and the service object that gave it are unchanged: lookUp checks both and keep overwrites.
 * One mutex guards all three maps, but the services are asked outside it, so two threads that miss
 * at once may both ask, and the later keep wins. open lets a caller's own opener run only when a
 * descriptor can be spared.
 */
#include "playback/MediaFiles.h"

#include <sys/stat.h>

#include <map>
#include <memory>
#include <mutex>

#include "core/OpenFiles.h"
#include "core/ServiceManager.h"
#include "services/FFmpegServiceWrapper.h"
#include "services/ImageServiceWrapper.h"
#include "services/TrellScriptServiceWrapper.h"

namespace {

// A file as it is on disk now; a change of any of these asks it again.
struct Version {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modified = 0;
    bool operator==(const Version&) const = default;
};

// False for an empty path, a failed stat or anything but a regular file, so a directory counts as
// missing. The modification time is folded into nanoseconds, so two writes within one second still
// differ.
bool versionOf(const std::string& path, Version& version) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    version.device = info.st_dev;
    version.inode = info.st_ino;
    version.size = info.st_size;
    version.modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return true;
}

// Answers are tied to the service that gave them, so a replaced service is asked anew.
template <typename Answer>
struct Known {
    Version version;
    // Compared by address only; never dereferenced here.
    const void* service = nullptr;
    Answer answer{};
};

std::mutex gMutex;
std::map<std::string, Known<bool>> gImages;
std::map<std::string, Known<MediaFiles::Video>> gVideos;
std::map<std::string, Known<MediaFiles::Pattern>> gPatterns;

template <typename Answer>
bool lookUp(std::map<std::string, Known<Answer>>& known, const std::string& path, const Version& version,
            const void* service, Answer& answer) {
    std::lock_guard<std::mutex> guard(gMutex);
    auto found = known.find(path);
    // A miss when the path was never asked, the file changed on disk, or the service object is a
    // different one.
    if (found == known.end() || !(found->second.version == version) || found->second.service != service)
        return false;
    answer = found->second.answer;
    return true;
}

template <typename Answer>
void keep(std::map<std::string, Known<Answer>>& known, const std::string& path, const Version& version,
          const void* service, const Answer& answer) {
    std::lock_guard<std::mutex> guard(gMutex);
    known[path] = Known<Answer>{version, service, answer};
}

}  // namespace

bool MediaFiles::exists(const std::string& path) {
    Version version;
    return versionOf(path, version);
}

bool MediaFiles::isImage(const std::string& path) {
    std::shared_ptr<ImageServiceWrapper> images = T_StaticSingleton<ServiceManager>::Instance().getImageService();
    Version version;
    // Nothing is kept for a missing file or without the service, so the file is asked as soon as
    // both are there.
    if (!images || !versionOf(path, version)) return false;
    bool answer = false;
    if (lookUp(gImages, path, version, images.get(), answer)) return answer;
    // Asking reads the file: without a descriptor to spare the answer would be
    // wrong, so it is neither given nor kept.
    if (!OpenFiles::mayOpen(1)) return false;
    answer = images->isImage(path.c_str());
    keep(gImages, path, version, images.get(), answer);
    return answer;
}

MediaFiles::Video MediaFiles::video(const std::string& path) {
    std::shared_ptr<FFmpegServiceWrapper> decoder = T_StaticSingleton<ServiceManager>::Instance().getFFmpegService();
    Version version;
    Video answer;
    if (!decoder || !versionOf(path, version)) return answer;
    if (lookUp(gVideos, path, version, decoder.get(), answer)) return answer;
    // Returned unkept with asked false, so a later call that has a descriptor to spare asks the
    // decoder.
    if (!OpenFiles::mayOpen(1)) return answer;
    answer.asked = true;
    long duration = 0;
    int width = 0;
    int height = 0;
    answer.playable = decoder->getBasicInfo(path.c_str(), duration, width, height);
    if (answer.playable) {
        answer.duration = duration > 0 ? static_cast<double>(duration) : 0.0;
        answer.width = width > 0 ? width : 0;
        answer.height = height > 0 ? height : 0;
    }
    // An unplayable answer is kept as well: a file the decoder refuses is asked once per version
    // on disk.
    keep(gVideos, path, version, decoder.get(), answer);
    return answer;
}

MediaFiles::Pattern MediaFiles::pattern(const std::string& name, const std::string& path) {
    std::shared_ptr<TrellScriptServiceWrapper> scripts =
        T_StaticSingleton<ServiceManager>::Instance().getTrellScriptService();
    Pattern answer;
    if (!scripts || path.empty()) return answer;
    // All zero while the file is missing: asked again once it is there.
    Version version;
    versionOf(path, version);
    if (lookUp(gPatterns, path, version, scripts.get(), answer)) return answer;
    // At the size a visual's script had before it was first drawn: a script
    // may set its length from its size.
    if (void* context = scripts->loadScriptByName(name, 0, 0)) {
        scripts->initScriptWithTime(context, 0);
        int duration = scripts->getDuration(context);
        answer.loadable = true;
        // Zero or negative becomes 0, which PatternPlayback::isInfinite reads as endless.
        answer.duration = duration > 0 ? duration : 0.0;
        scripts->releseScript(context);
    }
    keep(gPatterns, path, version, scripts.get(), answer);
    return answer;
}

void* MediaFiles::open(const std::string& path, MediaFileReport::Problem unreadable,
                       const std::function<void*()>& opener) {
    // With no descriptor to spare, the opener is never called, and the failure is logged as
    // NoDescriptorLeft rather than as the given problem.
    if (!OpenFiles::mayOpen(1)) {
        MediaFileReport::reportOnce(MediaFileReport::NoDescriptorLeft, path);
        return nullptr;
    }
    void* opened = opener();
    if (!opened) MediaFileReport::reportOnce(unreadable, path);
    return opened;
}

void MediaFiles::forget() {
    std::lock_guard<std::mutex> guard(gMutex);
    gImages.clear();
    gVideos.clear();
    gPatterns.clear();
}
