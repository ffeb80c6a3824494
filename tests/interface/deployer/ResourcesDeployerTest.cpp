// Unpacking of the resource archives: what is refused, that a refused or broken
// archive leaves the destination as it was, and that nothing is left beside it.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "FileContents.h"
#include "InterfaceWorld.h"
#include "ZipFiles.h"
#include "common/ResourcesDeployer.h"

namespace fs = std::filesystem;

namespace {

// Parent folders are created first, so a fixture can place a file at any depth, even one whose
// folders do not exist yet; the binary stream writes the text byte for byte.
void writeFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Every path under folder with the content of its files ("/" for folders).
std::map<std::string, std::string> snapshot(const std::string& folder) {
    // The map is keyed by the path relative to folder and kept sorted, so two snapshots of the
    // same folder compare equal with EXPECT_EQ whatever order the directory listing gives.
    std::map<std::string, std::string> all;
    std::error_code ec;
    // With the error_code overload, a folder that is missing or cannot be read yields the end
    // iterator, so the snapshot comes back empty instead of throwing.
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator(); ++it) {
        std::string relative = fs::relative(it->path(), folder).string();
        // Folders map to "/" so that an empty folder is still visible in the snapshot;
        // fs::relative gives no trailing slash, so a folder "Empty/" is looked up as "Empty".
        all[relative] = it->is_directory() ? "/" : readFile(it->path().string());
    }
    return all;
}

// Overwrites four bytes at the given offset, least significant first, which is the order zip
// headers use: 0x7FFFFFF0 becomes F0 FF FF 7F. The string must already hold at + 4 bytes.
void putLittleEndian32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

class ResourcesDeployerTest : public InterfaceWorld {
protected:
    void SetUp() override {
        InterfaceWorld::SetUp();
        // The trailing slash matters to leftovers: the first parent_path of
        // ".../Zandrel/Lumivane/" is ".../Zandrel/Lumivane" and the second is ".../Zandrel", the
        // folder beside the destination.
        destination = home.path() + "/data/Zandrel/Lumivane/";
        archive = home.path() + "/archive.dat";
        // What the user already has must survive any unpacking.
        writeFile(destination + "Projects/Show/Project.xml", "<project/>");
        writeFile(destination + "Videos/01/Old.mp4", "old video");
    }

    // A fresh deployer is made for each call, so no state carries over between the cases of a
    // loop.
    bool deploy() { return ResourcesDeployer().deploy(archive, destination); }

    // Nothing of the unpacking stays beside the destination.
    std::vector<std::string> leftovers() {
        // Lists everything in the destination's parent except the destination itself, so any
        // temporary folder or file the unpacking leaves beside it shows up here.
        std::vector<std::string> names;
        for (const auto& item : fs::directory_iterator(fs::path(destination).parent_path().parent_path()))
            if (item.path().filename() != "Lumivane") names.push_back(item.path().filename().string());
        return names;
    }

    std::string destination, archive;
};

