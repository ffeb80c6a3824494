#include "support/FileCopyBeside.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// A copy of the bytes of one open file into another; false on any failure.
bool copyFileBytes(int from, int to) {
    char chunk[65536];
    for (;;) {
        const ssize_t n = read(from, chunk, sizeof chunk);
        if (n == 0) return fsync(to) == 0;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(to, chunk + done, (size_t)(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            done += w;
        }
    }
}

}  // namespace

std::string keepFileCopyBeside(const std::string& path, int& error) {
    error = EEXIST;
    if (path.empty()) {
        error = ENOENT;
        return {};
    }
    for (int n = 1; n <= 99; ++n) {
        const std::string kept = path + ".bak" + (n > 1 ? std::to_string(n) : std::string());
        if (link(path.c_str(), kept.c_str()) == 0) return kept;
        if (errno == EEXIST) continue;
        error = errno;
        if (error == ENOENT) return {};
        const int from = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (from < 0) {
            error = errno;
            return {};
        }
        const int to = open(kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (to < 0) {
            error = errno;
            close(from);
            if (error == EEXIST) continue;
            return {};
        }
        const bool copied = copyFileBytes(from, to);
        error = copied ? 0 : (errno ? errno : EIO);
        close(from);
        if (close(to) == 0 && copied) return kept;
        if (!error) error = errno ? errno : EIO;
        unlink(kept.c_str());
        return {};
    }
    error = EEXIST;
    return {};
}
