#include <cstdlib>

#include "common/ProgramStartup.h"
#include "common/TerminationSignalWatcher.h"
#include "core/OpenFiles.h"
#include "BuildInfo.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char* argv[]) {
    // First, so that a stop asked for at any time ends in an orderly shutdown.
    TerminationSignalWatcher::install();
    // Before any plug-in loads: every playing video holds a file open.
    OpenFiles::raiseSoftLimit();
    int exitCode = runProgram(argc, argv, kBuildRevision, kBuildDate);
#if defined(__SANITIZE_ADDRESS__)
    // Leaks are looked for once the program has shut down, while the plug-ins
    // are still loaded as they were for the whole run: what they keep for the
    // life of the process would look lost once the registry unloads them at exit.
    __lsan_do_leak_check();
#endif
    return exitCode;
}
