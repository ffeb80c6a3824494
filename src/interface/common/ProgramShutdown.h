#pragma once

#include <memory>

class Application;
class QTranslator;
class QWidget;

// What main ends after its event loop, and the order it ends it in: pattern
// scripts are stopped, the engine hears ApplicationClosing (its controllers
// stop and join their threads, and the thumbnails of changed sequences are
// drawn with their scripts loaded afresh), the services stop, then the translator, the
// main window and main's reference to the model go. Runs once: a second shutdown does nothing.
class ProgramShutdown {
public:
    ProgramShutdown() = default;
    // Shuts down when main did not get to it.
    ~ProgramShutdown();
    ProgramShutdown(const ProgramShutdown&) = delete;
    ProgramShutdown& operator=(const ProgramShutdown&) = delete;

    void setTranslator(QTranslator* translator);
    void setMainWindow(std::unique_ptr<QWidget> window);
    QWidget* getMainWindow() const { return window.get(); }
    void setApplication(std::shared_ptr<Application> application);

    void shutDown();
    bool isDone() const { return done; }

    // Threads of the program (not the toolkit's or a sanitizer's, which carry
    // names) other than the calling one; after a clean shutdown there are none.
    static int countProgramThreads();

private:
    bool done = false;
    QTranslator* translator = nullptr;
    std::unique_ptr<QWidget> window;
    std::shared_ptr<Application> application;
};
