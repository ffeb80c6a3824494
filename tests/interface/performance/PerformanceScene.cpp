/*
 * Builds the program's performance page on a test form and fills the shared services with what the
 * page needs to play: plug-ins copied into the plug-ins folder, pattern scripts, sequences with
 * thumbnails mapped to deck cells, and the canvas size. The static helpers only touch the
 * singleton event bus and service manager, so they must run before `build`, which registers the
 * controllers, page and panel on the bus, starts it, shows the form and enters performance mode.
 * `play` and `settle` then drive the built page as a user and the event loop would.
 */
#include "PerformanceScene.h"

#include <filesystem>
#include <fstream>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTest>

#include "PluginSandbox.h"
#include "common/GuiThreadListener.h"
#include "common/StyleSheetLoader.h"
#include "core/CEffectRegistry.h"
#include "core/CServiceProvider.h"
#include "core/EventBus.h"
#include "core/FileSystemService.h"
#include "core/ServiceManager.h"
#include "deck/deckwidget.h"
#include "deck/pfsequencewidget.h"
#include "model/Application.h"
#include "model/Layer.h"
#include "model/PatternFile.h"
#include "model/TransfertModes.h"
#include "model/Sequence.h"
#include "model/Zone.h"
#include "preview/VideoControls.h"

namespace fs = std::filesystem;

namespace {

// Both helpers return process-wide singletons, so every scene and every test in the process shares
// one event bus and one service manager.
EventBus& bus() { return T_StaticSingleton<EventBus>::Instance(); }
ServiceManager& services() { return T_StaticSingleton<ServiceManager>::Instance(); }

// A sequence's length in cells: a few bars, so the clip loops while shown.
const int kSequenceCells = 256;

}  // namespace

// `setupUi` creates the form's widgets as children of `top`, so every pointer held in `ui` is
// valid only while `top` lives.
PerformanceScene::PerformanceScene() : top(std::make_unique<QWidget>()) { ui.setupUi(top.get()); }

// The page and panel were given `&ui` and `top.get()`, so they are dropped before `top` destroys
// the widgets they point into. Each reset drops only this scene's reference.
PerformanceScene::~PerformanceScene() {
    // The page before its widgets, as in the main window: controllers stop first.
    panel.reset();
    page.reset();
    top.reset();
    keyMappings.reset();
    input.reset();
}

// Copies each named file from the build's plug-in folder, then initialises the registry, so the
// registry sees the copies. Returns the registry's mask of services still missing.
int PerformanceScene::loadPlugins(const std::vector<std::string>& files) {
    std::string folder = services().getFileSystemService()->getPluginsPathStr();
    fs::create_directories(folder);
    for (const std::string& file : files) {
        std::error_code ec;
        // `copy_file` without overwrite fails when the target exists. The error-code overload
        // turns that failure into no action, so a second load keeps the copy already there.
        fs::copy_file(std::string(LUMIVANE_TEST_PLUGIN_DIR) + file, folder + "/" + file, ec);
    }
    int missing = services().initPluginRegistry();
    for (const std::string& file : files) keepMappedUntilExit(folder + "/" + file);
    return missing;
}

// Does nothing when no registry was made. Otherwise each provider gets `ComApplicationEnd` once.
void PerformanceScene::endPlugins() {
    if (auto registry = services().getPluginRegistry())
        for (CServiceProvider* provider : registry->getServiceProviders()) provider->sendCommand(ComApplicationEnd);
}

// Existing pattern files are overwritten. A missing source is ignored through the error code and
// simply leaves no file.
void PerformanceScene::installPatterns(const std::vector<std::string>& names) {
    std::string folder = services().getFileSystemService()->getPatternsPathStr();
    fs::create_directories(folder);
    for (const std::string& name : names) {
        std::error_code ec;
        fs::copy_file(std::string(LUMIVANE_PATTERNS_DIR) + "/" + name, folder + "/" + name,
                      fs::copy_options::overwrite_existing, ec);
    }
}

// Returns only the file name, not the path. For example, colour `0xE01010` gives
// `solid-e01010.ks`, whose script sets the foreground to `0xFFe01010` and draws one rectangle as
// large as the canvas.
std::string PerformanceScene::installSolidPattern(unsigned colour) {
    std::string folder = services().getFileSystemService()->getPatternsPathStr();
    fs::create_directories(folder);
    char name[32];
    // `%06x` pads to six hex digits; 32 bytes leaves room for the prefix, the digits, `.ks` and
    // the terminator.
    std::snprintf(name, sizeof name, "solid-%06x.ks", colour);
    std::ofstream(folder + "/" + name) << "void init() { SetDuration(10000); }\n"
                                       << "void render() {\n"
                                       << "    SetForegroundColor(0xFF" << std::hex << colour << std::dec << ");\n"
                                       << "    DrawRect(gWidth / 2, gHeight / 2, gWidth, gHeight);\n"
                                       << "}\n";
    return name;
}

