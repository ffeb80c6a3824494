// A project brought along whose active sequence file was cut short. The
// program starts on it and closes without writing any of its files (only the
// LED plug-in's own "Mapping.trn" is written at exit): the
// damaged sequence keeps its places in "Project.xml" (the active sequence and
// bank 0 cell 0) for the day its file is mended, and the page shows an empty
// sequence meanwhile. The tests run in this order on the one running program.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <QComboBox>

#include "Driving.h"
#include "FolderFiles.h"
#include "RunningProgram.h"
#include "model/Application.h"
#include "model/DeckCellSequenceMappings.h"
#include "model/Sequence.h"

namespace fs = std::filesystem;

namespace {

// The project the program opens on its first start.
const char* const kProject = "Demo";

const std::string kProjectFile = projectFileText("Sequence 001",
                                                 "    <deck_cell_sequence_mappings>\n"
                                                 "        <bank number=\"0\">\n"
                                                 "            <cell number=\"0\" mapped_sequence=\"Sequence 001\" />\n"
                                                 "        </bank>\n"
                                                 "    </deck_cell_sequence_mappings>\n");

const char* const kCutSequence =
    "<?xml version=\"1.0\" ?>\n"
    "<Sequence>\n"
    "    <Layer index=\"0\" enabled=\"1\" />\n"
    "    <Layer index=\"1\" ena";

const std::map<std::string, std::string> kBroughtAlong = {
    {"Project.xml", kProjectFile},
    {"Sequences/Sequence 001.sxml", kCutSequence},
};

std::string differences(const std::map<std::string, std::string>& found) {
    std::string text;
    for (const auto& [name, content] : kBroughtAlong) {
        auto there = found.find(name);
        if (there == found.end())
            text += " '" + name + "' is gone;";
        else if (there->second != content)
            text += " '" + name + "' was written:\n" + there->second + "\n;";
    }
    for (const auto& entry : found)
        if (!kBroughtAlong.count(entry.first)) text += " '" + entry.first + "' was made;";
    return text;
}

QStringList sequenceNames() {
    QStringList names;
    if (auto* combo = widget<QComboBox>("cueCombo"))
        for (int i = 0; i < combo->count(); ++i) names << combo->itemText(i);
    return names;
}

}  // namespace

void prepareHomeBeforeStart(const std::string& home) {
    const fs::path project = projectFolderInHome(home, kProject);
    fs::create_directories(project / "Sequences");
    for (const auto& [name, content] : kBroughtAlong) std::ofstream(project / name, std::ios::binary) << content;
}

std::string checkHomeAfterClose(const std::string& home) {
    std::map<std::string, std::string> found = fileContentsUnder(projectFolderInHome(home, kProject));
    // The LED plug-in keeps its network's state in the project folder and
    // writes it at every exit.
    found.erase("Mapping.trn");
    const std::string wrong = differences(found);
    return wrong.empty() ? wrong : "after the close:" + wrong;
}

namespace {

TEST_F(EndToEnd, TheProgramStartsOnTheProjectWithoutWritingItsFiles) {
    EXPECT_TRUE(waitFor([] { return program().window->isVisible(); }));
    ASSERT_TRUE(application());
    EXPECT_EQ(kProject, application()->getCurrentProjectName());
    EXPECT_TRUE(waitFor([] { return !sequenceNames().isEmpty(); })) << "no sequence is shown";
    EXPECT_FALSE(sequenceNames().contains("Sequence 001")) << sequenceNames().join(", ").toStdString();
    Sequence* shown = application()->getProgrammingCue();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getName(), "Sequence 002");
    EXPECT_EQ(application()->getDeckCellSequenceMappings().getMappedSequence(0, 0), nullptr);
    EXPECT_NE(program().log().find("Sequence 001"), std::string::npos) << "the log does not name the damaged sequence";
    const std::string wrong = differences(fileContentsUnder(projectFolderInHome(program().home, kProject)));
    EXPECT_TRUE(wrong.empty()) << wrong;
    screenshot("damaged-sequence");
}

}  // namespace
