#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include "bitmap.h"

// One picture file. Opening reads only its header, so refusing a file that is
// not a picture (every video is asked) costs a few bytes; the pixels are decoded
// on the first bitmap asked for. One owner at a time; no lock.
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

    QString path;
    QByteArray format;
    QSize ownSize;
    QImage decoded;
    bool decodeFailed = false;
    CBitMap* bitmap = nullptr;
};
