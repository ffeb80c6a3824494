#pragma once

#include <string>

#include <QObject>
#include <QPointer>

class QSocketNotifier;
class QWidget;

// Turns SIGINT, SIGTERM and SIGHUP into closing the main window, so that a
// program stopped from a terminal or by the session shuts down like one closed
// by the user. The handler only writes the signal number to a pipe and marks
// the close pending for the engine (a long open looks for it and stops, and a
// close that comes before the start's open ran whole saves nothing); the work
// is done on the GUI thread. A second signal ends the program at once, in
// the handler itself: the GUI thread may be too busy ever to read the first one.
class TerminationSignalWatcher : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; call first in main, before anything can be stopped.
    static bool install();
    // A call the handler makes itself, at once: it stops a pattern script that
    // holds the GUI thread, which would otherwise read the signal only once the
    // script's time limit ends it. It must be safe to call in a signal handler.
    static void callOnSignal(void (*call)());
    // The log file the handler tells, when it ends the program itself, why it
    // did. A handler can open nothing safely, so the file is opened here and
    // kept open; until then the line goes to standard output only.
    static bool logTo(const std::string& path);

    explicit TerminationSignalWatcher(QObject* parent = nullptr);
    ~TerminationSignalWatcher() override;

    // The window to close on a signal; without one the event loop just ends.
    void watch(QWidget* window);

    // The signal that arrived last, 0 when none.
    int lastSignal() const { return received; }

private slots:
    void readSignal();

private:
    QSocketNotifier* notifier = nullptr;
    QPointer<QWidget> window;
    int received = 0;
};
