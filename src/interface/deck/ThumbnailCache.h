#pragma once

#include <string>
#include <unordered_map>

#include <QDateTime>
#include <QImage>

// The decoded thumbnails of the sequences, shared by the deck cells and the
// cell menus of both decks (GUI thread only). A file is decoded once and kept
// with its modification time and size; a sequence whose thumbnail changed is
// marked stale by the deck widget, and its file is looked at again, and decoded
// again only when it did change.
class ThumbnailCache {
public:
    // The largest thumbnail accepted; the program writes small ones.
    static constexpr int MaxSide = 4096;

    static ThumbnailCache& instance();

    // The upright picture of a thumbnail file (stored bottom row first), or a
    // null image for a missing file or one not in the format the program
    // writes. The serial changes whenever the picture does.
    const QImage& picture(const std::string& path, quint64* serial = nullptr);
    // The file is looked at again at its next use, and decoded again only when
    // its modification time or size changed: both decks and both cell menus
    // hear of a new thumbnail, and it is decoded once.
    void invalidate(const std::string& path);
    void invalidateAll();

    int decodeCount() const { return decodes; }

private:
    struct Entry {
        QImage image;
        QDateTime modified;
        qint64 bytes = -1;
        bool stale = false;
        quint64 serial = 0;
    };

    void load(const std::string& path, Entry& entry);

    std::unordered_map<std::string, Entry> entries;
    quint64 nextSerial = 1;
    int decodes = 0;
};
