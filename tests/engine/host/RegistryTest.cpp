/*
 * Checks CEffectRegistry as built by Init_EffectsRegistry from a temporary folder of test
 * plug-ins. It covers which files load, the order of service providers and of their start, how
 * references between providers order them, and what is logged for cycles, duplicates, unreadable
 * entries and a missing folder. PluginLines captures the texts plug-ins send through the
 * application log callback, and RecordingLogger captures what Trace logs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PluginFolder.h"
#include "RecordingLogger.h"
#include "core/T_StaticSingleton.h"
#include "core/Trace.h"
#include "core/CEffectRegistry.h"
#include "core/HostFunctions.h"
#include "services.h"

namespace {

int code(const char (&s)[5]) { return fourCharCode(s); }
// Packs the first four bytes with s[0] in the top byte, in the same order as the string. It takes
// a plain pointer, which the initializer_list loop below needs because its elements cannot bind to
// an array reference.
int code4(const char* s) {
    return static_cast<int>((unsigned(uint8_t(s[0])) << 24) | (unsigned(uint8_t(s[1])) << 16) |
                            (unsigned(uint8_t(s[2])) << 8) | unsigned(uint8_t(s[3])));
}

class RegistryTest : public ::testing::Test {
protected:
    // Each test starts with no captured plug-in lines and the callback set; TearDown clears the
    // callback so later tests log nowhere.
    void SetUp() override {
        PluginLines::lines().clear();
        SetApplicationLogCallback(&PluginLines::callback);
    }
    void TearDown() override { SetApplicationLogCallback(nullptr); }

    std::vector<int> serviceOrder(const CEffectRegistry& registry) {
        std::vector<int> codes;
        for (CServiceProvider* p : registry.getServiceProviders()) codes.push_back(p->getServiceCode());
        return codes;
    }
    PluginFolder folder;
};

TEST_F(RegistryTest, ServiceListIsReverseDirectoryOrderAndInitFollowsIt) {
    folder.add("fake_a", "a.so");
    folder.add("fake_b", "b.so");
    std::vector<std::string> listed = folder.listed();
    ASSERT_EQ(listed.size(), 2u);
    std::unique_ptr<CEffectRegistry> registry(Init_EffectsRegistry(folder.path.c_str()));
    registry->startServices();
    std::vector<int> expected;
    std::vector<std::string> expectedInit;
    // Directory order is not fixed, so the expected codes and init lines are built by walking the
    // listing backwards.
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
        bool isA = *it == "a.so";
        expected.push_back(isA ? code("FAKA") : code("FAKB"));
        expectedInit.push_back(isA ? "init FAKA\n" : "init FAKB\n");
    }
    EXPECT_EQ(serviceOrder(*registry), expected);
    EXPECT_EQ(PluginLines::lines(), expectedInit);
    EXPECT_NE(registry->getService(code("FAKA")), nullptr);
    // After init, the global host data points at this registry.
    EXPECT_EQ(gZandrelData.registry, registry.get());
}

TEST(RegistrySort, PlacesEachProviderAfterThoseItReferences) {
    // X references Z; listed X, Y, Z the order becomes Y, Z, X.
    PluginFolder folder;
    folder.add("fake_x", "x.so");
    folder.add("fake_y", "y.so");
    folder.add("fake_z", "z.so");
    PluginLines::lines().clear();
    SetApplicationLogCallback(&PluginLines::callback);
    std::unique_ptr<CEffectRegistry> registry(Init_EffectsRegistry(folder.path.c_str()));
    registry->startServices();
    SetApplicationLogCallback(nullptr);
    const auto& providers = registry->getServiceProviders();
    auto position = [&](int c) {
        for (size_t i = 0; i < providers.size(); ++i)
            if (providers[i]->getServiceCode() == c) return static_cast<int>(i);
        return -1;
    };
    EXPECT_LT(position(code("FAKZ")), position(code("FAKX")));
    auto& lines = PluginLines::lines();
    auto at = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) - lines.begin(); };
    EXPECT_LT(at("init FAKZ\n"), at("init FAKX\n"));
    // There are three lines because each provider is started exactly once.
    EXPECT_EQ(lines.size(), 3u);
}

TEST(RegistrySort, ListedXYZGivesYZX) {
    // Drive the sort directly with the list order of the example.
    PluginFolder folder;
    folder.add("fake_x", "x.so");
    folder.add("fake_y", "y.so");
    folder.add("fake_z", "z.so");
    std::unique_ptr<CEffectRegistry> registry(Init_EffectsRegistry(folder.path.c_str()));
    std::vector<CServiceProvider*> list;
    // Collects the providers in X, Y, Z order, whatever order the registry listed them in.
    for (const char* c : {"FAKX", "FAKY", "FAKZ"})
        for (CServiceProvider* p : registry->getServiceProviders())
            if (p->getServiceCode() == code4(c)) list.push_back(p);
    ASSERT_EQ(list.size(), 3u);
    // The sort reorders the list in place and returns false when a cycle blocks it.
    ASSERT_TRUE(CServiceProvider::sortByReference(list));
    EXPECT_EQ(list[0]->getServiceCode(), code("FAKY"));
    EXPECT_EQ(list[1]->getServiceCode(), code("FAKZ"));
    EXPECT_EQ(list[2]->getServiceCode(), code("FAKX"));
}

TEST(RegistrySort, CyclesAndSelfReferencesFailButEveryProviderStillStarts) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> fakes;
        bool sorts;
    };
    const Case cases[] = {
        {"mutual references", {{"fake_c", "c.so"}, {"fake_d", "d.so"}}, false},
        {"self reference", {{"fake_self", "s.so"}}, false},
        {"reference to a code nobody provides", {{"fake_nobody", "n.so"}, {"fake_a", "a.so"}}, true},
    };
    for (const Case& c : cases) {
        PluginFolder folder;
        for (auto& f : c.fakes) folder.add(f.first, f.second);
        std::unique_ptr<CEffectRegistry> registry(Init_EffectsRegistry(folder.path.c_str()));
        // This is a copy, so sorting it leaves the registry's own order for startServices.
        std::vector<CServiceProvider*> list = registry->getServiceProviders();
        EXPECT_EQ(CServiceProvider::sortByReference(list), c.sorts) << c.name;
        registry->startServices();
        // Even when the sort fails, every provider ends up started.
        for (CServiceProvider* p : registry->getServiceProviders()) EXPECT_TRUE(p->isStarted()) << c.name;
    }
}

TEST(Registry, LoadsOnlyTheLibrarySuffixIgnoringCase) {
    PluginFolder folder;
    folder.add("fake_a", "upper.SO");
    folder.add("fake_b", "b.so.txt");
    folder.add("fake_y", "noext");
    testing::internal::CaptureStdout();
    std::unique_ptr<CEffectRegistry> registry(Init_EffectsRegistry(folder.path.c_str()));
    std::string out = testing::internal::GetCapturedStdout();
    // Only upper.SO loads: the suffix test ignores case but needs the name to end in the suffix,
    // so b.so.txt and noext are passed over.
    ASSERT_EQ(registry->getServiceProviders().size(), 1u);
    EXPECT_EQ(registry->getServiceProviders()[0]->getServiceCode(), code("FAKA"));
    // A service library is opened once; its provider takes it over.
    std::string path = folder.path + "upper.SO";
    EXPECT_EQ(out, "Did open " + path + "\n");
}

TEST(Registry, DropsLibrariesWithoutEntryAndKeepsEffectKinds) {
    PluginFolder folder;
    folder.add("fake_noentry", "none.so");
    folder.add("fake_effect", "effect.so");
    testing::internal::CaptureStdout();
    std::unique_ptr<CEffectRegistry> registry(Init_EffectsRegistry(folder.path.c_str()));
    std::string out = testing::internal::GetCapturedStdout();
    // A library without an entry point is opened, reported and released. The effect library counts
    // as an effect and adds no provider.
    EXPECT_TRUE(registry->getServiceProviders().empty());
    EXPECT_EQ(registry->getEffectCount(), 1);
    std::string none = folder.path + "none.so";
    EXPECT_NE(out.find("Did open " + none + "\nCould not find the entry point of the plugin! " + none +
                       "\nReleasing " + none + "\n"),
              std::string::npos)
        << out;
}

TEST(Registry, RefusedOrBadlyVersionedProvidersAreNeverFound) {
    PluginFolder folder;
    folder.add("fake_refuse", "r.so");
    folder.add("fake_badversion", "v.so");
    folder.add("fake_a", "a.so");
    std::unique_ptr<CEffectRegistry> registry(Init_EffectsRegistry(folder.path.c_str()));
    registry->startServices();
    // Neither a provider that refused init nor one with a wrong table version can be looked up,
    // and code 0 finds nothing.
    EXPECT_EQ(registry->getService(code("FAKR")), nullptr);
    EXPECT_EQ(registry->getService(code("FAKV")), nullptr);
    EXPECT_NE(registry->getService(code("FAKA")), nullptr);
    EXPECT_EQ(registry->getService(0), nullptr);
}

TEST(Registry, MissingOrEmptyFolderLeavesItEmptyAndSaysWhy) {
    struct Case {
        std::string folder;
        const char* reason;  // the system's own words, in the log
    };
    // This is kept for the whole loop so that a.so exists and the third path runs through a file.
    PluginFolder file;
    file.add("fake_a", "a.so");
    // The cases are an empty path, a path that does not exist, and one that uses a file as a
    // folder. Each writes the same line to stderr and logs the system's reason.
    const Case cases[] = {
        {"", "No plug-ins folder"},
        {"/nonexistent-lumivane-folder/", "No such file or directory"},
        {file.path + "a.so/", "Not a directory"},
    };
    for (const Case& c : cases) {
        auto logger = std::make_shared<RecordingLogger>();
        T_StaticSingleton<Trace>::Instance().setLogger(logger);
        testing::internal::CaptureStderr();
        std::unique_ptr<CEffectRegistry> registry(Init_EffectsRegistry(c.folder.c_str()));
        std::string err = testing::internal::GetCapturedStderr();
        T_StaticSingleton<Trace>::Instance().setLogger(nullptr);
        EXPECT_TRUE(registry->getServiceProviders().empty()) << c.folder;
        EXPECT_NE(err.find("Error opening file"), std::string::npos) << c.folder;
        EXPECT_TRUE(logger->logged(c.reason)) << c.folder << ": " << logger->all();
    }
}

// The logger is installed in Trace for each test and removed afterwards; errors() and all() read
// back what the registry logged.
class RegistryLogTest : public ::testing::Test {
protected:
    void SetUp() override { T_StaticSingleton<Trace>::Instance().setLogger(logger); }
    void TearDown() override { T_StaticSingleton<Trace>::Instance().setLogger(nullptr); }
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    PluginFolder folder;
};

TEST_F(RegistryLogTest, UnreadableEntriesAreSkippedAndTheRestLoads) {
    // Entries named to come first in most listings, and in any case among the real ones.
    std::filesystem::create_symlink(folder.path + "gone.so", folder.path + "0-dangling.so");
    std::filesystem::create_symlink("0-loop.so", folder.path + "0-loop.so");
    std::filesystem::create_directory(folder.path + "0-folder.so");
    folder.add("fake_a", "a.so");
    folder.add("fake_b", "b.so");
    std::filesystem::create_symlink(folder.path + "a.so", folder.path + "z-link-to-a.so");
    testing::internal::CaptureStderr();
    std::unique_ptr<CEffectRegistry> registry(Init_EffectsRegistry(folder.path.c_str()));
    // stderr is captured only to keep the output out of the test log.
    testing::internal::GetCapturedStderr();
    registry->startServices();
    EXPECT_NE(registry->getService(code("FAKA")), nullptr) << logger->all();
    EXPECT_NE(registry->getService(code("FAKB")), nullptr) << logger->all();
    EXPECT_EQ(registry->getServiceProviders().size(), 2u) << "a library linked under two names loads once";
    EXPECT_TRUE(logger->logged("0-dangling.so skipped: No such file or directory")) << logger->all();
    EXPECT_TRUE(logger->logged("0-loop.so skipped: Too many levels of symbolic links")) << logger->all();
    EXPECT_TRUE(logger->logged("0-folder.so skipped: not a file")) << logger->all();
    EXPECT_TRUE(logger->contains("z-link-to-a.so skipped: the same library")) << logger->all();
}

TEST_F(RegistryLogTest, AFolderPathLongerThanAnyFixedBufferStillLoads) {
    std::string deep = folder.path;
    // Each round adds a 200-character folder plus a separator, 201 characters, which stays below
    // the usual 255-byte name limit. A temporary path of a few dozen characters needs eight rounds
    // to pass 1500.
    while (deep.size() < 1500) {
        deep += std::string(200, 'd') + "/";
        std::filesystem::create_directory(deep);
    }
    std::filesystem::copy_file(std::string(FAKE_PLUGIN_DIR) + "fake_a.so", deep + "a.so");
    std::unique_ptr<CEffectRegistry> registry(Init_EffectsRegistry(deep.c_str()));
    registry->startServices();
    ASSERT_EQ(registry->getServiceProviders().size(), 1u) << logger->all();
    // The provider keeps the full path it was loaded from.
    EXPECT_EQ(registry->getServiceProviders()[0]->getPath(), deep + "a.so");
    EXPECT_NE(registry->getService(code("FAKA")), nullptr);
}

TEST_F(RegistryLogTest, ACycleIsLoggedWithTheProvidersInIt) {
    folder.add("fake_c", "c.so");
    folder.add("fake_d", "d.so");
    folder.add("fake_a", "a.so");
    std::unique_ptr<CEffectRegistry> registry(Init_EffectsRegistry(folder.path.c_str()));
    registry->startServices();
    std::vector<std::string> errors = logger->errors();
    // There must be exactly one error, naming each provider in the cycle by code and path.
    ASSERT_EQ(errors.size(), 1u) << logger->all();
    EXPECT_NE(errors[0].find("'FAKC' (" + folder.path + "c.so)"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("'FAKD' (" + folder.path + "d.so)"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find("FAKA"), std::string::npos) << "only the providers in the cycle: " << errors[0];
    EXPECT_NE(errors[0].find("cycle"), std::string::npos) << errors[0];
    // The cycle is logged, yet all three providers start.
    for (CServiceProvider* p : registry->getServiceProviders()) EXPECT_TRUE(p->isStarted());
}

TEST_F(RegistryLogTest, TwoProvidersOfOneCodeAreLoggedAndTheFirstIsBound) {
    folder.add("fake_a", "first.so");
    folder.add("fake_a", "second.so");
    folder.add("fake_b", "b.so");
    std::unique_ptr<CEffectRegistry> registry(Init_EffectsRegistry(folder.path.c_str()));
    registry->startServices();
    CServiceProvider* bound = nullptr;
    CServiceProvider* left = nullptr;
    for (CServiceProvider* p : registry->getServiceProviders()) {
        if (p->getServiceCode() != code("FAKA")) continue;
        (bound ? left : bound) = p;
    }
    ASSERT_TRUE(bound && left);
    // Lookup by code returns the provider that comes first in the registry's list.
    EXPECT_EQ(registry->getServiceProvider(code("FAKA")), bound);
    std::vector<std::string> errors = logger->errors();
    ASSERT_EQ(errors.size(), 1u) << logger->all();
    EXPECT_EQ(errors[0], "Service 'FAKA' is offered twice: " + bound->getPath() + " is bound, " + left->getPath() +
                             " is left out.");
}

TEST(Registry, PluginsFindEachOtherThroughTheHost) {
    PluginFolder folder;
    folder.add("fake_a", "a.so");
    std::unique_ptr<CEffectRegistry> registry(Init_EffectsRegistry(folder.path.c_str()));
    registry->startServices();
    CServiceProvider* provider = registry->getServiceProvider(code("FAKA"));
    ASSERT_NE(provider, nullptr);
    // The registry lookup host function is how one plug-in reaches another's service. Given the
    // provider's own communicator, it returns what the registry returns; a null communicator or an
    // unknown code gives null.
    auto lookup = reinterpret_cast<RegistryGetServiceFunc>(GetZandrelFunction(ComFuncRegistryGetService));
    EXPECT_EQ(lookup(provider->getCommunicator(), code("FAKA")), registry->getService(code("FAKA")));
    EXPECT_EQ(lookup(provider->getCommunicator(), code("NONE")), nullptr);
    EXPECT_EQ(lookup(nullptr, code("FAKA")), nullptr);
}

}  // namespace
