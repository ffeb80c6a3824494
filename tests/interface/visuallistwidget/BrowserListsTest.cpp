// The visual browser: what the videos and patterns folders list, the drag
// payloads and their start, double-click previews, and the action strips'
// buttons and control-key shortcuts acting on the list of the tab in view.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFileSystemModel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include "Patience.h"
#include "ProgrammingWorld.h"
#include "common/NameOrder.h"
#include "sequence/SequenceGridSize.h"
#include "visuallistwidget/DirView.h"
#include "visuallistwidget/InternalFilesList.h"
#include "visuallistwidget/PatternFilesList.h"
#include "visuallistwidget/VisualActionsWidget.h"
#include "visuallistwidget/VisualActionsWidgetEventListener.h"
#include "visuallistwidget/VisualSources.h"

namespace {

// Makes the parent folders, then writes a one-byte file.
void touch(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "x";
}

// Sorted, so tests compare names without depending on the list's order; the byte-wise sort puts
// "WAVES.KS" before "waves.ks", since upper-case letters come first.
std::vector<std::string> itemsOf(const QListWidget& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.count(); ++i) names.push_back(list.item(i)->text().toStdString());
    std::sort(names.begin(), names.end());
    return names;
}

// The browser as the programming page shows it: three tabs, each a strip over its list.
class BrowserListsTest : public ProgrammingWorld {
protected:
    // The videos folder gets a video, a hidden file and a subfolder with a video inside. The
    // patterns folder gets a pattern in each case of its suffix and a text file. One more video
    // lies outside both, under clips, for the file tree.
    void SetUp() override {
        ProgrammingWorld::SetUp();
        videos = VisualSources::videosFolder();
        patterns = VisualSources::patternsFolder();
        touch(videos + "intro.mov");
        touch(videos + ".DS_Store");
        touch(videos + "old/inside.mov");
        touch(patterns + "waves.ks");
        touch(patterns + "WAVES.KS");
        touch(patterns + "notes.txt");
        file = home.path() + "/clips/clip.mov";
        touch(file);

        // Tab 0 is the file tree, 1 the videos and 2 the patterns; these are the indices the tests
        // pass to setCurrentIndex.
        tabs = std::make_unique<QTabWidget>();
        files = addTab<DirView>("Files", filesStrip);
        internal = addTab<InternalFilesList>("Videos", videosStrip);
        pattern = addTab<PatternFilesList>("Patterns", patternsStrip);
        // The lists are filled explicitly, once their folders hold the files above.
        internal->loadVideos();
        pattern->loadPatterns();
        tabs->resize(500, 400);
        tabs->show();
        // Cleared after loading, so each test sees only the events it causes.
        recorder->clear();
    }

    // Builds a page with a strip above a list of the given type. The strip acts on that list, and
    // its bus listener is added so it hears posted shortcuts. The page, reparented to the tab
    // widget, owns both.
    template <typename List>
    List* addTab(const char* name, VisualActionsWidget*& strip) {
        auto* page = new QWidget();
        auto* layout = new QVBoxLayout(page);
        strip = new VisualActionsWidget(page);
        auto* list = new List(page);
        layout->addWidget(strip);
        layout->addWidget(list);
        strip->setVisualActionListener(list);
        listen(strip->getEventListener());
        tabs->addTab(page, name);
        return list;
    }

    // Posts KeyControlPressed with the key and the modifiers as a pair, which the strips'
    // listeners receive from the bus.
    void shortcut(int key, int modifiers) {
        post(new GenericPairEvent<int, int>(KeyControlPressed, key, modifiers));
    }

    std::shared_ptr<VisualSourceEvent> lastSource(Signal signal) { return recorder->last<VisualSourceEvent>(signal); }

    // Gives 0 when no ShowMessage was posted.
    int lastMessage() {
        auto message = recorder->last<GenericEvent<Message>>(ShowMessage);
        return message ? message->getData() : 0;
    }

    // Fails the test when the file model has no index for the path; otherwise makes that entry the
    // only selection.
    void selectFile(const std::string& path) {
        const QModelIndex index = files->fileModel()->index(QString::fromStdString(path));
        ASSERT_TRUE(index.isValid()) << path;
        files->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    }

