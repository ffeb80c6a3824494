#pragma once

// The main form set up on a bare main window over a world of the interface
// tests (InterfaceWorld or one built on it), for the tests that drive the
// form's widgets without the program's main window.

#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QStackedWidget>
#include <QTest>

#include "InterfaceWorld.h"
// The including test names "ui_MainWindow.h" itself, for the form compiler to see it.
#include "ui_MainWindow.h"

typedef Ui::MainWindow MainForm;

template <class World>
class MainFormOver : public World {
protected:
    void SetUp() override {
        World::SetUp();
        window = std::make_unique<QMainWindow>();
        form.setupUi(window.get());
    }
    void TearDown() override {
        window.reset();
        World::TearDown();
    }

    // Brings the page to the front and shows the window; false when it is never exposed.
    bool showOn(QWidget* page) {
        form.stackedWidget->setCurrentWidget(page);
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }

    // The signals posted since the last clear, in order.
    std::vector<int> posted() { return this->recorder->signalList(); }
    std::string lastHelp() {
        auto help = this->recorder->template last<GenericEvent<std::string>>(ShowHelpText);
        return help ? help->getData() : "(none)";
    }

    std::unique_ptr<QMainWindow> window;
    MainForm form;
};

using MainFormWorld = MainFormOver<InterfaceWorld>;
