#include "support/FileCopyBeside.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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
    auto keptName = [&path](int n) { return path + ".bak" + (n > 1 ? std::to_string(n) : std::string()); };
    bool linksWork = true;
    for (int n = 1; n <= 99 && linksWork; ++n) {
        if (link(path.c_str(), keptName(n).c_str()) == 0) return keptName(n);
        if (errno == EEXIST) continue;
        error = errno;
        if (error == ENOENT) return {};
        linksWork = false;
    }
    if (linksWork) return {};

    // The bytes go to a hidden file first and get the kept name only once
    // whole: a copy cut short (the program ended meanwhile) is never taken
    // for the file.
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string pattern = folder + "." + base.substr(0, 64) + ".XXXXXX";
    const int from = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) {
        error = errno;
        return {};
    }
    const int to = mkostemp(pattern.data(), O_CLOEXEC);
    if (to < 0) {
        error = errno;
        close(from);
        return {};
    }
    fchmod(to, 0644);
    const bool copied = copyFileBytes(from, to);
    error = copied ? 0 : (errno ? errno : EIO);
    close(from);
    if (close(to) != 0 && copied) error = errno ? errno : EIO;
    if (error != 0) {
        unlink(pattern.c_str());
        return {};
    }
    for (int n = 1; n <= 99; ++n) {
        const std::string kept = keptName(n);
        // Never over a name taken meanwhile.
        if (renameat2(AT_FDCWD, pattern.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0) return kept;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) {
            error = errno;
            break;
        }
        // A file system without that rename: the name is looked at first.
        struct stat status;
        if (lstat(kept.c_str(), &status) == 0) continue;
        if (rename(pattern.c_str(), kept.c_str()) == 0) return kept;
        error = errno;
        break;
    }
    if (error == 0) error = EEXIST;
    unlink(pattern.c_str());
    return {};
}
