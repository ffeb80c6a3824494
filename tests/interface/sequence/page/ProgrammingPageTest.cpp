// The programming page as the main window holds it: menu, grid, browser,
// output preview and the cue panels, over the programming controller and the
// programming output engine with the real blitter and effects plug-ins. Edits
// made in the panels show in the next output frame and undo out of it again;
// a screenshot of the page playing a sequence goes to the artefacts.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include "Artefacts.h"
#include "AnsweringUser.h"
#include "ControllerWorld.h"
#include "TempHome.h"
#include "UndoDesk.h"
#include "common/StyleSheetFile.h"
#include "controllers/OutputPlaybackController.h"
#include "controllers/ProgrammingModeController.h"
#include "core/CServiceProvider.h"
#include "core/EventBus.h"
#include "core/FileSystemServiceImpl.h"
#include "core/ServiceManager.h"
#include "model/Application.h"
#include "model/Layer.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"
#include "preview/VideoControls.h"
#include "preview/VideoPlayer.h"
#include "preview/VideoPlayerEventListener.h"
#include "preview/VideoSurface.h"
#include "preview/VideoSurfaceArea.h"
#include "sequence/SequanceVisualElement.h"
#include "sequence/SequenceGrid.h"
#include "sequence/SequenceGridEventListener.h"
#include "sequence/SequenceMenu.h"
#include "sequence/SequenceMenuEventListener.h"
#include "services.h"
#include "services/BlitterServiceImpl.h"
#include "services/EffectServiceImpl.h"
#include "visuallistwidget/DirView.h"
#include "visuallistwidget/InternalFilesList.h"
#include "visuallistwidget/PatternFilesList.h"
#include "visuallistwidget/VisualActionsWidget.h"
#include "visuallistwidget/VisualActionsWidgetEventListener.h"
#include "visualsettings/EffectListWidget.h"
#include "visualsettings/EffectListWidgetListener.h"
#include "visualsettings/EffectWidget.h"
#include "visualsettings/EffectWidgetListener.h"
#include "visualsettings/Mixing.h"
#include "visualsettings/MixingEventListener.h"
#include "visualsettings/Visual.h"
#include "visualsettings/VisualEventListener.h"

namespace fs = std::filesystem;

