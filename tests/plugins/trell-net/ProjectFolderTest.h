#pragma once
// A project folder in a temporary home for tests of the mapping file, with
// the plug-in's log captured. The test runs in a namespace of its own with
// only a loopback: nothing a server opens can reach a network.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "NetworkLab.h"
#include "TempHome.h"
#include "TrellNetTestHelpers.h"

class ProjectFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!NetworkLab::available(&why)) GTEST_SKIP() << "Skipped: " << why;
        ASSERT_TRUE(lab.createIsolated(&why)) << why;
        guard = std::make_unique<NamespaceGuard>(lab, true);
        ASSERT_TRUE(guard->ok());
        folder = home.path() + "/project";
        mkdir(folder.c_str(), 0755);
        path = folder + "/Mapping.trn";
    }
    void TearDown() override { guard.reset(); }

    TempHome home;
    LogCapture log;
    NetworkLab lab;
    std::unique_ptr<NamespaceGuard> guard;
    std::string folder, path;
};
