/*
 * Loads a test plug-in library the way the host does and drives its entry point with commands. It
 * checks that an init refused for a host of too old a version leaves no service behind. It also
 * checks that a later init from the current host still succeeds.
 */
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <string>

#include "com.h"
#include "core/HostFunctions.h"
#include "services.h"

namespace {

// The fake plug-in, opened straight from the build tree the way the host does.
class FakeLibrary {
public:
    explicit FakeLibrary(const char* name)
        : handle(dlopen((std::string(FAKE_PLUGIN_DIR) + name + ".so").c_str(), RTLD_NOW | RTLD_LOCAL)) {
        if (handle) entry = reinterpret_cast<PluginMainFunc>(dlsym(handle, "plugin_main"));
    }
    ~FakeLibrary() {
        if (handle) dlclose(handle);
    }
    int64_t send(EffectCommunicator& com, int64_t command) {
        com.command = command;
        // The result is zeroed first, so a command the plug-in does not answer reads as 0.
        com.result = 0;
        entry(&com);
        return com.result;
    }
    void* handle;
    PluginMainFunc entry = nullptr;
};

TEST(PluginEntry, ARefusalToAnOldHostDoesNotStickWhenTheRightHostInitialises) {
    FakeLibrary library("fake_b");
    ASSERT_NE(library.entry, nullptr) << dlerror();

    ZandrelData oldHost = gZandrelData;
    oldHost.version = kLowestRefusedHostVersion;
    EffectCommunicator old{};
    EffectCommunicatorInit(&old);
    old.hostData = &oldHost;
    EXPECT_NE(library.send(old, ComInitService), 0);
    EXPECT_EQ(library.send(old, ComReadServicePtr), 0);
    EXPECT_EQ(library.send(old, ComReadServiceName), 0);

    EffectCommunicator current{};
    EffectCommunicatorInit(&current);
    EXPECT_EQ(library.send(current, ComInitService), 0);
    // The result field carries the table's address as an integer.
    auto* table = reinterpret_cast<ServiceTable*>(static_cast<intptr_t>(library.send(current, ComReadServicePtr)));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->version, kServiceTableVersion);
    EXPECT_EQ(table->communicator, &current);
    EXPECT_EQ(library.send(current, ComReadServiceName), fourCharCode("FAKB"));
}

}  // namespace
