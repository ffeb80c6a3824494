#pragma once

// The performance page as the main window builds it, bound on a test form:
// the live controllers the window adds (input, key mappings), the page with
// its engine controllers and the effect panel; optionally the built plug-ins
// loaded the way the program loads them, and sequences of real pattern
// scripts with thumbnails written as the image service writes them. Shared
// by the page tests and the page benchmark.

#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "Patience.h"
#include "controllers/InputController.h"
#include "controllers/KeyMappingsController.h"
#include "deck/PerformanceMode.h"
#include "performance/EffectControlPanel.h"
#include "ui_PerformanceTestForm.h"

class Application;
class Sequence;

class PerformanceScene {
public:
    PerformanceScene();
    ~PerformanceScene();

    // Copies the named built plug-ins where the program looks for them and
    // binds them; the mask of the services still missing.
    static int loadPlugins(const std::vector<std::string>& files);
    // The program never ends its services; a test does, before they are
    // unloaded, so that what they built at start is freed.
    static void endPlugins();
    // Copies pattern scripts of the source tree into the patterns folder.
    static void installPatterns(const std::vector<std::string>& names);
    // Writes a pattern script that fills the picture with one colour (0xRRGGBB).
    static std::string installSolidPattern(unsigned colour);
    // A sequence playing one pattern, with a thumbnail of that hue, mapped to
    // the cell (bank and cell from 0) of the application-wide grid.
    static Sequence* addSequence(Application& application, const std::string& name, const std::string& pattern,
                                 int hue, int bank, int cell);
    // The LED canvas the outputs are drawn for: the default zone.
    static void setCanvas(Application& application, int width, int height);
    // A thumbnail as the image service stores it: BMP, bottom row first.
    static void writeThumbnail(const std::string& path, int hue);

    // Registers the controllers and the page, starts the bus, enters performance mode.
    void build();
    // Triggers the cell (widget numbers from 1) of a deck as a click does,
    // then loops it from the deck preview's transport.
    void play(DeckWidget* deck, int bank, int cell);

    static void settle(int rounds = 5);
    // Lets the event loop turn until the condition holds, for at most the
    // given time on an idle machine and a plain build (longer on a busy
    // machine or a sanitized one).
    template <typename Condition>
    static bool waitFor(Condition condition, int milliseconds = 5000) {
        const int bound = patience::scaled(milliseconds);
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > bound) return condition();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    std::unique_ptr<QWidget> top;
    Ui::performanceTestForm ui;
    std::shared_ptr<InputController> input;
    std::shared_ptr<KeyMappingsController> keyMappings;
    std::shared_ptr<PerformanceMode> page;
    std::shared_ptr<EffectControlPanel> panel;
};
