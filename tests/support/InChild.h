#pragma once

// Runs a test's body in a child process, whose limits, heap and environment
// it may change for good. Header only.

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// The child's exit status is the body's answer (0 for success); -1 when the
// child could not be had, -2 when it did not exit.
inline int inChild(const std::function<int()>& body) {
    pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}
