// A configurable stand-in plug-in for the host's tests. Built several times with
// different definitions:
//   FAKE_CODE "ABCD"   service code (a 'SERV' plug-in); without it an effect-kind plug-in
//   FAKE_REF "ABCD"    one referenced service code
//   FAKE_REFUSE        refuses initialisation
//   FAKE_BAD_VERSION   offers a table with a wrong version word
//   FAKE_NO_ENTRY      exports no plugin_main
//   FAKE_BLOCK_START   holds the initialisation, as a plug-in stuck in its start
//                      would: told a folder in LUMIVANE_TEST_BLOCK_FOLDER, it
//                      makes the file "blocking" there and waits until a file
//                      "release" appears there (without the variable it does not wait)
// On initialisation it writes "init <code>" and its line end through the host's log function,
// so tests see the order in which the host initialised the providers.
#include <cstring>

#ifdef FAKE_BLOCK_START
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>
#endif

#include "PluginEntry.h"

#ifndef FAKE_NO_ENTRY
#ifdef FAKE_CODE

namespace {
struct FakeTable {
    ServiceTable head;
    int (*answer)();
};
[[maybe_unused]] int answer() { return 42; }
FakeTable gTable;

#ifdef FAKE_REF
const int32_t gReferences[2] = {fourCharCode(FAKE_REF), 0};
#endif

#ifdef FAKE_BLOCK_START
void holdStart() {
    const char* folder = std::getenv("LUMIVANE_TEST_BLOCK_FOLDER");
    if (!folder || !*folder) return;
    const std::string release = std::string(folder) + "/release";
    const int fd = ::open((std::string(folder) + "/blocking").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
    struct stat status;
    // Sleeps rather than spins: a thread sanitizer hands a signal to the
    // program's handler only inside a call like this one.
    while (::stat(release.c_str(), &status) != 0) {
        timespec pause{0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}
#endif

int fakeInit(EffectCommunicator*) {
#ifdef FAKE_BLOCK_START
    holdStart();
#endif
#ifdef FAKE_REFUSE
    return 1;
#else
    gTable.answer = &answer;
#ifdef FAKE_BAD_VERSION
    gTable.head.version = 0x20000;
#endif
    plugin_entry::log("init " FAKE_CODE "\n");
    return 0;
#endif
}

const ServicePluginDefinition gDefinition = {
    fourCharCode(FAKE_CODE), &gTable.head,
#ifdef FAKE_REF
    gReferences,
#else
    nullptr,
#endif
    &fakeInit};
}  // namespace

#ifdef FAKE_BAD_VERSION
// The shared entry writes the right version word; this one answers a table
// whose word is wrong from the start.
extern "C" __attribute__((visibility("default"))) int plugin_main(EffectCommunicator* com) {
    int r = plugin_entry::dispatch(com, gDefinition);
    if (com && (com->command == ComReadServicePtr || com->command == ComInitService)) gTable.head.version = 0x20000;
    return r;
}
#else
LUMIVANE_SERVICE_PLUGIN(gDefinition)
#endif

#else  // an effect-kind plug-in: answers nothing
extern "C" __attribute__((visibility("default"))) int plugin_main(EffectCommunicator* com) {
    if (com && com->command == ComGetExtensionTag) com->result = 0;
    return 0;
}
#endif
#else
extern "C" __attribute__((visibility("default"))) int not_the_entry() { return 0; }
#endif
