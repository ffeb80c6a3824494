// The thumbnails the program draws as it quits. A new sequence of a red picture
// with the shape pattern above it, a shape chosen, then File > Quit: the close
// stops every pattern script, and still the thumbnail it draws shows the
// picture's red with the pattern, not a black picture. A sequence brought
// along whose pattern file is gone is changed too: its picture cannot be drawn
// whole, and its thumbnail from before stays as it was, byte for byte.
// The tests run in this order on the one running program.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <QComboBox>
#include <QImageReader>
#include <QListWidget>

#include "Driving.h"
#include "RunningProgram.h"
#include "TempHome.h"
#include "model/Application.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"
#include "sequence/SequanceVisualElement.h"

namespace fs = std::filesystem;

namespace {

// The project the program opens on its first start, and its active sequence:
// a pattern whose script is not among the program's patterns.
const char* const kProject = "Demo";
const char* const kBrokenSequence = "Gone pattern";
const char* const kMadeSequence = "Red and shapes";
const char* const kShapes = "shape-library.ks";
const QColor kRed(255, 0, 0);

const char* const kBrokenSequenceFile =
    "<?xml version=\"1.0\" ?>\n"
    "<Sequence>\n"
    "    <Layer index=\"0\" enabled=\"1\">\n"
    "        <Element name=\"gone-pattern.ks\" start=\"0\" duration=\"64\" type=\"1\" color=\"0\" playMode=\"0\""
    " playTimes=\"1\" layerOccupied=\"0\" copyMode=\"5\" transparency=\"128\" maskMode=\"0\" maskFilterType=\"0\""
    " maskCenter=\"0\" maskWidth=\"0\" maskSlope=\"0\" textSupported=\"0\" rotationSupported=\"0\""
    " shapeSupported=\"0\" colorsNumberSupported=\"0\" />\n"
    "    </Layer>\n"
    "    <Layer index=\"1\" enabled=\"1\" />\n"
    "    <Layer index=\"2\" enabled=\"1\" />\n"
    "    <Layer index=\"3\" enabled=\"1\" />\n"
    "    <Layer index=\"4\" enabled=\"1\" />\n"
    "    <Layer index=\"5\" enabled=\"1\" />\n"
    "    <Layer index=\"6\" enabled=\"1\" />\n"
    "    <Layer index=\"7\" enabled=\"1\" />\n"
    "</Sequence>\n";

// The thumbnail it had when the pattern was still there.
std::string previousThumbnail() {
    std::string bytes = "BM";
    for (int i = 0; i < 4000; ++i) bytes.push_back(static_cast<char>(i * 37 % 251));
    return bytes;
}

fs::path sequencesFolder(const std::string& home) { return fs::path(projectFolderInHome(home, kProject)) / "Sequences"; }
fs::path thumbnail(const std::string& home, const std::string& sequence) {
    return sequencesFolder(home) / (sequence + ".tmb");
}

// When File > Quit was chosen.
fs::file_time_type gQuitAt;

std::string redPicture() {
    QImage image(320, 180, QImage::Format_RGB32);
    image.fill(kRed);
    return savePicture("red.png", image);
}

// What the thumbnail shows against what it must: empty when right.
std::string wrongThumbnail(const fs::path& path) {
    QImageReader reader(QString::fromStdString(path.string()));
    reader.setDecideFormatFromContent(true);
    const QImage picture = reader.read();
    if (picture.isNull()) return "it cannot be read: " + reader.errorString().toStdString();
    if (picture.width() != 256) return "it is " + std::to_string(picture.width()) + " pixels wide";
    int all = 0, black = 0, red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x, ++all) {
            const QColor pixel(picture.pixel(x, y));
            if (nearColour(pixel, QColor(0, 0, 0), 8)) ++black;
            if (nearColour(pixel, kRed, 24)) ++red;
        }
    const std::string counts = " (" + std::to_string(black) + " black and " + std::to_string(red) + " red of " +
                               std::to_string(all) + " pixels)";
    if (black == all) return "it is all black" + counts;
    if (red * 4 < all) return "the picture's red hardly shows" + counts;
    if (red == all) return "the pattern does not show" + counts;
    return "";
}

}  // namespace

