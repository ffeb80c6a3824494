#pragma once

// A world of the interface tests with the main form shown on a bare main
// window, its mapping page in front, for the panels that drive its widgets.

#include <QMainWindow>
#include <QStackedWidget>
#include <QTest>

#include <memory>

// The including test names "ui_MainWindow.h" itself, for the form compiler to see it.
#include "ui_MainWindow.h"

using Form = Ui::MainWindow;

template <class World>
class PanelWorld : public World {
protected:
    void SetUp() override {
        World::SetUp();
        window = std::make_unique<QMainWindow>();
        ui.setupUi(window.get());
        ui.stackedWidget->setCurrentIndex(0);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        window.reset();
        World::TearDown();
    }

    Form* form() { return &ui; }
    Form* f() { return &ui; }

    std::unique_ptr<QMainWindow> window;
    Form ui;
};
