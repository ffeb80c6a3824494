#pragma once

// The device properties panel on the main form's mapping page, over the
// mapping canvas with the engine's mapping controller and an undo stack
// behind it: an edit made in the panel or on the canvas goes the whole way.

#include <memory>

#include "CanvasWorld.h"
#include "MainFormWorld.h"
#include "mapping/DeviceProperties.h"

class PanelWorld : public MainFormOver<CanvasWorld> {
protected:
    void SetUp() override {
        MainFormOver<CanvasWorld>::SetUp();
        ASSERT_TRUE(showOn(form.pageMappingMode));
        mappingController();
        panel = std::make_shared<DeviceProperties>(&form);
        listen(panel);
        recorder->clear();
    }
    void TearDown() override {
        panel.reset();
        MainFormOver<CanvasWorld>::TearDown();
    }

    std::shared_ptr<DeviceProperties> panel;
};
