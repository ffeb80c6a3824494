#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/AbstractStateMachine.h"
#include "core/State.h"
#include "services/CPUThread.h"

class HardwareEventsProcessor;

// The engine's start-up work, once the bus runs: the effect list and strobe
// colours, the settings, the resource archives, the MIDI inputs, the Art-Net
// address and the CPU-usage and hardware-events threads; places the main
// window; and at the end stops its threads and brings the thumbnails up to date.
class StartupController : public AbstractStateMachine {
public:
    enum StateId { ACTIVE_STATE = 0 };

    static constexpr int ResourcesVersion = 2;
    static constexpr int ControlMappingResourcesVersion = 3;

    StartupController();
    // Stops the threads when the closing work has not.
    ~StartupController() override;

    Signal* getSubscribedSignals() override;

    class ActiveState : public State<StartupController> {
    public:
        explicit ActiveState(StartupController* owner) : State<StartupController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;

        void checkResources();
        void checkControlMappingResources();
        void loadAplicationGeometry(int screenWidth, int screenHeight, int minimalWidth, int minimalHeight);

    private:
        void startUp();
        void close();
        // Adds the effects to the model; their names in service order.
        std::vector<std::string> loadEffects();
        void loadStrobeColors();
        void setUpMidi();
    };

private:
    void stopThreads();

    CPUThread cpuThread;
    std::shared_ptr<HardwareEventsProcessor> hardwareEventsProcessor;
};