    std::string videos, patterns, file;
    std::unique_ptr<QTabWidget> tabs;
    DirView* files = nullptr;
    InternalFilesList* internal = nullptr;
    PatternFilesList* pattern = nullptr;
    VisualActionsWidget* filesStrip = nullptr;
    VisualActionsWidget* videosStrip = nullptr;
    VisualActionsWidget* patternsStrip = nullptr;
};

TEST_F(BrowserListsTest, FoldersListTheirFilesWithoutHiddenOnesAndPatternsByTheirSuffix) {
    EXPECT_EQ((std::vector<std::string>{"intro.mov"}), itemsOf(*internal)) << "no folders, no hidden files";
    EXPECT_EQ((std::vector<std::string>{"WAVES.KS", "waves.ks"}), itemsOf(*pattern)) << "the suffix in any case";

    // With the videos folder gone, a fresh list must load without entries.
    std::filesystem::remove_all(videos);
    InternalFilesList missing;
    missing.loadVideos();
    EXPECT_EQ(0, missing.count()) << "a missing folder lists nothing";
}

TEST_F(BrowserListsTest, TheFileTreeShowsFoldersFirstThenFilesEachByName) {
    // Five folders and five files, each group in an order unlike the expected one and in mixed
    // case.
    const std::string folder = home.path() + "/sorted";
    for (const char* name : {"tmp", "etc", "Boot", "alpha", "usr"}) std::filesystem::create_directories(folder + "/" + name);
    for (const char* name : {"zoo.mov", "container.json", "Beach.mov", "arch.mov", "a.json"}) touch(folder + "/" + name);
    QFileSystemModel* model = files->fileModel();
    // What the tree shows under a folder the user opened.
    auto shown = [&](const QString& path) {
        const QModelIndex index = model->index(path);
        std::vector<std::string> names;
        for (int row = 0; row < model->rowCount(index); ++row)
            names.push_back(model->index(row, 0, index).data().toString().toStdString());
        return names;
    };
    // The model fills a folder only once it is asked and expanded, and the rows come in later, so
    // the checks below poll.
    auto open = [&](const QString& path) {
        model->fetchMore(model->index(path));
        files->expand(model->index(path));
    };
    auto joined = [](const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& name : names) text += name + " ";
        return text;
    };

    open(QDir::rootPath());
    open(QString::fromStdString(folder));
    // Folders come before files, each group by name regardless of case: Boot after alpha,
    // Beach.mov after arch.mov.
    const std::vector<std::string> expected{"alpha", "Boot", "etc", "tmp", "usr",
                                            "a.json", "arch.mov", "Beach.mov", "container.json", "zoo.mov"};
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return shown(QString::fromStdString(folder)) == expected; }, patience::scaled(60000)))
        << joined(shown(QString::fromStdString(folder)));

    // The top of the disk, whatever it holds: no folder after a file.
    auto foldersFirst = [&] {
        const QModelIndex top = model->index(QDir::rootPath());
        // Once a file has been seen, any folder after it breaks the order.
        bool fileSeen = false;
        for (int row = 0; row < model->rowCount(top); ++row) {
            const bool folder = model->isDir(model->index(row, 0, top));
            if (folder && fileSeen) return false;
            fileSeen = fileSeen || !folder;
        }
        // An empty top counts as not ready, so the wait goes on until the model has listed it.
        return model->rowCount(top) > 0;
    };
    EXPECT_TRUE(QTest::qWaitFor(foldersFirst, patience::scaled(60000))) << joined(shown(QDir::rootPath()));
}