TEST_F(ResourcesDeployerTest, UnpacksEveryEntryIntoTheDestination) {
    // The folder entries carry a folder mode. "./Templates//Keys.xml" checks that a leading "./"
    // and a doubled slash are folded away, and the entry for Old.mp4 overwrites the "old video"
    // written in SetUp.
    ASSERT_TRUE(writeZip(archive, {{"Videos/", "", 040755},
                                   {"Videos/01/", "", 040755},
                                   {"Videos/01/Bars.mp4", std::string(200000, 'b')},
                                   {"Videos/01/Old.mp4", "new video"},
                                   {"Templates/Pads.xml", "<Key_Mappings/>"},
                                   {"./Templates//Keys.xml", "<Key_Mappings description=\"k\"/>"},
                                   {"Empty/", "", 040755}}));
    ASSERT_TRUE(deploy()) << logger->all();
    auto files = snapshot(destination);
    EXPECT_EQ(files["Videos/01/Bars.mp4"], std::string(200000, 'b'));
    EXPECT_EQ(files["Videos/01/Old.mp4"], "new video") << "a shipped file replaces its older copy";
    EXPECT_EQ(files["Templates/Pads.xml"], "<Key_Mappings/>");
    EXPECT_EQ(files["Templates/Keys.xml"], "<Key_Mappings description=\"k\"/>");
    EXPECT_EQ(files["Empty"], "/");
    EXPECT_EQ(files["Projects/Show/Project.xml"], "<project/>");
    EXPECT_TRUE(leftovers().empty());
    // Masking with perms::all drops the type bits, leaving rw-r--r-- as the mode an unpacked file
    // is expected to get.
    EXPECT_EQ(fs::status(destination + "Templates/Pads.xml").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// A file in the way that differs from the shipped one is the user's: it stays
// under a name of its own beside the shipped file, which takes its place, and
// the log says where each is. One that is the same is simply replaced.
TEST_F(ResourcesDeployerTest, AFileThatDiffersFromTheShippedOneIsKeptBesideIt) {
    const std::string shipped = "<Key_Mappings description=\"shipped\"/>";
    const std::string keys = destination + "Templates/Keys.xml";
    struct Case {
        const char* name;
        std::map<std::string, std::string> before;  // relative path, content
        std::map<std::string, std::string> after;
        const char* keptAs;  // the kept copy the log names, or nothing logged
    } cases[] = {
        {"the same as shipped", {{"Templates/Keys.xml", shipped}}, {{"Templates/Keys.xml", shipped}}, nullptr},
        {"changed by the user",
         {{"Templates/Keys.xml", "mine"}},
         {{"Templates/Keys.xml", shipped}, {"Templates/Keys (changed).xml", "mine"}},
         "Templates/Keys (changed).xml"},
        {"an earlier kept copy of other content stays",
         {{"Templates/Keys.xml", "mine again"}, {"Templates/Keys (changed).xml", "mine"}},
         {{"Templates/Keys.xml", shipped},
          {"Templates/Keys (changed).xml", "mine"},
          {"Templates/Keys (changed 2).xml", "mine again"}},
         "Templates/Keys (changed 2).xml"},
        {"an earlier kept copy of the same content is named again",
         {{"Templates/Keys.xml", "mine"}, {"Templates/Keys (changed).xml", "mine"}},
         {{"Templates/Keys.xml", shipped}, {"Templates/Keys (changed).xml", "mine"}},
         "Templates/Keys (changed).xml"},
        {"an empty file", {{"Templates/Keys.xml", ""}}, {{"Templates/Keys.xml", shipped}, {"Templates/Keys (changed).xml", ""}},
         "Templates/Keys (changed).xml"},
    };
    // The archive is written once and serves every case. Its Old.mp4 equals the user's copy from
    // SetUp, so each case also checks that an identical file is replaced without any kept copy.
    ASSERT_TRUE(writeZip(archive, {{"Templates/Keys.xml", shipped}, {"Videos/01/Old.mp4", "old video"}}));
    for (const Case& c : cases) {
        // Templates is cleared so that kept copies from an earlier case cannot leak into the next
        // one; the Videos folder is left alone.
        fs::remove_all(destination + "Templates");
        for (const auto& [path, content] : c.before) writeFile(destination + path, content);
        logger->clear();
        ASSERT_TRUE(deploy()) << c.name << ": " << logger->all();
        std::map<std::string, std::string> templates;
        // rfind with position 0 is a prefix test, so only paths under Templates/ are compared
        // against the case's expected files.
        for (const auto& [path, content] : snapshot(destination))
            if (path.rfind("Templates/", 0) == 0) templates[path] = content;
        EXPECT_EQ(templates, c.after) << c.name;
        EXPECT_EQ(readFile(destination + "Videos/01/Old.mp4"), "old video") << c.name;
        EXPECT_FALSE(fs::exists(destination + "Videos/01/Old (changed).mp4")) << c.name << ": the same file is no copy";
        if (c.keptAs) {
            // The whole log line is compared. The found file and the shipped one are both named by
            // keys, because the shipped file takes the place where the user's file stood.
            const std::string line = "The file found at " + keys + " differed from the shipped one: it is kept as " +
                                     destination + c.keptAs + " and the shipped one is at " + keys;
            EXPECT_EQ(logger->userLogs(), std::vector<std::string>{line}) << c.name;
        } else {
            EXPECT_TRUE(logger->userLogs().empty()) << c.name << ": " << logger->all();
        }
        EXPECT_TRUE(logger->errors().empty()) << c.name << ": " << logger->all();
        EXPECT_TRUE(leftovers().empty()) << c.name;
    }
}

TEST_F(ResourcesDeployerTest, ADestinationThatDoesNotExistYetIsMade) {
    // This removes the user files from SetUp as well, so the deployer has to create every folder
    // down to Videos/01 itself.
    fs::remove_all(destination);
    ASSERT_TRUE(writeZip(archive, {{"Videos/01/Bars.mp4", "bars"}}));
    ASSERT_TRUE(deploy()) << logger->all();
    EXPECT_EQ(readFile(destination + "Videos/01/Bars.mp4"), "bars");
}

TEST_F(ResourcesDeployerTest, RefusedArchivesChangeNothing) {
    const std::string good = "Videos/01/Good.mp4";
    struct Case {
        const char* name;
        std::vector<ZipEntry> entries;
        const char* logged;
    } cases[] = {
        {"escaping entry", {{good, "g"}, {"../x", "escaped"}}, "leads out of the destination"},
        {"escaping deeper", {{good, "g"}, {"Videos/../../../x", "escaped"}}, "leads out of the destination"},
        {"escaping with backslashes", {{good, "g"}, {"Videos\\..\\..\\x", "escaped"}}, "leads out of the destination"},
        {"absolute entry", {{good, "g"}, {"/tmp/lumivane-absolute", "abs"}}, "absolute name"},
        {"drive letter", {{good, "g"}, {"C:/x", "abs"}}, "absolute name"},
        {"symbolic link", {{good, "g"}, {"Videos/01/link", "/etc/passwd", 0120777}}, "is a link"},
        {"device node", {{good, "g"}, {"Videos/01/dev", "", 0020644}}, "not a file or folder"},
        {"control character", {{good, "g"}, {"Videos/01/a\nb", "x"}}, "control character"},
        {"same name twice", {{good, "g"}, {"Videos/01//Good.mp4", "again"}}, "appears twice"},
        {"no entries", {}, "not unpacked"},
        {"folders only", {{"Videos/", "", 040755}, {"Videos/01/", "", 040755}}, "holds no file"},
    };
    // The snapshot is taken once before the loop; every refused case must leave the destination
    // exactly like this.
    const auto before = snapshot(destination);
    for (const Case& c : cases) {
        ASSERT_TRUE(writeZip(archive, c.entries)) << c.name;
        logger->clear();
        EXPECT_FALSE(deploy()) << c.name;
        EXPECT_TRUE(logger->logged(c.logged)) << c.name << ": " << logger->all();
        EXPECT_EQ(snapshot(destination), before) << c.name;
        EXPECT_TRUE(leftovers().empty()) << c.name;
        // "../x" resolved from .../Zandrel/Lumivane/ lands at .../Zandrel/x. The backslash case
        // lands at the same place if its backslashes are taken as separators.
        EXPECT_FALSE(fs::exists(home.path() + "/data/Zandrel/x")) << c.name;
    }
    EXPECT_FALSE(fs::exists("/tmp/lumivane-absolute"));
}

TEST_F(ResourcesDeployerTest, BrokenArchivesChangeNothing) {
    std::string secondData(4000, 's');
    // The find below requires the second entry's 4000 bytes to lie in the file exactly as written,
    // so that single bytes of its data and headers can be changed.
    ASSERT_TRUE(writeZip(archive, {{"Videos/01/First.mp4", "first"}, {"Videos/01/Second.mp4", secondData, 0100644, true}}));
    const std::string bytes = readFile(archive);
    size_t data = bytes.find(secondData);
    ASSERT_NE(data, std::string::npos);
    // The last central directory signature belongs to the second entry, since the entries are
    // written in order.
    size_t central = bytes.rfind("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);

    std::string corrupt = bytes;
    // A single changed byte inside the data keeps the archive's structure readable, so only the
    // check of the content can catch it.
    corrupt[data + 2000] = 'X';
    // The second entry's sizes raised past the limit in both its headers.
    std::string bomb = bytes;
    // By the zip format, offset 24 in a central directory record holds the uncompressed size. The
    // next line sets offset 22 of the local header found just before the data, which holds the
    // same field there.
    putLittleEndian32(bomb, central + 24, 0x7FFFFFF0);
    putLittleEndian32(bomb, bytes.rfind("PK\x03\x04", data) + 22, 0x7FFFFFF0);
    struct Case {
        const char* name;
        std::string bytes;
        const char* logged;
    } cases[] = {
        {"missing file", "", "cannot be opened"},
        {"not a zip", "just some text, no archive", "cannot be opened"},
        {"cut in half", bytes.substr(0, bytes.size() / 2), "cannot be opened"},
        {"directory cut off", bytes.substr(0, central + 10) + bytes.substr(bytes.size() - 22), ""},
        {"spoilt data", corrupt, "is corrupt"},
        {"declared too large", bomb, "unpacks to more than"},
    };
    const auto before = snapshot(destination);
    for (const Case& c : cases) {
        fs::remove(archive);
        // The archive is removed for every case, and the missing-file case writes nothing back, so
        // the deployer finds no file at all.
        if (std::strcmp(c.name, "missing file") != 0) writeFile(archive, c.bytes);
        logger->clear();
        EXPECT_FALSE(deploy()) << c.name;
        EXPECT_TRUE(logger->logged(c.logged)) << c.name << ": " << logger->all();
        EXPECT_EQ(snapshot(destination), before) << c.name << ": the good first entry must not be moved in alone";
        EXPECT_TRUE(leftovers().empty()) << c.name;
    }
}

TEST_F(ResourcesDeployerTest, TooManyEntriesAreRefusedBeforeAnythingIsWritten) {
    std::vector<ZipEntry> entries;
    // The counter runs from 0 through MaxEntries inclusive, one entry more than allowed; for the
    // 4096 named in the log, that is 4097 entries.
    for (unsigned long long i = 0; i <= ResourcesDeployer::MaxEntries; ++i)
        entries.push_back({"Videos/01/" + std::to_string(i), ""});
    ASSERT_TRUE(writeZip(archive, entries));
    EXPECT_FALSE(deploy());
    EXPECT_TRUE(logger->logged("entries, more than the 4096 allowed")) << logger->all();
    EXPECT_FALSE(fs::exists(destination + "Videos/01/0"));
}

TEST_F(ResourcesDeployerTest, AFailedMoveRestoresWhatWasReplaced) {
    // A folder stands where the archive's second file must go: the first file,
    // already moved over the user's copy, is put back.
    fs::create_directories(destination + "Videos/01/Blocked.mp4");
    // Entries are unpacked in this order: Old.mp4 replaces the user's copy and Videos/02 is
    // created before Blocked.mp4 runs into the folder. Both of these steps have to be undone.
    ASSERT_TRUE(writeZip(archive, {{"Videos/01/Old.mp4", "new video"},
                                   {"Videos/02/Fresh.mp4", "fresh"},
                                   {"Videos/01/Blocked.mp4", "blocked"}}));
    const auto before = snapshot(destination);
    EXPECT_FALSE(deploy());
    EXPECT_TRUE(logger->logged("is a folder")) << logger->all();
    EXPECT_EQ(snapshot(destination), before);
    EXPECT_FALSE(fs::exists(destination + "Videos/02")) << "a folder made for the archive is taken away again";
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(ResourcesDeployerTest, ALinkInTheDestinationIsReplacedNotFollowed) {
    writeFile(home.path() + "/elsewhere/target.txt", "keep me");
    fs::create_directories(destination + "Templates");
    // The link points outside the destination. Writing through it would overwrite target.txt,
    // which the test checks is kept.
    fs::create_symlink(home.path() + "/elsewhere/target.txt", destination + "Templates/Pads.xml");
    ASSERT_TRUE(writeZip(archive, {{"Templates/Pads.xml", "<Key_Mappings/>"}}));
    ASSERT_TRUE(deploy()) << logger->all();
    EXPECT_FALSE(fs::is_symlink(destination + "Templates/Pads.xml"));
    EXPECT_EQ(readFile(destination + "Templates/Pads.xml"), "<Key_Mappings/>");
    EXPECT_EQ(readFile(home.path() + "/elsewhere/target.txt"), "keep me");
    // The link counts as differing from the shipped file, so it is kept under the "(changed)" name
    // and still points to the same target.
    EXPECT_EQ(fs::read_symlink(destination + "Templates/Pads (changed).xml"), home.path() + "/elsewhere/target.txt")
        << "the user's link is kept as a link";
}

// The destination is made only for an archive that is opened and listed
// whole, and a later failure takes the folders it made away again.
TEST_F(ResourcesDeployerTest, ARefusedArchiveLeavesNoNewDestinationBehind) {
    const std::string user = home.path() + "/data/Zandrel";
    std::string stored(4000, 's');
    ASSERT_TRUE(writeZip(archive, {{"Videos/01/Stored.mp4", stored, 0100644, true}}));
    std::string spoilt = readFile(archive);
    ASSERT_NE(spoilt.find(stored), std::string::npos);
    // The same single-byte change as in BrokenArchivesChangeNothing: the archive still opens and
    // lists, and only the content check fails.
    spoilt[spoilt.find(stored) + 2000] = 'X';
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<ZipEntry> entries;  // used when bytes is empty
        const char* logged;
    } cases[] = {
        {"not a zip", "just some text, no archive", {}, "cannot be opened"},
        {"escaping entry", "", {{"Videos/01/Good.mp4", "g"}, {"../x", "escaped"}}, "leads out of the destination"},
        {"spoilt data", spoilt, {}, "is corrupt"},
    };
    for (const Case& c : cases) {
        // With Zandrel removed, neither the destination nor its parent exists, so any folder that
        // is found afterwards was made by the deployer.
        fs::remove_all(user);
        fs::remove(archive);
        if (c.bytes.empty()) ASSERT_TRUE(writeZip(archive, c.entries)) << c.name;
        else writeFile(archive, c.bytes);
        logger->clear();
        EXPECT_FALSE(deploy()) << c.name;
        EXPECT_TRUE(logger->logged(c.logged)) << c.name << ": " << logger->all();
        EXPECT_FALSE(fs::exists(user)) << c.name << ": a refused archive left a new folder";
        // Only Zandrel was removed, so the data folder still exists; fs::is_empty needs it to
        // exist.
        EXPECT_TRUE(fs::is_empty(home.path() + "/data")) << c.name;
    }
}
