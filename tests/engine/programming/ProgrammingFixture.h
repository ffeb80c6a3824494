#pragma once

// The sequence tests' home, model, services and recorder with the programming
// controller registered, stand-ins for the script, video and image services,
// and a programming sequence of eight empty layers.

#include <memory>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "controllers/ProgrammingModeController.h"
#include "core/OwnedEvents.h"
#include "model/Message.h"
#include "model/VisualSourceEvent.h"

// Fonts known by index, as the script renderer lists them.
class FontScripts : public FakeScripts {
public:
    int getFontIndexForName(const std::string& name) override {
        for (size_t k = 0; k < fonts.size(); ++k)
            if (fonts[k] == name) return (int)k;
        return 0;
    }
    std::string getFontNameForIndex(int index) override {
        return index >= 0 && index < (int)fonts.size() ? fonts[index] : std::string();
    }
};

class ProgrammingFixture : public SequenceFixture {
protected:
    void SetUp() override {
        SequenceFixture::SetUp();
        ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
        scripts = std::make_shared<FontScripts>();
        scripts->scripts["p.pat"].duration = 1000;  // 8 cells
        scripts->scripts["long.pat"].duration = 4000;  // 32 cells
        videos = std::make_shared<FakeVideos>();
        services.setTrellScriptService(scripts);
        services.setFFmpegService(videos);
        services.setImageService(std::make_shared<FakeImages>());
        sequence = addSequence("Intro");
        controller = std::make_unique<Registered<ProgrammingModeController>>();
        post(ProgrammingModeEntered);
        recorder->clear();
    }

    void TearDown() override {
        controller.reset();
        SequenceFixture::TearDown();
    }

    static void post(Event* event) { T_StaticSingleton<EventBus>::Instance().postEvent(event); }
    static void post(Signal signal) { T_StaticSingleton<EventBus>::Instance().postSignal(signal); }

    // The signals posted since the recorder was cleared, without the first
    // (the one the test posted) and without the thumbnail workers' reports,
    // which come from their own threads whenever they are done.
    std::vector<int> answers() {
        std::vector<int> list;
        for (int signal : recorder->signalList())
            if (signal != SequenceThumbnailReady) list.push_back(signal);
        if (!list.empty()) list.erase(list.begin());
        return list;
    }

    // The user message of the last ShowMessage, 0 when none.
    int lastMessage() {
        auto message = recorder->last<GenericEvent<Message>>(ShowMessage);
        return message ? message->getData() : 0;
    }

    // The log lines that tell the programming sequence is full.
    int fullLines() {
        int count = 0;
        for (const std::string& line : logger->errors())
            if (line.find("The sequence 'Intro' is full") != std::string::npos) ++count;
        return count;
    }

    void selectCues(const std::vector<long long>& ids) {
        post(new GenericListEvent<long long>(CueSelectionChanged, ids));
    }

    // A cue of the programming sequence, marked in the controller's grid by a
    // new selection of the sequence.
    PatternFile* placeCue(int layer, int start, int duration, bool fullLayer = false) {
        PatternFile* placed = cue(sequence, layer, start, duration, fullLayer);
        post(new GenericEvent<std::string>(SelectSequence, sequence->getName()));
        return placed;
    }

    // A cue that is in no sequence yet, for adding.
    static std::unique_ptr<VisualPositionElement> looseCue(int layer, int start, int duration, long long id) {
        auto made = std::make_unique<PatternFile>("p.pat");
        made->setLayerIndex(layer);
        made->setStartCell(start);
        made->setDurationInCells(duration);
        made->setId(id);
        return made;
    }

    Event* visual(Signal signal, const std::string& name = "p.pat") {
        return new VisualSourceEvent(signal, name, VISUAL_TYPE_PATTERN, 8);
    }

    // The cue handed out for adding by the last CreateAddVisualCommand.
    VisualPositionElement* lastAdded() {
        auto added = recorder->last<GenericPEvent<VisualPositionElement>>(CreateAddVisualCommand);
        return added ? added->getData() : nullptr;
    }

    ProgrammingModeController* pmc() { return controller->controller.get(); }

    std::shared_ptr<FontScripts> scripts;
    std::shared_ptr<FakeVideos> videos;
    Sequence* sequence = nullptr;
    std::unique_ptr<Registered<ProgrammingModeController>> controller;
};