// Started without LANG (as the run script starts the program) the locale is
// C: the tree still lists numbers by their value and letters by name.
TEST_F(BrowserListsTest, TheFileTreeListsNumbersByValueUnderTheCLocale) {
    // Restores the former default locale when the test ends, even after a failed expectation.
    struct LocaleKept {
        QLocale before;
        ~LocaleKept() { QLocale::setDefault(before); }
    } kept;
    QLocale::setDefault(QLocale::c());
    // What the program does at start, before its window is built.
    NameOrder::useForQtViews();
    DirView tree;
    tree.resize(300, 600);
    tree.show();
    const std::string folder = home.path() + "/shows";
    for (const char* name : {"Show 10", "b", "Show 9", "A", "show 2"}) std::filesystem::create_directories(folder + "/" + name);
    QFileSystemModel* model = tree.fileModel();
    auto shown = [&] {
        const QModelIndex parent = model->index(QString::fromStdString(folder));
        std::string names;
        for (int row = 0; row < model->rowCount(parent); ++row)
            names += (row ? ", " : "") + model->index(row, 0, parent).data().toString().toStdString();
        return names;
    };
    for (const QString& path : {QDir::rootPath(), QString::fromStdString(folder)}) {
        model->fetchMore(model->index(path));
        tree.expand(model->index(path));
    }
    // Case is ignored and digits compare by value, so Show 9 comes before Show 10; a
    // letter-by-letter order would put Show 10 first.
    const std::string expected = "A, b, show 2, Show 9, Show 10";
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == expected; }, patience::scaled(60000)))
        << "expected " << expected << ", shown " << shown();
}

