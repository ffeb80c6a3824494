#pragma once

// What the sequence tests share: a temporary home with the in-process services
// over a fresh model, a recorder of the events posted on the bus, a logger
// that keeps its lines, and stand-ins for the script, video and image services.

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "EventRecorder.h"
#include "IdleServices.h"
#include "RecordingLogger.h"
#include "TempHome.h"
#include "core/Event.h"
#include "core/EventBus.h"
#include "core/EventListener.h"
#include "core/FileSystemServiceImpl.h"
#include "core/LoggerServiceWrapper.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "model/CellGridFreeIndicator.h"
#include "model/Layer.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"
#include "persistence/PersistanceServiceImpl.h"
#include "persistence/SequencePersister.h"
#include "persistence/XmlHelpers.h"
#include "services/ApplicationServiceImpl.h"
#include "services/DeckServiceImpl.h"
#include "services/FFmpegServiceWrapper.h"
#include "services/ImageServiceWrapper.h"
#include "services/SequenceServiceImpl.h"
#include "services/TrellScriptServiceWrapper.h"
#include "services/ZoneServiceImpl.h"

// Records every event and owns the cues handed out for adding, as the add
// command would.
class CueKeepingRecorder : public EventRecorder {
protected:
    void kept(const std::shared_ptr<Event>& event) override {
        if (event->getSignal() != CreateAddVisualCommand) return;
        if (auto add = std::dynamic_pointer_cast<GenericPEvent<VisualPositionElement>>(event)) {
            std::lock_guard<std::mutex> guard(addedMutex);
            added.emplace_back(add->getData());
        }
    }

private:
    std::mutex addedMutex;
    std::vector<std::unique_ptr<VisualPositionElement>> added;
};

// A script renderer that knows scripts by name and reports what they support.
class FakeScripts : public IdleScriptService {
public:
    struct Script {
        int duration = 1000;
        int colours = 3;
        bool text = false;
        std::vector<std::string> shapes;
    };
    std::map<std::string, Script> scripts;
    std::vector<std::string> fonts{"Sans", "Serif"};
    int live = 0;
    std::vector<std::pair<int, int>> loadSizes;

    void* loadScript(const char* path, int width, int height) override { return loadScriptByName(path, width, height); }
    void* loadScriptByName(const std::string& name, int width, int height) override {
        auto found = scripts.find(name);
        if (found == scripts.end()) return nullptr;
        loadSizes.emplace_back(width, height);
        ++live;
        return &found->second;
    }
    void releseScript(void*) override { --live; }
    int getSupportRotation(void*) override { return 1; }
    int getSupportNumColors(void* context) override { return script(context).colours; }
    int getSupportShapes(void* context) override { return script(context).shapes.empty() ? 0 : 1; }
    void getShapeName(void* context, int index, int length, char* buffer) override {
        const auto& shapes = script(context).shapes;
        if (index >= 1 && index <= static_cast<int>(shapes.size()))
            std::snprintf(buffer, static_cast<size_t>(length), "%s", shapes[index - 1].c_str());
    }
    int getNumberOfShapes(void* context) override { return static_cast<int>(script(context).shapes.size()); }
    // Shape pictures handed out and not yet given back.
    std::set<CBitMap*> shapesOut;
    int liveShapes() const { return static_cast<int>(shapesOut.size()); }
    CBitMap* getShape(void*, int, int width, int height) override {
        auto* bitmap = new CBitMap{};
        bitmap->bounds.right = static_cast<int16_t>(width);
        bitmap->bounds.bottom = static_cast<int16_t>(height);
        shapesOut.insert(bitmap);
        return bitmap;
    }
    // Only its own pictures: a derived fake may hand out others.
    void releaseBitMap(CBitMap* bitmap) override {
        if (shapesOut.erase(bitmap)) delete bitmap;
    }
    int getDuration(void* context) override { return script(context).duration; }
    int getSupportText(void* context) override { return script(context).text ? 1 : 0; }
    std::vector<std::string> getAllFonts() override { return fonts; }

private:
    static Script& script(void* context) { return *static_cast<Script*>(context); }
};

