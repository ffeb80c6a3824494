/*
 * Checks FileSystemServiceImpl's folder layout and its path and name helpers inside a TempHome.
 * The fixture sets the program path to bin/Lumivane under that home before each test and back to
 * empty afterwards. Install folders therefore derive from bin/.., and the expected user folders
 * sit under the same home. Each test builds its own service, whose constructor makes the settings
 * and log folders.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "TempHome.h"
#include "core/FileSystemServiceImpl.h"
#include "core/Trace.h"

namespace fs = std::filesystem;

namespace {

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override { FileSystemServiceImpl::setAppPathForTesting(home.path() + "/bin/Lumivane"); }
    void TearDown() override { FileSystemServiceImpl::setAppPathForTesting(""); }
    TempHome home;
};

// Install folders keep the unresolved bin/.. prefix. User data, settings and logs follow the
// home's .local/share, .config and .local/state folders. Every folder ends in a separator; the
// archives and the program do not.
TEST_F(FileSystemTest, FoldersFollowTheProgramAndTheUsersXdgFolders) {
    FileSystemServiceImpl service;
    const std::string h = home.path();
    struct Case {
        const char* name;
        std::string actual, expected;
    } cases[] = {
        {"plugins", service.getPluginsPathStr(), h + "/bin/../lib/lumivane/plugins/"},
        {"midi feedback", service.getMidiFeedbackPathStr(), h + "/bin/../share/lumivane/MidiFeedback/"},
        {"patterns", service.getPatternsPathStr(), h + "/bin/../share/lumivane/Patterns/"},
        {"documents", service.getDocumentsPathStr(), h + "/bin/../share/lumivane/documents/"},
        {"resources archive", service.getResourcesArchivePath(), h + "/bin/../share/lumivane/resources.dat"},
        {"templates archive", service.getKeyMappingResourcesArchivePath(),
         h + "/bin/../share/lumivane/controllerTemplates.dat"},
        {"data", service.getDataFolderPath(), h + "/.local/share/Zandrel/Lumivane/"},
        {"projects", service.getProjectsPathStr(), h + "/.local/share/Zandrel/Lumivane/Projects/"},
        {"templates", service.getKeyMappingsPathStr(), h + "/.local/share/Zandrel/Lumivane/Templates/"},
        {"videos", service.getVideosPathStr(), h + "/.local/share/Zandrel/Lumivane/Videos/01/"},
        {"settings", service.getSettingsPathStr(), h + "/.config/Lumivane/"},
        {"logs", service.getLogPathStr(), h + "/.local/state/Zandrel/Lumivane/"},
        {"program", service.getAppPathStr(), h + "/bin/Lumivane"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
    // The constructor makes the settings and log folders, private to the user.
    for (const std::string& folder : {service.getSettingsPathStr(), service.getLogPathStr()}) {
        struct stat s;
        ASSERT_EQ(stat(folder.c_str(), &s), 0) << folder;
        // Only the owner may read, write or enter these folders.
        EXPECT_EQ(s.st_mode & 0777, 0700u) << folder;
    }
}

TEST_F(FileSystemTest, CreateDirectoryMakesOnlyPrefixesEndingInASeparator) {
    FileSystemServiceImpl service;
    std::string base = home.path() + "/x";
    // Without a trailing separator the last part is not made: x and y are created, and z only once
    // the path ends in '/'.
    EXPECT_TRUE(service.createDirectory(base + "/y/z"));
    EXPECT_TRUE(service.dirExists(base + "/y"));
    EXPECT_FALSE(service.dirExists(base + "/y/z"));
    EXPECT_TRUE(service.createDirectory(base + "/y/z/"));
    EXPECT_TRUE(service.dirExists(base + "/y/z"));
    struct stat s;
    stat((base + "/y/z").c_str(), &s);
    EXPECT_EQ(s.st_mode & 0022, 0u);  // never world- or group-writable
    std::ofstream(base + "/file") << "x";
    // A regular file in the path makes creation fail.
    EXPECT_FALSE(service.createDirectory(base + "/file/sub/"));
}

TEST_F(FileSystemTest, DeleteRemovesOnlyProjectOrMappingFoldersInsideTheDataFolder) {
    FileSystemServiceImpl service;
    std::string projects = service.getProjectsPathStr();
    fs::create_directories(projects + "Show/sub");
    std::ofstream(projects + "Show/sub/f.xml") << "x";
    fs::create_directories(home.path() + "/elsewhere/Projects/Keep");
    struct Case {
        const char* name;
        std::string path;
        bool result;
    } cases[] = {
        {"outside the data folder", home.path() + "/elsewhere/Projects/Keep/", false},
        {"escaping with ..", projects + "../../../../../elsewhere/Projects/Keep/", false},
        {"neither Projects nor Mappings", service.getDataFolderPath() + "Templates/", false},
        {"the projects folder itself", projects, false},
        {"the projects folder by ..", projects + "Show/../", false},
        {"a project folder", projects + "Show/", true},
    };
    // Success needs a folder strictly below Projects or Mappings of the data folder once .. is
    // resolved. A Projects folder elsewhere, Templates, and Projects itself, also when reached as
    // Show/../, are all refused, and the true case removes Show with its contents.
    for (const Case& c : cases) EXPECT_EQ(service.deleteDirWithFiles(c.path), c.result) << c.name;
    EXPECT_FALSE(fs::exists(projects + "Show"));
    EXPECT_TRUE(fs::exists(home.path() + "/elsewhere/Projects/Keep"));
    EXPECT_TRUE(fs::exists(projects));
}

TEST_F(FileSystemTest, CopyCopiesTreesAndReportsFailure) {
    FileSystemServiceImpl service;
    std::string root = home.path() + "/copy/";
    fs::create_directories(root + "A/inner");
    std::ofstream(root + "A/inner/f.txt") << "data";
    // A source with a trailing separator copies its contents into the new B. A without one, copied
    // into the existing C, lands as C/A.
    EXPECT_TRUE(service.copyFiles(root + "A/", root + "B"));
    EXPECT_TRUE(fs::exists(root + "B/inner/f.txt"));
    fs::create_directories(root + "C");
    EXPECT_TRUE(service.copyFiles(root + "A", root + "C"));
    EXPECT_TRUE(fs::exists(root + "C/A/inner/f.txt"));
    // A missing source, or a destination whose parent folder does not exist, returns false.
    EXPECT_FALSE(service.copyFiles(root + "missing", root + "D"));
    EXPECT_FALSE(service.copyFiles(root + "A", root + "no/such/parent/E"));
}

TEST_F(FileSystemTest, NameChecks) {
    FileSystemServiceImpl service;
    struct Case {
        const char* name;
        bool allowed;
    } cases[] = {
        {"a.b", true},   {"Show 001", true}, {"no dot", true}, {".hidden", false}, {"a:b", false},
        {"dir/.x", false}, {"dir/x", false}, {"", false},      {".", false},       {"..", false},
        {"tab\there", false},
    };
    // Names that are empty, start with a dot, or hold ':', '/' or a tab are refused, as are '.'
    // and '..'. Names with spaces or without a dot pass.
    for (const Case& c : cases) EXPECT_EQ(service.isNameAllowed(c.name), c.allowed) << "'" << c.name << "'";
}

TEST_F(FileSystemTest, PathsStayInsideTheirFolder) {
    FileSystemServiceImpl service;
    std::string folder = home.path() + "/p/";
    struct Case {
        std::string path;
        bool inside;
    } cases[] = {
        {folder + "a.xml", true},     {folder + "sub/../a.xml", true}, {folder + "../a.xml", false},
        {folder, false},              {home.path() + "/pp/a", false},  {"/etc/passwd", false},
    };
    // Inside means strictly below folder once .. is resolved. The folder itself, its parent and
    // the sibling /pp that shares its prefix are all outside.
    for (const Case& c : cases) EXPECT_EQ(service.isPathInsideFolder(c.path, folder), c.inside) << c.path;
}

TEST_F(FileSystemTest, FileNamesAndFolderListing) {
    FileSystemServiceImpl service;
    // The folder and the given extension are cut off. A different extension, or a path shorter
    // than the extension, gives an empty name.
    EXPECT_EQ(service.getFilenameFromPath("/p/Show.xml", ".xml"), "Show");
    EXPECT_EQ(service.getFilenameFromPath("Show.xml", ".xml"), "Show");
    EXPECT_EQ(service.getFilenameFromPath("/p/Show.txt", ".xml"), "");
    EXPECT_EQ(service.getFilenameFromPath("ml", ".xml"), "");
    std::string folder = home.path() + "/list/";
    fs::create_directories(folder);
    for (const char* n : {"a.xml", "bxml", "c.txt"}) std::ofstream(folder + n) << "";
    // The extension is matched as a plain suffix without the dot, so bxml is listed and c.txt is
    // not. A missing folder lists nothing.
    std::vector<std::string> files = service.getFilesInFolder(folder, "xml");
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"a.xml", "bxml"}));
    EXPECT_TRUE(service.getFilesInFolder(home.path() + "/none/", "xml").empty());
}

}  // namespace
