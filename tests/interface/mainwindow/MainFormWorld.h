#pragma once

// A bare main window with the main form on it, in a fresh world with a
// recorder of every event posted.

#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>

#include "InterfaceWorld.h"
#include "ui_MainWindow.h"

typedef Ui::MainWindow MainForm;

class MainFormWorld : public InterfaceWorld {
protected:
    void SetUp() override {
        InterfaceWorld::SetUp();
        window = std::make_unique<QMainWindow>();
        form.setupUi(window.get());
    }
    void TearDown() override {
        window.reset();
        InterfaceWorld::TearDown();
    }

    // The signals posted since the last clear, in order, leaving out those of the list.
    std::vector<int> posted(std::vector<int> leaveOut = {}) {
        std::vector<int> list;
        for (int signal : recorder->signalList())
            if (std::find(leaveOut.begin(), leaveOut.end(), signal) == leaveOut.end()) list.push_back(signal);
        return list;
    }
    std::string lastHelp() {
        auto help = recorder->last<GenericEvent<std::string>>(ShowHelpText);
        return help ? help->getData() : "(none)";
    }

    std::unique_ptr<QMainWindow> window;
    MainForm form;
};
