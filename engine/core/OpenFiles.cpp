/*
 * Guards the process's descriptor limit. It raises the soft limit once, counts open descriptors by
 * listing /proc/self/fd, and keeps a shared estimate (the last count plus the grants since) under
 * one mutex. mayOpen recounts only when the estimate nears the reserve or the limit has changed.
 */
#include "core/OpenFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {

long softLimit() {
    rlimit limit{};
    // -1 when there is no limit, so callers treat every request as allowed.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return -1;
    return static_cast<long>(limit.rlim_cur);
}

// The kernel's ceiling for an unlimited hard limit.
rlim_t kernelCeiling() {
    long ceiling = 0;
    if (FILE* file = std::fopen("/proc/sys/fs/nr_open", "re")) {
        if (std::fscanf(file, "%ld", &ceiling) != 1) ceiling = 0;
        std::fclose(file);
    }
    // 0 when the file is missing or unreadable; the caller then sets no new limit.
    return ceiling > 0 ? static_cast<rlim_t>(ceiling) : 0;
}

// Counting lists every descriptor: done only when the estimate comes near the
// reserve, since media files open and close all the time.
// A count is kept only for the limit it was taken under.
std::mutex gMutex;
long gCounted = -1;
long gCountedUnder = -1;
long gGrantedSince = 0;

}  // namespace

// For example, a limit of 256 keeps 64 free and a limit of 1024 keeps 128.
long OpenFiles::reserveFor(long limit) { return std::min(kReserve, std::max(0L, limit / 4)); }

long OpenFiles::raiseSoftLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return -1;
    if (limit.rlim_cur != limit.rlim_max) {
        rlimit wanted = limit;
        wanted.rlim_cur = limit.rlim_max;
        // An unlimited hard limit may be refused as a soft limit, so the kernel's nr_open ceiling
        // is tried next.
        if (setrlimit(RLIMIT_NOFILE, &wanted) != 0 && limit.rlim_max == RLIM_INFINITY) {
            wanted.rlim_cur = kernelCeiling();
            // That second try is made only when it would raise the limit.
            if (wanted.rlim_cur > limit.rlim_cur) setrlimit(RLIMIT_NOFILE, &wanted);
        }
    }
    return softLimit();
}

long OpenFiles::countOpen() {
    int folder = ::open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        long limit = softLimit();
        // With no count, answering the limit leaves mayOpen no room to grant.
        return limit < 0 ? 0 : limit;
    }
    long count = 0;
    alignas(8) char buffer[8192];
    for (;;) {
        // Reads raw directory records until the end (0) or an error (negative).
        long read = ::syscall(SYS_getdents64, folder, buffer, sizeof buffer);
        if (read <= 0) break;
        for (long offset = 0; offset < read;) {
            auto* entry = reinterpret_cast<const struct dirent64*>(buffer + offset);
            // Skips "." and "..".
            if (entry->d_name[0] != '.') ++count;
            offset += entry->d_reclen;
        }
    }
    ::close(folder);
    // The folder's own descriptor is gone again.
    return count > 0 ? count - 1 : 0;
}

bool OpenFiles::mayOpen(int count) {
    long limit = softLimit();
    if (limit < 0) return true;
    long reserve = reserveFor(limit);
    std::lock_guard<std::mutex> guard(gMutex);
    // Without a count, or with one taken under another limit, the count is taken again.
    long estimate = gCounted < 0 || gCountedUnder != limit ? -1 : gCounted + gGrantedSince;
    // At a limit of 1024 and a reserve of 128, a recount happens once the estimate plus count
    // passes 768, and a refusal once it passes 896.
    if (estimate < 0 || limit - (estimate + count) < 2 * reserve) {
        gCounted = countOpen();
        gCountedUnder = limit;
        gGrantedSince = 0;
        estimate = gCounted;
    }
    if (limit - (estimate + count) < reserve) return false;
    // Closes are never subtracted, so the estimate only runs high and brings the next recount
    // sooner.
    gGrantedSince += count;
    return true;
}
