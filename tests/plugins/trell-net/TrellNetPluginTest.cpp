// The real Trell-Net.so, entered the way the host enters it.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "com.h"
#include "services.h"

// Enters the library directly, without TrellNetPluginLoader and without ComInitService, so only
// the two queries that need no host data are sent.
TEST(TrellNetPlugin, AnswersKindAndServiceCode) {
    const std::string path = std::string(LUMIVANE_TEST_PLUGIN_DIR) + "Trell-Net.so";
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, library) << dlerror();
    auto entry = reinterpret_cast<PluginMainFunc>(dlsym(library, "plugin_main"));
    ASSERT_NE(nullptr, entry);
    EffectCommunicator com{};
    com.command = ComGetExtensionTag;
    EXPECT_EQ(0, entry(&com));
    EXPECT_EQ(kTagService, (int32_t)com.result);
    // The communicator is reused, so its result still holds the tag until this call writes the
    // service code over it.
    com.command = ComReadServiceName;
    entry(&com);
    EXPECT_EQ(kServiceTrellNet, (int32_t)com.result);
    dlclose(library);
}
