#pragma once

// The performance page on its test form (PerformanceScene) in a fresh home
// with the in-process services.

#include <memory>

#include "InterfaceWorld.h"
#include "PerformanceScene.h"

class PageWorld : public InterfaceWorld {
protected:
    void SetUp() override {
        InterfaceWorld::SetUp();
        scene = std::make_unique<PerformanceScene>();
    }
    void TearDown() override {
        scene.reset();
        PerformanceScene::endPlugins();
        InterfaceWorld::TearDown();
    }

    void buildPage() {
        scene->build();
        page = scene->page.get();
        panel = scene->panel.get();
        recorder->clear();
    }
    static void settle(int rounds = 5) { PerformanceScene::settle(rounds); }
    // The bound is scaled there, as every wait's is.
    template <typename Condition>
    static bool waitFor(Condition condition, int milliseconds = 5000) {
        return PerformanceScene::waitFor(condition, milliseconds);
    }
    using InterfaceWorld::post;
    void post(const std::shared_ptr<Event>& event) { T_StaticSingleton<EventBus>::Instance().postEvent(event); }

    std::unique_ptr<PerformanceScene> scene;
    Ui::performanceTestForm& ui() { return scene->ui; }
    // Owned by the scene.
    PerformanceMode* page = nullptr;
    EffectControlPanel* panel = nullptr;
};