TEST_F(BrowserListsTest, ShortcutsActOnTheListOfTheTabInView) {
    // The videos tab is in view, yet both lists have a current row, so a silent patterns list
    // shows that the shortcut reached only the visible one.
    tabs->setCurrentIndex(1);
    internal->setCurrentRow(0);
    pattern->setCurrentRow(0);
    // Index 0 gives the divider 8 checked below; index 1, set back afterwards, gives 4.
    T_StaticSingleton<SequenceGridSize>::Instance().setCellsPerBeatIndex(0);
    shortcut(Qt::Key_A, Qt::ControlModifier);
    auto added = recorder->of(AddVisualAfterSelected);
    ASSERT_EQ(1u, added.size()) << "the hidden lists stay silent";
    auto source = std::dynamic_pointer_cast<VisualSourceEvent>(added[0]);
    EXPECT_EQ("intro.mov", source->getName());
    EXPECT_EQ(VISUAL_TYPE_INTERNAL_VIDEO, source->getType());
    EXPECT_EQ(8, source->getCellNumberDivider()) << "the grid's divider when posted";
    T_StaticSingleton<SequenceGridSize>::Instance().setCellsPerBeatIndex(1);

    recorder->clear();
    // Control with Shift added matches no add shortcut.
    shortcut(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(0, recorder->count(AddVisualAfterSelected));
    // Ctrl+P adds in a new layer and Ctrl+F adds as a full-layer cue, each once.
    shortcut(Qt::Key_P, Qt::ControlModifier);
    shortcut(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(1, recorder->count(AddVisualInNewLayer));
    EXPECT_EQ(1, recorder->count(AddVisualAsFullLayerCue));
    EXPECT_EQ(4, lastSource(AddVisualAsFullLayerCue)->getCellNumberDivider());
}

TEST_F(BrowserListsTest, ActionsWithNothingUsableSelectedSayWhy) {
    // On the patterns tab with no current pattern, the add button posts a message and adds no cue.
    tabs->setCurrentIndex(2);
    patternsStrip->findChild<QPushButton*>("pmAddAtFirstAvailableLayerButton")->click();
    EXPECT_EQ(MESSAGE_NO_PATTERN_SELECTED, lastMessage());
    EXPECT_EQ(0, recorder->count(AddVisualAsFullLayerCue));

    tabs->setCurrentIndex(0);
    // With a folder selected in the file tree, every add button answers that no file is selected.
    selectFile(home.path() + "/clips");
    for (const char* button :
         {"pmAddAfterSelectedCueButton", "pmAddAtCursorPositionButton", "pmAddAtFirstAvailableLayerButton"}) {
        recorder->clear();
        filesStrip->findChild<QPushButton*>(button)->click();
        EXPECT_EQ(MESSAGE_NO_FILE_SELECTED, lastMessage()) << button << ": a folder is no video";
    }
    selectFile(file);
    // With the file selected, the cursor-position button adds it in a new layer as a system video,
    // under its full path.
    filesStrip->findChild<QPushButton*>("pmAddAtCursorPositionButton")->click();
    ASSERT_TRUE(lastSource(AddVisualInNewLayer));
    EXPECT_EQ(file, lastSource(AddVisualInNewLayer)->getName());
    EXPECT_EQ(VISUAL_TYPE_SYSTEM_VIDEO, lastSource(AddVisualInNewLayer)->getType());

    tabs->setCurrentIndex(1);
    internal->setCurrentRow(0);
    // The row stays current, but its file is deleted before the click.
    std::filesystem::remove(videos + "intro.mov");
    videosStrip->findChild<QPushButton*>("pmAddAfterSelectedCueButton")->click();
    EXPECT_EQ(MESSAGE_NO_VIDEO_SELECTED, lastMessage()) << "a video no longer in its folder";
}

TEST_F(BrowserListsTest, ADoubleClickPreviewsTheVisual) {
    tabs->setCurrentIndex(2);
    QListWidgetItem* waves = pattern->findItems("waves.ks", Qt::MatchExactly).value(0);
    ASSERT_TRUE(waves);
    // The signal is emitted directly, as a double-click would emit it.
    Q_EMIT pattern->itemDoubleClicked(waves);
    std::vector<int> order;
    // Only these two signals are kept, to check that the cue selection is cleared before the
    // pattern is selected.
    for (int s : recorder->signalList())
        if (s == ClearCueSelection || s == PatternSelected) order.push_back(s);
    EXPECT_EQ((std::vector<int>{ClearCueSelection, PatternSelected}), order);
    EXPECT_EQ("waves.ks", recorder->last<GenericEvent<std::string>>(PatternSelected)->getData());

    tabs->setCurrentIndex(0);
    selectFile(file);
    // An empty index is passed, and the file previewed is the one selected.
    files->preview(QModelIndex());
    // Previewing the file posts SystemVideoSelected with its full path.
    EXPECT_EQ(file, recorder->last<GenericEvent<std::string>>(SystemVideoSelected)->getData());
}

TEST_F(BrowserListsTest, DragsCarryTheProgramsMarkAndStartPastTheDragDistance) {
    internal->setCurrentRow(0);
    // dragData carries the name under the internal type, and the program's own mark.
    auto video = internal->dragData();
    ASSERT_TRUE(video);
    EXPECT_EQ("intro.mov", video->data("progamming/internal").toStdString());
    EXPECT_TRUE(VisualSources::isOwnDrag(video.get()));

    selectFile(file);
    auto path = files->dragData();
    ASSERT_TRUE(path);
    EXPECT_EQ(file, path->data("progamming/file").toStdString());
    selectFile(home.path() + "/clips");
    EXPECT_FALSE(files->dragData()) << "no drag of a folder";
    pattern->setCurrentItem(nullptr);
    EXPECT_FALSE(pattern->dragData()) << "no drag without a current pattern";

    // A drag of files, pressed at (10, 10). With a drag distance of 10, a move to (19, 10) must
    // not start it and a move to (20, 10) must.
    VisualListDrag drag("progamming/file", VISUAL_TYPE_SYSTEM_VIDEO, MESSAGE_NO_FILE_SELECTED);
    const QPoint from(10, 10);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), QPointF(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    drag.pressed(&press);
    // Read from the application, so the moves below land just under and just at the threshold,
    // whatever its value.
    const int distance = QApplication::startDragDistance();
    QMouseEvent near(QEvent::MouseMove, QPointF(from + QPoint(distance - 1, 0)), QPointF(from), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QMouseEvent far(QEvent::MouseMove, QPointF(from + QPoint(distance, 0)), QPointF(from), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    // The same place as far, but with no button held.
    QMouseEvent released(QEvent::MouseMove, QPointF(from + QPoint(distance, 0)), QPointF(from), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
    EXPECT_FALSE(drag.startsDrag(&near));
    EXPECT_TRUE(drag.startsDrag(&far));
    EXPECT_FALSE(drag.startsDrag(&released)) << "only with the left button held";
}

TEST_F(BrowserListsTest, StripButtonsExplainThemselves) {
    tabs->setCurrentIndex(1);
    // Entering the button posts its help text, and leaving it posts an empty one.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QEvent leave(QEvent::Leave);
    QWidget* button = videosStrip->findChild<QPushButton*>("pmAddAtCursorPositionButton");
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ("Click to add selected visual at the cursor position in the first available layer.",
              recorder->last<GenericEvent<std::string>>(ShowHelpText)->getData());
    QApplication::sendEvent(button, &leave);
    EXPECT_EQ("", recorder->last<GenericEvent<std::string>>(ShowHelpText)->getData());
}

}  // namespace
