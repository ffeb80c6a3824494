#pragma once

#include <memory>

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include "bitmap.h"

// One picture file. Opening reads only its header, so refusing a file that is
// not a picture (every video is asked) costs a few bytes; the pixels are decoded
// on the first bitmap asked for. Images of the same file share its decoded
// pixels, and those asking for the same size share that bitmap too, which none
// of them changes: a thousand visuals of one picture hold it once. One owner
// at a time per image; the shared parts are safe from any thread.
class StillImage {
public:
    // A picture, or null when the file is not one the service reads.
    static StillImage* open(const char* path);
    ~StillImage();
    StillImage(const StillImage&) = delete;
    StillImage& operator=(const StillImage&) = delete;

    bool size(int& width, int& height) const;
    // The picture at that size (its own size for 0), owned by the image and
    // valid until the next call; null when the file's pixels cannot be decoded.
    CBitMap* bitmapAt(int width, int height);

    // Decodes a file the reader recognises by its content; an empty format
    // accepts every picture format. Null image on failure.
    static QImage decode(const QString& path, const QByteArray& format);
    // A host bitmap holding image (converted to 32 bits); the caller owns it.
    static CBitMap* toHostBitmap(const QImage& image);
    static void releaseHostBitmap(CBitMap* bitmap);

private:
    StillImage() = default;
    bool decodeShared();

    QString path;
    QByteArray format;
    // The file and its version on disk: a changed file is not mixed up with the one shared.
    QString key;
    QSize ownSize;
    std::shared_ptr<const QImage> decoded;
    bool decodeFailed = false;
    bool failureLogged = false;
    std::shared_ptr<CBitMap> bitmap;
};
