#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>

#include "common/EnumTranslator.h"
#include "core/EventListener.h"

class QuillamapInterfaceEventListener;
class ApplicationGeometry;
class Preferences;
class ProjectsDialog;

// The program's one main window, where the interface is bound to the engine:
// it builds the engine controllers, registers them and the window's own
// listener with the bus and starts it. It turns key presses into engine
// events, opens the shell's dialogs when the engine asks, and keeps the window
// geometry. The mode pages are not built yet: the central area is empty.
class QuillamapInterface : public QMainWindow, public EventListener {
    Q_OBJECT
public:
    explicit QuillamapInterface(QWidget* parent = nullptr);
    ~QuillamapInterface() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    // Runs on the GUI thread; the window's listener hands events over.
    void receiveEvent(std::shared_ptr<Event> event) override;

    void applyApplicationGeometry(const ApplicationGeometry& geometry);

public slots:
    void saveApplicationGeometryAndState();
    bool isAlive();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    void registerListener(const std::shared_ptr<EventListener>& listener);
    template <typename T, typename... Arguments>
    std::shared_ptr<T> addController(Arguments... arguments);
    void initMappingMode();
    void updateTitle();
    void showMessage(std::shared_ptr<Event> event);
    void showPreferences(std::shared_ptr<Event> event);
    void showProjectsDialog(std::shared_ptr<Event> event);

    std::shared_ptr<QuillamapInterfaceEventListener> eventListener;
    std::shared_ptr<ProjectsDialog> projectsDialog;
    std::shared_ptr<Preferences> preferences;
    // The engine controllers, in the order they were built and registered.
    std::vector<std::shared_ptr<EventListener>> controllers;
    std::string projectName;
    bool acceptingEvents = true;
    EnumTranslator enumTranslator;
    bool alive = true;
};
