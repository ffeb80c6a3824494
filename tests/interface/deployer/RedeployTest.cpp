// A start that unpacks the shipped archives again, because "Settings.xml" is
// gone or unreadable, as the user meets it in the program's main window: the
// template the user changed through Overwrite in the save-template dialog is
// kept beside the shipped one with a log line naming both places, and what
// the user never changed is simply unpacked again.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include "AnsweringUser.h"
#include "FileContents.h"
#include "InterfaceWorld.h"
#include "QuillamapInterface.h"
#include "core/FileSystemService.h"
#include "model/ControlMappableComponentMappings.h"

namespace fs = std::filesystem;

namespace {

// The trailing slash lets archive names be appended directly.
const std::string kBuiltShare = LUMIVANE_BUILT_SHARE_DIR "/";

class RedeployTest : public InterfaceWorld {
protected:
    void SetUp() override {
        InterfaceWorld::SetUp();
        fs::create_directories(home.path() + "/share/lumivane");
        // The home gets a copy of both built archives, so each start finds them to unpack.
        for (const char* archive : {"resources.dat", "controllerTemplates.dat"})
            fs::copy_file(kBuiltShare + archive, home.path() + "/share/lumivane/" + archive);
    }
    void TearDown() override {
        // The main window is destroyed before the world it was built in is torn down.
        window.reset();
        InterfaceWorld::TearDown();
    }

    void start() { window = std::make_unique<QuillamapInterface>(); }
    // The program quits and starts again in the same home.
    void restart() {
        window.reset();
        InterfaceWorld::TearDown();
        // everySignal is cleared between teardown and setup, so the restarted program starts with
        // no recorded signals.
        everySignal.clear();
        InterfaceWorld::SetUp();
        start();
    }
    std::shared_ptr<FileSystemService> files() {
        // The service is fetched on every call, so after restart it is the one the new start
        // created.
        return T_StaticSingleton<ServiceManager>::Instance().getFileSystemService();
    }
    std::string templates() { return files()->getKeyMappingsPathStr(); }
    std::string settings() { return files()->getSettingsPathStr() + "Settings.xml"; }

    // The user gives Freeze a key and overwrites "Generic Keyboard" with it.
    void overwriteKeyboardTemplate(Qt::Key key) {
        // The key is given with modifier 0.
        application->getControlMappableComponentMappings().getControlMapping(CMC_FREEZE).setMappingKey(
            MappingKey(key, 0));
        AnsweringUser user;
        user.onDialog([](QDialog* dialog) {
            QTest::mouseClick(dialog->findChild<QRadioButton*>("rbUseExistingTempate"), Qt::LeftButton);
            auto* list = dialog->findChild<QListWidget*>("templateList");
            QListWidgetItem* row = list->findItems("Generic Keyboard", Qt::MatchExactly).value(0);
            // Rejects the dialog when the list has no "Generic Keyboard" row, instead of
            // dereferencing a null item.
            if (!row) return int(QDialog::Rejected);
            list->setCurrentItem(row);
            QTest::mouseClick(dialog->findChild<QAbstractButton*>("btnOk"), Qt::LeftButton);
            return dialog->result();
        });
        post(ShowSaveKeyMappingDialog);
        // A failing ASSERT here returns only from this helper, which is why the test wraps each
        // call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(user.dialogsRun, 1);
    }
    std::string keptLine(const std::string& kept) {
        const std::string keyboard = templates() + "Generic Keyboard.xml";
        // For "Generic Keyboard (changed).xml" the line names the template folder twice: once with
        // the kept name and once with "Generic Keyboard.xml".
        return "The file found at " + keyboard + " differed from the shipped one: it is kept as " + templates() + kept +
               " and the shipped one is at " + keyboard;
    }
    // The files of a folder that hold "(changed", the kept copies.
    std::vector<std::string> keptCopies(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.path().filename().string().find("(changed") != std::string::npos)
                names.push_back(fs::relative(entry.path(), folder).string());
        // Sorting makes the list comparable with a case's kept list. "(changed 2)" sorts before
        // "(changed)" because a space comes before ")".
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<QuillamapInterface> window;
};

TEST_F(RedeployTest, TheUsersChangedTemplateIsKeptBesideTheShippedOne) {
    start();
    const std::string keyboard = templates() + "Generic Keyboard.xml";
    const std::string pads = templates() + "Generic Pad Controller.xml";
    const std::string shippedKeyboard = readFile(keyboard), shippedPads = readFile(pads);
    // The first start must have unpacked the templates. If not, the log is printed to explain why.
    ASSERT_FALSE(shippedKeyboard.empty()) << "the first start unpacks the templates: " << logger->all();
    ASSERT_FALSE(shippedPads.empty());

    struct Case {
        const char* name;
        Qt::Key key;
        const char* keptAs;
        std::vector<std::string> kept;
    } cases[] = {
        {"Settings.xml gone", Qt::Key_Z, "Generic Keyboard (changed).xml", {"Generic Keyboard (changed).xml"}},
        {"Settings.xml unreadable", Qt::Key_X, "Generic Keyboard (changed 2).xml",
         {"Generic Keyboard (changed 2).xml", "Generic Keyboard (changed).xml"}},
    };
    // Holds the user's template after each overwrite, so changed[0] is the first case's version.
    std::vector<std::string> changed;
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(overwriteKeyboardTemplate(c.key));
        changed.push_back(readFile(keyboard));
        ASSERT_NE(changed.back(), shippedKeyboard) << c.name << ": the overwrite changed the file";
        // The saved XML has to hold Freeze's attribute with the chosen key code, proving the
        // overwrite used the new key.
        const std::string freeze =
            "control_mappable_component=\"" + std::to_string(CMC_FREEZE) + "\" key=\"" + std::to_string(c.key) + "\"";
        ASSERT_NE(changed.back().find(freeze), std::string::npos) << c.name << ": " << changed.back();
        // The program quits first. Only then is the settings file removed or filled with
        // unreadable bytes, so the restart meets it that way.
        window.reset();
        if (c.key == Qt::Key_Z)
            fs::remove(settings());
        else
            std::ofstream(settings(), std::ios::trunc) << "\x01 not settings";

        restart();
        EXPECT_EQ(application->getDeployedKeyMappingResourcesVersion(), 3) << c.name << ": unpacked again";
        EXPECT_EQ(readFile(keyboard), shippedKeyboard) << c.name << ": the shipped template is in its place";
        EXPECT_EQ(readFile(templates() + c.keptAs), changed.back()) << c.name << ": the user's is kept";
        // From the second case on, the copy kept by the first case must be unchanged.
        if (changed.size() == 2) {
            EXPECT_EQ(readFile(templates() + "Generic Keyboard (changed).xml"), changed[0])
                << c.name << ": the copy kept before stays as it was";
        }
        EXPECT_EQ(readFile(pads), shippedPads) << c.name;
        EXPECT_EQ(keptCopies(templates()), c.kept) << c.name << ": an unchanged template is simply replaced";
        // The videos folder must get no kept copies, since nothing in it was changed.
        EXPECT_TRUE(keptCopies(files()->getVideosPathStr()).empty()) << c.name << ": the videos were unchanged";
        EXPECT_TRUE(logger->contains(keptLine(c.keptAs))) << c.name << ": " << logger->all();
        // The kept copy loads under its stem, for example "Generic Keyboard (changed)".
        EXPECT_EQ(application->getKeyMappingTemplates().count(fs::path(c.keptAs).stem().string()), 1u)
            << c.name << ": the kept template can be loaded";
    }
}

}  // namespace