void prepareHomeBeforeStart(const std::string& home) {
    const fs::path project = projectFolderInHome(home, kProject);
    fs::create_directories(project / "Sequences");
    std::ofstream(project / "Project.xml", std::ios::binary) << projectFileText(kBrokenSequence);
    std::ofstream(sequencesFolder(home) / (std::string(kBrokenSequence) + ".sxml"), std::ios::binary)
        << kBrokenSequenceFile;
    std::ofstream(thumbnail(home, kBrokenSequence), std::ios::binary) << previousThumbnail();
}

std::string checkHomeAfterClose(const std::string& home) {
    std::string wrong;
    const fs::path made = thumbnail(home, kMadeSequence);
    std::error_code error;
    if (!fs::exists(made)) {
        wrong += " '" + std::string(kMadeSequence) + "' has no thumbnail;";
    } else {
        if (fs::last_write_time(made, error) < gQuitAt) wrong += " the thumbnail of '" + std::string(kMadeSequence) +
                                                                 "' was not drawn at the close;";
        if (std::string why = wrongThumbnail(made); !why.empty())
            wrong += " the thumbnail of '" + std::string(kMadeSequence) + "' is wrong: " + why + ";";
    }
    if (readFile(thumbnail(home, kBrokenSequence).string()) != previousThumbnail())
        wrong += " the thumbnail of '" + std::string(kBrokenSequence) + "' was overwritten;";
    const std::string log = readFile(logFileInHome(home, "log.txt"));
    const std::string kept = "Thumbnail of sequence '" + std::string(kBrokenSequence) +
                             "' not drawn whole: the previous one is kept";
    if (log.find(kept) == std::string::npos) wrong += " the log does not say \"" + kept + "\";";
    return wrong.empty() ? wrong : "after the close:" + wrong;
}

namespace {

TEST_F(EndToEnd, ASequenceBroughtAlongWhosePatternIsGoneIsChanged) {
    EXPECT_TRUE(waitFor([] { return program().window->isVisible(); }));
    auto model = application();
    ASSERT_TRUE(model);
    ASSERT_TRUE(waitFor([&] { return model->getDeployedResourcesVersion() > 0; }, 20000)) << program().log();
    ASSERT_TRUE(enterMode("actionProgrammingMode", 1));
    Sequence* shown = model->getProgrammingCue();
    ASSERT_TRUE(shown && shown->getName() == kBrokenSequence) << program().log();
    const std::string picture = redPicture();
    ASSERT_FALSE(picture.empty()) << "the picture was not saved";
    ASSERT_NO_FATAL_FAILURE(addPicture(picture));
    EXPECT_EQ(readFile(thumbnail(program().home, kBrokenSequence).string()), previousThumbnail())
        << "the thumbnail drawn after the edit replaced the one from before";
}

TEST_F(EndToEnd, ANewSequenceOfAPictureAndAShapeIsMadeAndTheProgramQuits) {
    ASSERT_NO_FATAL_FAILURE(makeSequence(kMadeSequence));
    ASSERT_NO_FATAL_FAILURE(addPicture(program().home + "/Pictures/red.png"));
    auto* patterns = showBrowserTab<QListWidget>("pmPatterns");
    ASSERT_TRUE(patterns && pick(patterns, kShapes)) << kShapes << " is not listed";
    ASSERT_TRUE(addWith("pmPatternsAction", "pmAddAtFirstAvailableLayerButton", cueCount()))
        << "the pattern was not added:" << describeCues();
    SequanceVisualElement* shapes = cueNamed(kShapes);
    ASSERT_NO_FATAL_FAILURE(clickCue(shapes));

    // A shape chosen from the pattern's list of shapes.
    auto* choice = in<QComboBox>("visual", "visualShapeComboBox");
    ASSERT_TRUE(choice) << "the visual panel has no shape list";
    ASSERT_TRUE(waitFor([&] { return choice->isVisible() && choice->count() > 2; }, 10000))
        << "the pattern's shapes are not offered";
    const auto* pattern = static_cast<const PatternFile*>(shapes->getVisualPositionElement());
    const int first = pattern->getPatternSettings().getShape();
    choice->setFocus();
    QTest::keyClick(choice, Qt::Key_Down);
    ASSERT_TRUE(waitFor([&] { return pattern->getPatternSettings().getShape() != first; }))
        << "the shape chosen did not reach the sequence";
    screenshot("closing-thumbnails");

    // File > Quit; the close is checked once the program has ended.
    QAction* quit = action("actionQuit");
    ASSERT_TRUE(quit) << "the menu has no Quit";
    gQuitAt = fs::file_time_type::clock::now();
    quit->trigger();
}

}  // namespace