namespace {

// The blitter and effects plug-ins installed in a private folder and started
// once for the run, as the program's registry starts them.
class PluginWorld {
public:
    // A function-local static, so the plug-ins are installed and started on first use and shut
    // down only when statics are destroyed at program exit. All tests share one registry.
    static PluginWorld& get() {
        static PluginWorld world;
        return world;
    }
    // Every provider gets ComApplicationEnd before the registry is destroyed. The temporary folder
    // is removed afterwards, and removal errors are ignored.
    ~PluginWorld() {
        if (registry)
            for (CServiceProvider* provider : registry->getServiceProviders()) provider->sendCommand(ComApplicationEnd);
        registry.reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // Both stay nullptr if set-up fails at any step, and every test's SetUp asserts on them.
    BlitterServices* blitter = nullptr;
    EffectsService* effects = nullptr;

private:
    PluginWorld() {
        // mkdtemp swaps the trailing XXXXXX in place for a unique suffix and creates the
        // directory. If that fails, root stays empty and both services stay null.
        std::string pattern = (fs::temp_directory_path() / "lumivane-page-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        root = pattern;
        const std::string plugins = root + "/lib/lumivane/plugins/";
        fs::create_directories(plugins);
        fs::create_directories(root + "/share/lumivane");
        std::error_code error;
        // Copy errors land in error and are not checked, so a missing plug-in shows up only as a
        // null service below.
        fs::copy_file(RASTRIX_PLUGIN_FILE, plugins + "rastrix.so", error);
        fs::copy_file(PRISMATICA_PLUGIN_FILE, plugins + "prismatica.so", error);
        registry.reset(Init_EffectsRegistry(plugins.c_str()));
        if (!registry) return;
        registry->startServices();
        blitter = static_cast<BlitterServices*>(registry->getService(kServiceBlitter));
        effects = static_cast<EffectsService*>(registry->getService(kServiceEffects));
    }
    std::string root;
    std::unique_ptr<CEffectRegistry> registry;
};

// Picks one byte of a 0xRRGGBB value: shift 16 for red, 8 for green, 0 for blue. For example,
// channel(0x80FF40, 16) is 0x80, which is 128.
int channel(uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

class ProgrammingPageTest : public ::testing::Test {
protected:
    // Clears the bus and the services before building the world again, so nothing from an earlier
    // test stays registered. Effects are loaded before EffectListLoaded is posted, and all
    // listeners are registered before the page is built.
    void SetUp() override {
        PluginWorld& plugins = PluginWorld::get();
        ASSERT_TRUE(plugins.blitter && plugins.effects) << "the 'BLIT' or 'EFFX' service was not found";
        home = std::make_unique<TempHome>();
        ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
        T_StaticSingleton<EventBus>::Instance().reset();
        services.reset();
        application = std::make_shared<Application>();
        application->setOutputFPS(40);
        services.initServices(application);
        auto files = std::make_shared<FileSystemServiceImpl>();
        fs::create_directories(files->getVideosPathStr());
        services.setFileSystemService(files);
        services.setBlitterService(std::make_shared<BlitterServiceImpl>(plugins.blitter));
        effects = std::make_shared<EffectServiceImpl>(plugins.effects);
        services.setEffectService(effects);
        services.setFFmpegService(std::make_shared<AllocatorVideoService>());
        services.setImageService(std::make_shared<SizeOnlyImageService>());
        leds = std::make_shared<RecordingTrellNet>();
        services.setTrellNetService(leds);
        scripts = std::make_shared<SolidScriptService>();
        services.setTrellScriptService(scripts);
        services.setZoneService(std::make_shared<CanvasZoneService>(64, 32));
        loadEffects();

        sequence = new Sequence();
        sequence->setName("Show");
        // Eight layers. A white cue runs over cells 0 to 32 on layer 0 and a blue one over cells
        // 32 to 64 on layer 3, so the sequence lasts 64 cells.
        for (int i = 0; i < 8; ++i) sequence->addLayer(new Layer(i));
        cue = new PatternFile("solid-FFFFFF");
        cue->setDurationInCells(32);
        sequence->getLayer(0)->addElement(cue);
        auto* under = new PatternFile("solid-0000FF");
        under->setStartCell(32);
        under->setDurationInCells(32);
        sequence->getLayer(3)->addElement(under);
        application->addCue(sequence);
        application->setProgrammingCue(sequence);

        // The output engine advances only when the test steps this clock, so the frame each check
        // sees is the one after a known number of ticks.
        clock = std::make_shared<ManualEngineClock>();
        programming = std::make_shared<ProgrammingModeController>();
        output = std::make_shared<OutputPlaybackController>(300, 200);
        output->setEngineClock(clock);
        desk = std::make_shared<UndoDesk>();
        for (const std::shared_ptr<EventListener>& listener :
             std::vector<std::shared_ptr<EventListener>>{programming, output, desk})
            T_StaticSingleton<EventBus>::Instance().addListener(listener);
        buildPage();

        post(std::make_shared<GenericListEvent<std::string>>(EffectListLoaded, effectNames));
        post(std::make_shared<Event>(ProgrammingModeEntered));
        // Waiting for one sleep ensures the engine loop is running before the GUI is pumped and
        // the loop button is clicked.
        ASSERT_TRUE(clock->waitForSleeps(1)) << "the output engine never ticked";
        QCoreApplication::processEvents();
        QTest::mouseClick(controls->getLoopButton(), Qt::LeftButton);
        // Two ticks put the first frames on the LEDs and the preview before any test looks at
        // them.
        run(2);
    }

    void TearDown() override {
        // The output engine is told the application is closing before its listeners, widgets and
        // services go away. The player goes before the page whose widgets it refers to, and the
        // bus and service manager are cleared only after the controllers are released.
        if (output) output->receiveEvent(std::make_shared<Event>(ApplicationClosing));
        player.reset();
        page.reset();
        desk.reset();
        output.reset();
        programming.reset();
        T_StaticSingleton<EventBus>::Instance().reset();
        T_StaticSingleton<ServiceManager>::Instance().reset();
        home.reset();
    }

    // The effects of the service, as the start-up controller lists them.
    void loadEffects() {
        // Descriptions without a name are skipped. Each kept effect takes its default parameter
        // values, up to its own parameter count, and its name is collected for EffectListLoaded.
        for (int index = 0; index < effects->getNumEffects(); ++index) {
            EffectDescription description{};
            effects->getEffectDescription(index, description);
            if (!description.name) continue;
            EffectParameters parameters{};
            effects->getDefaultParameters(description.name, parameters);
            auto* effect = new VisualEffect(description.name, description.numParameters);
            for (int p = 0; p < effect->getParamsCount(); ++p) effect->setParam(p, parameters.values[p]);
            application->addEffect(effect);
            effectNames.push_back(description.name);
        }
    }

    template <typename Widget>
    Widget* place(Widget* widget, const char* name, QLayout* layout) {
        widget->setObjectName(name);
        layout->addWidget(widget);
        return widget;
    }

    void listen(const std::shared_ptr<EventListener>& listener) {
        T_StaticSingleton<EventBus>::Instance().addListener(listener);
    }

    // The page as the main form lays it out, with the style sheets of the program.
    void buildPage() {
        page = std::make_unique<QWidget>();
        page->setObjectName("pageProgrammingMode");
        auto* columns = new QHBoxLayout(page.get());

        auto* browser = new QTabWidget(page.get());
        browser->setObjectName("pmBrowsingTabs");
        browser->setFixedWidth(330);
        // Each browser tab holds an action strip above a list. The strip forwards its actions to
        // the list and gets its own listener on the bus. The list is returned so the caller can
        // fill it.
        auto addList = [&](const char* tab, const char* stripName, const char* listName, auto* list) {
            auto* holder = new QWidget();
            auto* layout = new QVBoxLayout(holder);
            auto* strip = place(new VisualActionsWidget(holder), stripName, layout);
            place(list, listName, layout);
            strip->setVisualActionListener(list);
            listen(strip->getEventListener());
            browser->addTab(holder, tab);
            return list;
        };
        addList("Files", "pmFilesAction", "pmFiles", new DirView());
        addList("Videos", "pmVideosAction", "pmVideos", new InternalFilesList())->loadVideos();
        addList("Patterns", "pmPatternsAction", "pmPatterns", new PatternFilesList())->loadPatterns();
        columns->addWidget(browser);

        auto* middle = new QVBoxLayout();
        auto* menuFrame = new QFrame(page.get());
        menuFrame->setObjectName("pmSequenceMenuFrame");
        auto* menuLayout = new QHBoxLayout(menuFrame);
        menu = place(new SequenceMenu(menuFrame), "pmSequenceMenu", menuLayout);
        middle->addWidget(menuFrame);
        grid = place(new SequenceGrid(page.get()), "pmSequenceGrid", middle);
        QString sheet;
        // The grid gets its own style sheet; if the resource cannot be read, it keeps the default
        // look.
        if (StyleSheetFile::read(":/Stylesheets/Stylesheets/ZandrelSequenceGridStylesheet.qss", sheet))
            grid->setStyleSheet(sheet);
        columns->addLayout(middle, 1);

        auto* right = new QVBoxLayout();
        auto* previewFrame = new QFrame(page.get());
        previewFrame->setObjectName("pmOutputPreviewFrame");
        auto* previewLayout = new QVBoxLayout(previewFrame);
        area = place(new VideoSurfaceArea(previewFrame), "pmOutputPreviewArea", previewLayout);
        // The preview area is fixed at 326 by 206, and the surface sits 3 pixels in from its
        // top-left corner.
        area->setFixedSize(326, 206);
        surface = new VideoSurface(area);
        surface->move(3, 3);
        controls = place(new VideoControls(previewFrame), "pmOutputControls", previewLayout);
        slider = place(new QSlider(Qt::Horizontal, previewFrame), "pmOutputPreviewSlider", previewLayout);
        right->addWidget(previewFrame);
        auto* settings = new QTabWidget(page.get());
        settings->setObjectName("pmVisualSettings");
        visual = new Visual();
        visual->setObjectName("visual");
        mixing = new Mixing();
        mixing->setObjectName("mixing");
        effectPanel = new EffectWidget();
        effectPanel->setObjectName("pmEffects");
        settings->addTab(visual, "Visuals");
        settings->addTab(mixing, "Mixing");
        settings->addTab(effectPanel, "Effects");
        right->addWidget(settings);
        columns->addLayout(right);

        listen(menu->getEventListener());
        listen(grid->getEventListener());
        listen(visual->getEventListener());
        listen(mixing->getEventListener());
        listen(effectPanel->getEventListener());
        listen(effectPanel->getEffectListEventListener());

        player = std::make_unique<VideoPlayer>(area, surface, controls, slider, nullptr, -1);
        // These signals connect the player to the output preview: frames in, play-state commands
        // and reports, seeking and resizing.
        player->setFrameReadySignal(OutputPreviewFrame);
        player->setPlayStateSignal(OutputPreviewPlayCommand);
        player->setPlayStateChangedSignal(OutputPreviewPlayState);
        player->setSeekStartSignal(OutputPreviewSeekStart);
        player->setSeekSignal(OutputPreviewSeek);
        player->setSeekEndSignal(OutputPreviewSeekEnd);
        player->setResizeSignal(OutputPreviewResized);
        // As the main window registers it: the controller's play-state reports check the buttons.
        Signal delivered[] = {OutputPreviewFrame, OutputPreviewPlayState, ProgrammingModeEntered};
        T_StaticSingleton<EventBus>::Instance().addListener(player->getEventListener(), 3, delivered);

        if (StyleSheetFile::read(":/Stylesheets/Stylesheets/Zandrel_stylesheet.qss", sheet)) page->setStyleSheet(sheet);
        page->resize(1600, 760);
        page->show();
        // The page is made the active window so focus and keyboard handling work as in the
        // program.
        QApplication::setActiveWindow(page.get());
        QCoreApplication::processEvents();
    }

    void post(const std::shared_ptr<Event>& event) { T_StaticSingleton<EventBus>::Instance().postEvent(event); }

    // Ticks of the output engine, then the GUI catches up with the frames.
    void run(int ticks) {
        // step fails when the engine thread stops ticking. processEvents then hands the frames
        // queued for the GUI to the preview and widgets.
        ASSERT_TRUE(clock->step(ticks)) << "the engine stopped ticking";
        QCoreApplication::processEvents();
    }

    // The centre colour of the most recent frame sent to the LEDs, as 0xRRGGBB; the white cue
    // gives 0xFFFFFF.
    uint32_t lastOutput() { return leds->sent().back().centre; }

    void selectCueOnTheGrid() {
        SequanceVisualElement* item = grid->findCueItem(cue->getId());
        ASSERT_TRUE(item);
        // The cue's box is in scene coordinates. mapFromScene turns its centre into viewport
        // coordinates, which is where the click must land. The panels edit only the selected cue.
        const QPoint at = grid->mapFromScene(item->getBox().center());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_TRUE(item->isSelected());
    }

    template <typename T = QWidget>
    T* in(QWidget* panel, const char* name) {
        return panel->findChild<T*>(name);
    }

    std::unique_ptr<TempHome> home;
    std::shared_ptr<Application> application;
    std::shared_ptr<EffectServiceImpl> effects;
    std::vector<std::string> effectNames;
    std::shared_ptr<RecordingTrellNet> leds;
    std::shared_ptr<SolidScriptService> scripts;
    std::shared_ptr<ManualEngineClock> clock;
    std::shared_ptr<ProgrammingModeController> programming;
    std::shared_ptr<OutputPlaybackController> output;
    std::shared_ptr<UndoDesk> desk;
    Sequence* sequence = nullptr;
    PatternFile* cue = nullptr;

    std::unique_ptr<QWidget> page;
    SequenceMenu* menu = nullptr;
    SequenceGrid* grid = nullptr;
    VideoSurfaceArea* area = nullptr;
    VideoSurface* surface = nullptr;
    VideoControls* controls = nullptr;
    QSlider* slider = nullptr;
    Visual* visual = nullptr;
    Mixing* mixing = nullptr;
    EffectWidget* effectPanel = nullptr;
    std::unique_ptr<VideoPlayer> player;
};

// Over black, the white cue at transparency 128 gives about 128 in each channel. Turning on white
// rejection keys everything out to 0. Dragging the green dial 70 pixels down removes the green.
// After each change, one undo brings back pure white.
TEST_F(ProgrammingPageTest, MixingAndKeyingShowInTheNextOutputFrame) {
    EXPECT_EQ(0xFFFFFFu, lastOutput()) << "the white cue plays over black";
    ASSERT_FALSE(surface->getPicture().isNull()) << "and shows in the output preview";
    EXPECT_EQ(qRgb(255, 255, 255), surface->getPicture().toImage().pixel(surface->width() / 2, surface->height() / 2));
    selectCueOnTheGrid();

    QSlider* transparency = in<QSlider>(mixing, "transparency");
    // While the slider is held, the value already reaches the next frame. Releasing it leaves one
    // command on the stack, and the following undo removes it.
    transparency->setSliderDown(true);
    transparency->setValue(128);
    run(1);
    EXPECT_NEAR(128, channel(lastOutput(), 16), 2) << "a held slider plays at once";
    transparency->setSliderDown(false);
    run(1);
    EXPECT_NEAR(128, channel(lastOutput(), 8), 2);
    desk->stack.undo();
    run(1);
    EXPECT_EQ(0xFFFFFFu, lastOutput()) << "undone";

    QTest::mouseClick(in<QPushButton>(mixing, "luminanceRejectWhite"), Qt::LeftButton);
    run(1);
    EXPECT_EQ(0u, lastOutput()) << "white is keyed out";
    desk->stack.undo();
    run(1);
    EXPECT_EQ(0xFFFFFFu, lastOutput());

    QWidget* green = in(mixing, "mixingDialG");
    QTest::mousePress(green, Qt::LeftButton, Qt::NoModifier, QPoint(16, 0));
    QTest::mouseMove(green, QPoint(16, 70));
    QTest::mouseRelease(green, Qt::LeftButton, Qt::NoModifier, QPoint(16, 70));
    run(1);
    EXPECT_EQ(0, channel(lastOutput(), 8)) << "no green";
    // Red at full gain is 255 × 255 / 256, about 254, hence the lower bound of 250.
    EXPECT_GE(channel(lastOutput(), 16), 250) << "red at full gain keeps 255/256 of itself";
    desk->stack.undo();
    run(1);
    EXPECT_EQ(0xFFFFFFu, lastOutput());
}

// Loop is checked at this point, the sequence is played to its end, and the buttons then show it
// stopped. Leaving and entering programming mode starts it playing again. Switching projects
// leaves it stopped with loop off, both in the buttons and in the output controller.
TEST_F(ProgrammingPageTest, TransportButtonsShowAStoppedOutputAfterAPlayedOnceEndAndAProjectSwitch) {
    ASSERT_TRUE(controls->getLoopButton()->isChecked());
    QTest::mouseClick(controls->getPlayButton(), Qt::LeftButton);
    run(1);
    ASSERT_TRUE(controls->getPlayButton()->isChecked());
    // The sequence lasts 64 cells; the bound is far beyond its end.
    for (int tick = 0; tick < 2000 && !controls->getStopButton()->isChecked(); ++tick) run(1);
    EXPECT_TRUE(controls->getStopButton()->isChecked()) << "played once to its end";
    EXPECT_FALSE(controls->getPlayButton()->isChecked());
    EXPECT_EQ(0u, lastOutput()) << "over a black output";
    const size_t sent = leds->sent().size();
    // More black frames go out after the end, yet the Stop button stays checked.
    run(3);
    EXPECT_GT(leds->sent().size(), sent);
    EXPECT_TRUE(controls->getStopButton()->isChecked()) << "the end is told once, not undone by later black frames";

    // Back in programming mode the sequence plays once more, and its button shows it.
    post(std::make_shared<Event>(ProgrammingModeLeft));
    post(std::make_shared<Event>(ProgrammingModeEntered));
    QCoreApplication::processEvents();
    EXPECT_TRUE(controls->getPlayButton()->isChecked());

    QTest::mouseClick(controls->getLoopButton(), Qt::LeftButton);
    run(2);
    ASSERT_TRUE(controls->getLoopButton()->isChecked());
    post(std::make_shared<Event>(ProjectClosing));
    post(std::make_shared<Event>(ProjectLoaded));
    QCoreApplication::processEvents();
    EXPECT_TRUE(controls->getStopButton()->isChecked()) << "a new project starts stopped";
    EXPECT_FALSE(controls->getLoopButton()->isChecked());
    EXPECT_EQ(PLAY_STATE_STOP, output->getPlayState()) << "and comes back stopped to programming mode";
}

// The user picks RGBControl from the menu that the browse button opens. The effectParameter2
// slider drives parameter 1 (green). Two undos take back the second slider edit and then the
// choice of the effect itself.
TEST_F(ProgrammingPageTest, AnEffectChosenInTheEffectPanelShowsInTheNextOutputFrame) {
    selectCueOnTheGrid();
    auto* browse = in<QPushButton>(effectPanel, "pfEffectBrowseButton");
    ASSERT_TRUE(browse->isEnabled());
    AnsweringUser user;
    user.chooseMenuEntry("RGBControl");
    browse->click();
    ASSERT_TRUE(cue->getEffect());
    EXPECT_EQ("RGBControl", cue->getEffect()->getName());
    EXPECT_EQ("RGBControl", in<QLabel>(effectPanel, "pfSelectedEffectLabel")->text().toStdString());
    // Holds the first effect object. Comparing it with the one the cue holds after the slider edit
    // shows that the edit swapped in a new object and left this one untouched.
    const std::shared_ptr<VisualEffect> chosen = cue->getEffect();
    run(1);
    // Full gain keeps 255/256 of a channel.
    auto nearlyWhite = [this](const char* when) {
        for (int shift : {0, 8, 16}) EXPECT_GE(channel(lastOutput(), shift), 250) << when;
    };
    nearlyWhite("full gains leave the white cue white");

    QSlider* second = in<QSlider>(effectPanel, "effectParameter2");
    second->setSliderDown(true);
    second->setValue(0);
    second->setSliderDown(false);
    EXPECT_EQ(0, cue->getEffect()->getParam(1));
    EXPECT_NE(0, chosen->getParam(1)) << "a new effect object, not the one the engine holds, was edited";
    run(1);
    EXPECT_EQ(0, channel(lastOutput(), 8)) << "the cue's effect takes the green out of the next frame";
    EXPECT_GE(channel(lastOutput(), 16), 250);
    ASSERT_FALSE(surface->getPicture().isNull());
    EXPECT_EQ(0, qGreen(surface->getPicture().toImage().pixel(surface->width() / 2, surface->height() / 2)))
        << "and in the output preview";

    // One undo restores the earlier green parameter value on the cue.
    desk->stack.undo();
    EXPECT_EQ(chosen->getParam(1), cue->getEffect()->getParam(1));
    run(1);
    nearlyWhite("undone: full gains again");
    second->setSliderDown(true);
    second->setValue(0);
    second->setSliderDown(false);
    run(1);
    EXPECT_EQ(0, channel(lastOutput(), 8));
    desk->stack.undo();
    desk->stack.undo();
    EXPECT_FALSE(cue->getEffect());
    EXPECT_EQ("No effect", in<QLabel>(effectPanel, "pfSelectedEffectLabel")->text().toStdString());
    run(1);
    EXPECT_EQ(0xFFFFFFu, lastOutput()) << "no effect any more";
}

TEST_F(ProgrammingPageTest, ScreenshotOfThePagePlayingASequence) {
    selectCueOnTheGrid();
    // Forty ticks are one second at the 40 frames per second set in SetUp. qWait lets pending
    // paints finish before the page is grabbed.
    run(40);
    QTest::qWait(50);
    const QPixmap shot = page->grab();
    ASSERT_FALSE(shot.isNull());
    const bool onX11 = QGuiApplication::platformName() == "xcb";
    // The file name records whether the shot was taken under the X11 platform plug-in, xcb.
    const QString file = artefactFile(onX11 ? "programming-page-xvfb.png" : "programming-page.png");
    ASSERT_TRUE(shot.save(file)) << file.toStdString();
    EXPECT_GT(slider->value(), 0) << "the sequence is playing";
    const QImage preview = surface->getPicture().toImage();
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(qRgb(255, 255, 255), preview.pixel(preview.width() / 2, preview.height() / 2));
}

}  // namespace