// Sets the application's default zone to span `(0,0)` to `(width,height)`, the size the outputs
// are drawn for.
void PerformanceScene::setCanvas(Application& application, int width, int height) {
    Zone* canvas = application.getDefaultZone();
    canvas->setLeft(0);
    canvas->setTop(0);
    canvas->setRight(width);
    canvas->setBottom(height);
}

// Writes a 120×68 picture: a diagonal gradient from `hue` to `hue+140` (both mod 360), then a
// translucent glow at 70% across and 35% down. For example, hue 235 runs from hue 235 to hue 15.
void PerformanceScene::writeThumbnail(const std::string& path, int hue) {
    QImage picture(120, 68, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, picture.width(), picture.height());
    sky.setColorAt(0, QColor::fromHsv(hue % 360, 230, 250));
    sky.setColorAt(1, QColor::fromHsv((hue + 140) % 360, 255, 60));
    painter.fillRect(picture.rect(), sky);
    QRadialGradient glow(QPointF(picture.width() * 0.7, picture.height() * 0.35), picture.height() * 0.6);
    glow.setColorAt(0, QColor::fromHsv((hue + 60) % 360, 120, 255, 230));
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(picture.rect(), glow);
    painter.end();
    // Flipped vertically so the bottom row is stored first. It is always saved as BMP, whatever
    // the extension of `path`.
    picture.mirrored(false, true).save(QString::fromStdString(path), "bmp");
}

// Builds one sequence holding one layer, with a single pattern element of `kSequenceCells` cells
// from cell 0 in copy mode. It is added as a cue and mapped at `(bank, cell)`, both counted from
// 0. The returned pointer lets callers change the element afterwards, for example shortening its
// duration.
Sequence* PerformanceScene::addSequence(Application& application, const std::string& name, const std::string& pattern,
                                        int hue, int bank, int cell) {
    std::string folder = services().getFileSystemService()->getProjectsPathStr() + "Scene/";
    fs::create_directories(folder);
    auto* sequence = new Sequence();
    sequence->setName(name);
    sequence->setSequencePath(folder);
    auto* layer = new Layer(0);
    auto* element = new PatternFile(pattern);
    element->setStartCell(0);
    element->setDurationInCells(kSequenceCells);
    element->getMixingSettings().setCopyMode(TRANSFERT_COPY);
    layer->addElement(element);
    sequence->addLayer(layer);
    application.addCue(sequence);
    application.getDeckCellSequenceMappings().mapSequence(static_cast<unsigned short>(bank),
                                                          static_cast<unsigned short>(cell), sequence);
    // The thumbnail path is requested only after the sequence's name and folder have been set.
    writeThumbnail(sequence->getSequenceThumbnail(), hue);
    return sequence;
}

// Order matters here: all four listeners are added before `start`. The bank change, show and mode
// signal come after the bus runs, and `settle` lets the queued handling complete before callers
// inspect the page.
void PerformanceScene::build() {
    input = std::make_shared<InputController>();
    keyMappings = std::make_shared<KeyMappingsController>();
    bus().addListener(input);
    bus().addListener(keyMappings);
    page = makeGuiShared<PerformanceMode>(&ui);
    panel = makeGuiShared<EffectControlPanel>(&ui, top.get());
    bus().addListener(page);
    bus().addListener(panel);
    bus().start();
    StyleSheetLoader(top.get()).loadStyleSheets();
    // As the main window does once the bus runs: deck B starts on its second bank.
    ui.pfDeckBBanks->setCurrentBank(1);
    top->resize(1600, 900);
    top->show();
    bus().postSignal(PerformanceModeEntered);
    settle();
}

// `bank` and `cell` use widget numbering from 1. `setCurrentBank` takes an index from 0, so bank 2
// selects index 1. `settle` lets the bank switch finish before the cell is clicked. Any deck other
// than deck A gets deck B's transport.
void PerformanceScene::play(DeckWidget* deck, int bank, int cell) {
    deck->setCurrentBank(bank - 1);
    settle();
    QTest::mouseClick(deck->getCell(bank, cell), Qt::LeftButton);
    VideoControls* transport = deck == ui.pfDeckABanks ? ui.pfDeckAPreviewCtrl : ui.pfDeckBPreviewCtrl;
    QTest::mouseClick(transport->getLoopButton(), Qt::LeftButton);
}

// Runs the pending events `rounds` times. It does not wait for events that arrive later, so slow
// work needs `waitFor` instead.
void PerformanceScene::settle(int rounds) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
}
