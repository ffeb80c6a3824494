// The main of every interface test program: the program's application object
// on the offscreen platform with a single 1920x1080 screen, then the tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/LumivaneApplication.h"

#include "common/ProgramStartup.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string folder = (std::filesystem::temp_directory_path() / "lumivane-screen-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 2;
    std::string config = folder + "/screen.json";
    std::ofstream(config) << R"({ "screens": [ { "name": "screen", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                             R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })";
    // A run under a display server (screenshots under Xvfb) keeps its platform.
    const char* platform = getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) != "xcb")
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
    registerResources();
    int code = 0;
    {
        LumivaneApplication application(argc, argv);
        setApplicationIdentity(application);
        code = RUN_ALL_TESTS();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return code;
}