// A decoder that knows the length of some files.
class FakeVideos : public IdleVideoService {
public:
    std::map<std::string, long> durations;
    using IdleVideoService::getDuration;
    long getDuration(const char* path) override {
        auto found = durations.find(path);
        return found == durations.end() ? 0 : found->second;
    }
};

// An image service that takes files ending in ".png" for pictures.
class FakeImages : public IdleImageService {
public:
    bool isImage(const char* path) override {
        std::string p = path;
        return p.size() > 4 && p.compare(p.size() - 4, 4, ".png") == 0;
    }
};

// A fresh home and model with the in-process services in the service manager,
// and a recorder registered for the given signals.
class SequenceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        FileSystemServiceImpl::setAppPathForTesting(home.path() + "/bin/Lumivane");
        std::filesystem::create_directories(home.path() + "/bin");
        ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
        services.reset();
        application = std::make_shared<Application>("/bin/Lumivane");
        application->setCurrentProjectName("Show");
        // The model has no setter of its own; the services made here are
        // replaced one by one below.
        services.initServices(application);
        logger = std::make_shared<RecordingLogger>();
        T_StaticSingleton<Trace>::Instance().setLogger(logger);
        files = std::make_shared<FileSystemServiceImpl>();
        services.setFileSystemService(files);
        services.setApplicationService(std::make_shared<ApplicationServiceImpl>(application));
        services.setDeckService(std::make_shared<DeckServiceImpl>(application));
        services.setZoneService(std::make_shared<ZoneServiceImpl>(application));
        services.setPersistanceService(std::make_shared<PersistanceServiceImpl>(application));
        sequenceService = std::make_shared<SequenceServiceImpl>();
        services.setSequenceService(sequenceService);
        recorder = std::make_shared<CueKeepingRecorder>();
        for (int signal = 0; signal < kSignalListCount; ++signal) recorded.push_back(static_cast<Signal>(signal));
        T_StaticSingleton<EventBus>::Instance().addListener(recorder, static_cast<int>(recorded.size()),
                                                            recorded.data());
    }

    void TearDown() override {
        T_StaticSingleton<EventBus>::Instance().removeListener(recorder, static_cast<int>(recorded.size()),
                                                               recorded.data());
        T_StaticSingleton<ServiceManager>::Instance().reset();
        T_StaticSingleton<Trace>::Instance().setLogger(nullptr);
        FileSystemServiceImpl::setAppPathForTesting("");
    }

    std::string sequencesFolder() { return files->getProjectsPathStr() + "Show/Sequences/"; }

    // A sequence of eight empty layers added to the model, made the programming one.
    Sequence* addSequence(const std::string& name) {
        auto* sequence = new Sequence();
        sequence->setName(name);
        for (int i = 0; i < 8; ++i) sequence->addLayer(new Layer(i));
        application->addCue(sequence);
        application->setProgrammingCue(sequence);
        return sequence;
    }

    static PatternFile* cue(Sequence* sequence, int layer, int start, int duration, bool fullLayer = false) {
        auto* element = new PatternFile("p.pat");
        element->setStartCell(start);
        element->setDurationInCells(duration);
        element->getVisualSettings().setLayerOccupied(fullLayer);
        sequence->getLayer(layer)->addElement(element);
        return element;
    }

    // Gives the filler pattern's text (one it supports) what room the
    // sequence's file has but that many bytes, every line counted; answers
    // the size the writer then writes for the sequence.
    static long leaveRoom(Sequence* sequence, PatternFile* filler, long bytes) {
        filler->getPatternSettings().setText("");
        SequencePersister measure("", "");
        const long now = measure.writtenSize(sequence);
        filler->getPatternSettings().setText(std::string(kMaxSequenceFileSize - now - bytes, 'x'));
        return measure.writtenSize(sequence);
    }

    TempHome home;
    std::shared_ptr<RecordingLogger> logger;
    std::shared_ptr<Application> application;
    std::shared_ptr<FileSystemServiceImpl> files;
    std::shared_ptr<SequenceServiceImpl> sequenceService;
    std::shared_ptr<EventRecorder> recorder;
    std::vector<Signal> recorded;
    CellGridFreeIndicator matrix{100, 7};
};
