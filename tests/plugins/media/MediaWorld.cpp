/*
 * Builds one shared set of media fixtures on first use: the video and image plug-ins loaded
 * through a sandbox, wrappers around their service tables, and media files in a fresh temporary
 * folder. The constructor writes two short clips and a long one, then a four-coloured still as PNG
 * and JPEG. From these it derives a text file, an empty file, a noise file, and truncated and
 * noise-damaged copies. `ready` is true only when every video and both pictures were written and
 * both wrappers exist, and tests check it before using anything. The destructor drops the wrappers
 * before it deletes the folder.
 */
#include "MediaWorld.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <QColor>
#include <QImage>

#include "FFmpegServices.h"
#include "ImageServices.h"
#include "TestVideo.h"
#include "services.h"

namespace fs = std::filesystem;

namespace {

// mkdtemp replaces the XXXXXX with a unique suffix and creates the folder. The trailing slash lets
// file() append names directly.
std::string makeTempFolder(const char* name) {
    std::string pattern = (fs::temp_directory_path() / name).string() + "-XXXXXX";
    return std::string(mkdtemp(pattern.data())) + "/";
}

void writeBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream truncates any existing file, and it is flushed and closed at the end of
    // the statement.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A copy whose bytes from `from` to `to` (shares of the length) are noise: the
// header survives, the data behind it is damaged.
void corruptCopy(const std::string& source, const std::string& target, double from, double to) {
    std::ifstream in(source, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The shares are fractions of the size. For example, a 10,000-byte file with 0.3 and 0.6 has
    // bytes 3,000 up to but not including 6,000 overwritten.
    size_t begin = static_cast<size_t>(bytes.size() * from), end = static_cast<size_t>(bytes.size() * to);
    // Each byte comes from a fixed formula of its position, so the damage is the same on every
    // run. The size bound keeps a `to` above 1 inside the file.
    for (size_t i = begin; i < end && i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2246822519u) >> 11);
    writeBytes(target, bytes);
}

void truncateCopy(const std::string& from, const std::string& to, double share) {
    std::ifstream in(from, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Keeps the leading share: 0.6 of a 5,000-byte file keeps its first 3,000 bytes.
    writeBytes(to, bytes.substr(0, static_cast<size_t>(bytes.size() * share)));
}

}  // namespace

// The function-local static is built on the first call and lives until the process exits, so all
// tests share one folder and one set of plug-ins.
MediaWorld& MediaWorld::get() {
    static MediaWorld world;
    return world;
}

MediaWorld::MediaWorld() {
    folder = makeTempFolder("lumivane-media");
    // Without the plug-ins no wrapper or media file is made, and ready stays false.
    if (!plugins.ok()) return;
    CServiceProvider* provider = plugins.provider(kServiceFFmpeg);
    // The provider may be null, and the communicator is then passed as null too.
    video = std::make_unique<FFmpegServiceImpl>(static_cast<FFmpegService*>(plugins.service(kServiceFFmpeg)),
                                                provider, provider ? provider->getCommunicator() : nullptr);
    images = std::make_unique<ImageServiceImpl>(static_cast<JpegService*>(plugins.service(kServiceImage)));

    TestVideoSpec spec;
    spec.width = kVideoWidth;
    spec.height = kVideoHeight;
    spec.framesPerSecond = 1000 / kFrameMs;
    spec.frameCount = kFrameCount;
    LumaPattern pattern = [](int frame, int, int y) {
        // The top half takes videoLuma(frame) and the bottom half the black level 16, which is
        // what the tests' top-over-black check expects.
        return static_cast<uint8_t>(y < kVideoHeight / 2 ? videoLuma(frame) : 16);
    };
    mp4 = file("clip.mp4");
    mkv = file("clip.mkv");
    // && short-circuits, so a failed mp4 skips writing the mkv.
    bool videos = writeTestVideo(mp4, spec, pattern) && writeTestVideo(mkv, spec, pattern);
    TestVideoSpec longSpec = spec;
    longSpec.width = 32;
    longSpec.height = 24;
    longSpec.frameCount = kLongFrameCount;
    longClip = file("long.mkv");
    videos = videos && writeTestVideo(longClip, longSpec,
                                      [](int frame, int, int) { return static_cast<uint8_t>(longLuma(frame)); });

    // A picture with four coloured quarters, so orientation and scaling show.
    QImage picture(64, 48, QImage::Format_RGB32);
    // Red top-left, green top-right, blue bottom-left, white bottom-right.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y, y < 24 ? (x < 32 ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                                          : (x < 32 ? qRgb(0, 0, 255) : qRgb(255, 255, 255)));
    png = file("still.png");
    jpg = file("still.jpg");
    bool pictures = picture.save(QString::fromStdString(png), "PNG") &&
                    picture.save(QString::fromStdString(jpg), "JPEG", 95);

    text = file("notes.txt");
    writeBytes(text, "These are not pictures.\nNor a video.\n");
    empty = file("empty.mp4");
    writeBytes(empty, "");
    garbage = file("garbage.avi");
    std::string noise(4096, '\0');
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    writeBytes(garbage, noise);
    truncatedMkv = file("cut.mkv");
    // The truncated and damaged copies read the clips and the PNG written above, so this order of
    // steps is needed.
    truncateCopy(mkv, truncatedMkv, 0.6);
    truncatedMp4 = file("cut.mp4");
    truncateCopy(mp4, truncatedMp4, 0.6);
    corruptMkv = file("noisy.mkv");
    corruptCopy(mkv, corruptMkv, 0.3, 0.6);
    corruptMp4 = file("noisy.mp4");
    corruptCopy(mp4, corruptMp4, 0.1, 0.5);
    corruptPng = file("noisy.png");
    corruptCopy(png, corruptPng, 0.4, 0.9);
    truncatedPng = file("cut.png");
    truncateCopy(png, truncatedPng, 0.5);
    // The unique_ptrs convert to false when empty, so a missing wrapper also leaves ready false.
    ready = videos && pictures && video && images;
}

MediaWorld::~MediaWorld() {
    video.reset();
    images.reset();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(folder, ec);
}
