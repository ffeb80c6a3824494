#pragma once

// A world of the interface tests with the mapping page's form shown, for the
// panels that drive its widgets.

#include <QTest>
#include <QWidget>

#include <memory>

#include "PanelForm.h"

template <class World>
class PanelWorld : public World {
protected:
    void SetUp() override {
        World::SetUp();
        window = std::make_unique<QWidget>();
        panelForm.setupUi(window.get());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        window.reset();
        World::TearDown();
    }

    PanelForm* form() { return &panelForm; }
    PanelForm* f() { return &panelForm; }

    std::unique_ptr<QWidget> window;
    PanelForm panelForm;
};
