#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

// The identity (inode) of a network namespace file such as /proc/self/ns/net or
// /run/netns/<name>; 0 when it cannot be read.
inline ino_t networkNamespaceInode(const char* path) {
    struct stat s;
    return stat(path, &s) == 0 ? s.st_ino : 0;
}

// The machine's own network namespace: that of process 1, or, where process 1
// may not be looked at, that of the kernel's thread starter (process 2), which
// always lives in it. 0 when neither can be read.
inline ino_t machineNetworkNamespaceInode() {
    if (const ino_t init = networkNamespaceInode("/proc/1/ns/net")) return init;
    char name[32] = {};
    if (FILE* f = fopen("/proc/2/comm", "r")) {
        if (!fgets(name, sizeof name, f)) name[0] = 0;
        fclose(f);
    }
    return strncmp(name, "kthreadd", 8) == 0 ? networkNamespaceInode("/proc/2/ns/net") : 0;
}

// Whether the calling thread (or the process, given "/proc/self/ns/net") is in a
// network namespace other than the machine's own. False when either cannot be
// read: the plug-in broadcasts, so only a namespace known to be private will do.
inline bool inPrivateNetworkNamespace(const char* own_path = "/proc/thread-self/ns/net") {
    const ino_t own = networkNamespaceInode(own_path);
    const ino_t machine = machineNetworkNamespaceInode();
    return own != 0 && machine != 0 && own != machine;
}
