// Time to read each file of the program and its plug-ins through the code the
// program reads it with, on the costliest file the reader accepts: at its size
// limit and at a quarter of it. The full size must take about four times the
// quarter, not sixteen.
//
//   unshare -n -- bash -c 'ip link set lo up; build/bench/readers_bench'

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EventsServices.h"
#include "NotebridgeServices.h"
#include "PluginSandbox.h"
#include "Server/TrellNetMappingFile.h"
#include "Server/TrellNetServer.h"
#include "TempHome.h"
#include "TrellNetPluginLoader.h"
#include "TrellScriptHost.h"
#include "core/FileSystemServiceImpl.h"
#include "core/LoggerServiceWrapper.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "persistence/PersistanceServiceImpl.h"
#include "persistence/XmlHelpers.h"
#include "services/ZoneServiceImpl.h"

namespace {

constexpr long kMiB = 1024L * 1024;
// The size limits of the readers; the plug-ins keep theirs to themselves.
constexpr long kPersistenceLimit = kMaxXmlFileSize;
constexpr long kProjectLimit = kMaxProjectFileSize;
constexpr long kDevicesLimit = kMaxDeviceFileSize;
constexpr long kSequenceLimit = kMaxSequenceFileSize;
constexpr long kMappingLimit = kTrellMaxMappingFileSize;
// Each limit here is run at a quarter and at its full value, through add or reg below.
constexpr long kShapesLimit = 4 * kMiB;
constexpr long kFeedbackLimit = 1 * kMiB;

// Counts the lines the engine logs; the bench must not print one per element.
class CountingLogger final : public LoggerServiceWrapper {
public:
    // Only pluginLogger and the narrow UserLog and UserError count a line; the wide forms and Dump
    // are ignored.
    void pluginLogger(const char*) override { ++lines; }
    void Dump(const wchar_t*, va_list) override {}
    void Dump(const char*, va_list) override {}
    void UserLog(const wchar_t*, va_list) override {}
    void UserLog(const char*, va_list) override { ++lines; }
    void UserError(const wchar_t*, va_list) override {}
    void UserError(const char*, va_list) override { ++lines; }
    // Atomic so readEngineFile can read the count and reset it in one exchange.
    std::atomic<long> lines{0};
};

void writeText(const std::string& path, const std::string& text) {
    // Parent folders are made first. The stream is a temporary that closes at the end of the
    // statement, so the file is complete before any reader opens it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// head, then item(i) for i = 0, 1, ... while the text stays within bytes, then tail.
std::string fill(long bytes, const std::string& head, const std::function<std::string(long)>& item,
                 const std::string& tail) {
    // The test includes the tail, so the result never exceeds bytes when head and tail fit. For
    // example, with bytes = 100, a 10-byte head and tail and 7-byte items: after 11 items the text
    // is 87, a 12th would need 87 + 7 + 10 = 104, so the loop stops and the result is 97 bytes.
    std::string text = head;
    // The extra 256 bytes leave room for the tail, so the string is not regrown while it is
    // filled.
    text.reserve(static_cast<size_t>(bytes) + 256);
    for (long i = 0;; ++i) {
        std::string next = item(i);
        if (static_cast<long>(text.size() + next.size() + tail.size()) > bytes) break;
        text += next;
    }
    return text + tail;
}

std::string repeated(long bytes, const std::string& head, const std::string& item, const std::string& tail) {
    // Every index yields the same item.
    return fill(bytes, head, [&](long) { return item; }, tail);
}

// ------------------------------------------------------------------ engine files

// A temporary home with the services the persistence uses, for the whole run.
struct EngineWorld {
    TempHome home;
    std::shared_ptr<FileSystemServiceImpl> fileSystem;
    std::shared_ptr<CountingLogger> logger = std::make_shared<CountingLogger>();

    EngineWorld() {
        // The app path is set before the file-system service is constructed, and before
        // services.reset clears whatever an earlier case installed.
        FileSystemServiceImpl::setAppPathForTesting(home.path() + "/bin/Lumivane");
        ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
        services.reset();
        fileSystem = std::make_shared<FileSystemServiceImpl>();
        services.setFileSystemService(fileSystem);
        // The counting logger receives the trace lines for the whole run.
        T_StaticSingleton<Trace>::Instance().setLogger(logger);
    }
    // Built on first use and shared by every engine case for the rest of the process.
    static EngineWorld& get() {
        static EngineWorld world;
        return world;
    }
    // The folder is named after the project Session makes current, so loadCurrentProject reads
    // what project() writes here.
    std::string projectFolder() { return fileSystem->getProjectsPathStr() + "Bench/"; }
};

// A fresh model and persistence service, as at the program's start.
struct Session {
    std::shared_ptr<Application> application = std::make_shared<Application>("/bin/Lumivane");
    std::shared_ptr<PersistanceServiceImpl> service;
    Session() {
        // Each Session installs its own zone service on the shared ServiceManager before the
        // persistence service is built.
        T_StaticSingleton<ServiceManager>::Instance().setZoneService(std::make_shared<ZoneServiceImpl>(application));
        application->setCurrentProjectName("Bench");
        service = std::make_shared<PersistanceServiceImpl>(application);
    }
};

// Gives the memory the previous reads freed back to the system before each
// read, so that no size reads into a heap that an earlier case has grown.
void freshHeap(benchmark::State& state) {
    // Pausing keeps the malloc_trim out of the measured time.
    state.PauseTiming();
    malloc_trim(0);
    state.ResumeTiming();
}

using Writer = std::function<void(long bytes)>;
using Reader = std::function<void(Session&)>;

// The leftover folders are cleared and the file is written once, at range(0) bytes. Each iteration
// then builds a fresh Session and trims the heap untimed, times only the read, and destroys the
// session untimed, so teardown cost is not counted.
void readEngineFile(benchmark::State& state, const Writer& write, const Reader& read) {
    EngineWorld& world = EngineWorld::get();
    std::error_code ec;
    std::filesystem::remove_all(world.home.path() + "/work", ec);
    std::filesystem::remove_all(world.projectFolder(), ec);
    std::filesystem::remove_all(world.fileSystem->getKeyMappingsPathStr(), ec);
    write(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<Session>();
        malloc_trim(0);
        state.ResumeTiming();
        read(*session);
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    // exchange(0) reports this case's lines, including any logged while writing, and starts the
    // next case from zero.
    state.counters["log_lines"] = static_cast<double>(world.logger->lines.exchange(0));
    std::filesystem::remove_all(world.home.path() + "/work", ec);
    std::filesystem::remove_all(world.projectFolder(), ec);
    std::filesystem::remove_all(world.fileSystem->getKeyMappingsPathStr(), ec);
    // The settings file is removed only at the end. settings() overwrites it anyway before
    // reading.
    std::filesystem::remove(world.fileSystem->getSettingsPathStr() + "Settings.xml", ec);
}

std::string settingsPath() { return EngineWorld::get().fileSystem->getSettingsPathStr() + "Settings.xml"; }

void settings(benchmark::State& state, std::function<std::string(long)> text) {
    readEngineFile(
        state, [&](long bytes) { writeText(settingsPath(), text(bytes)); },
        [](Session& s) { s.service->loadApplication(); });
}

void project(benchmark::State& state, std::function<std::string(long)> projectText,
             std::function<std::string(long)> devicesText) {
    readEngineFile(
        state,
        [&](long bytes) {
            const std::string folder = EngineWorld::get().projectFolder();
            // When a devices text is given, the project text is asked for size 0, which
            // kSmallProject ignores. Otherwise the project file takes the full size. The empty
            // Sequences folder is made in both cases.
            writeText(folder + "Project.xml", projectText(projectText && !devicesText ? bytes : 0));
            if (devicesText) writeText(folder + "localSettings.xml", devicesText(bytes));
            std::filesystem::create_directories(folder + "Sequences");
        },
        [](Session& s) { s.service->loadCurrentProject(); });
}

void sequence(benchmark::State& state, std::function<std::string(long)> text) {
    const std::string folder = EngineWorld::get().projectFolder() + "Sequences/";
    readEngineFile(
        state, [&](long bytes) { writeText(folder + "Show.sxml", text(bytes)); },
        [&](Session& s) {
            // A null result means the reader refused the file, and there is nothing to add.
            Sequence* loaded = s.service->loadSequence(folder, "Show.sxml");
            if (!loaded) return;
            // Adding the sequence to the application is part of the timed read.
            s.application->addCue(loaded);
        });
}

void templateImport(benchmark::State& state, std::function<std::string(long)> text) {
    // The template sits under /work, which readEngineFile clears before and after each case.
    const std::string path = EngineWorld::get().home.path() + "/work/Imported.xml";
    readEngineFile(
        state, [&](long bytes) { writeText(path, text(bytes)); },
        [&](Session& s) { s.service->importKeyMappingTemplate(path); });
}

// The minimal project the LocalSettings cases read beside their large devices file.
const std::string kSmallProject = "<project><zones/></project>\n";

// ------------------------------------------------------------------ plug-in files

// The plug-ins log under the temporary home's state folder.
std::string pluginFolder() {
    static const std::string folder = [] {
        // The engine world is made first, so the temporary home exists before any plug-in runs.
        EngineWorld::get();
        std::string pattern = (std::filesystem::temp_directory_path() / "readers-bench-XXXXXX").string();
        // mkdtemp rewrites the pattern in place, so the pattern now holds the created folder's
        // name. If it fails, the name is empty.
        return mkdtemp(pattern.data()) ? pattern + "/" : std::string();
    }();
    return folder;
}

void mappingFile(benchmark::State& state, std::function<std::string(long)> text) {
    // Loaded and started once, and kept for the rest of the process. Start is called only when the
    // loader produced a table.
    static TrellNetPluginLoader* plugin = [] {
        auto* loaded = new TrellNetPluginLoader(LUMIVANE_TRELLNET_PLUGIN);
        if (loaded->table()) loaded->table()->Start();
        return loaded;
    }();
    TrellNetService* t = plugin->table();
    if (!t) {
        // The loader's own error text becomes the skip reason.
        state.SkipWithError(plugin->error().c_str());
        return;
    }
    const std::string path = pluginFolder() + "Mapping.trn";
    writeText(path, text(state.range(0)));
    for (auto _ : state) {
        freshHeap(state);
        // Only LoadMapping is timed; freshHeap pauses around its trim.
        benchmark::DoNotOptimize(t->LoadMapping(path.c_str()));
    }
    std::filesystem::remove(path);
}

void preferencesFile(benchmark::State& state, std::function<std::string(long)> text) {
    const std::string folder = pluginFolder() + "prefs";
    writeText(folder + "/Trell-Net.xml", text(state.range(0)));
    for (auto _ : state) {
        freshHeap(state);
        // Each iteration times building a server on the folder that holds Trell-Net.xml. verbose()
        // is read so the object is used.
        TrellServer server(folder.c_str());
        benchmark::DoNotOptimize(server.verbose());
    }
    std::filesystem::remove_all(folder);
}

void shapesFile(benchmark::State& state, std::function<std::string(long)> text) {
    static TrellScriptHost* host = new TrellScriptHost(TRELLSCRIPT_PLUGIN_FILE);
    // Started once. t stays null if the host did not load or start returned null, and every shapes
    // case is then skipped.
    static TrellScriptService* t = host->ok() ? host->start() : nullptr;
    if (!t) {
        state.SkipWithError("the script plug-in did not start");
        return;
    }
    const std::string folder = pluginFolder() + "script/";
    writeText(folder + "shapes.xml", text(state.range(0)));
    // A minimal script beside shapes.xml; loading it is the timed step.
    writeText(folder + "bench.ks", "void render() { }\n");
    int shapes = 0;
    for (auto _ : state) {
        freshHeap(state);
        void* context = t->LoadScript((folder + "bench.ks").c_str(), 16, 16);
        // Timing is paused before the check, so counting shapes and releasing the context are not
        // measured.
        state.PauseTiming();
        if (!context) {
            state.SkipWithError("the script did not load");
            break;
        }
        shapes = t->ScriptGetNumberOfShapes(context);
        t->ScriptRelease(context);
        state.ResumeTiming();
    }
    // The shape count from the last iteration.
    state.counters["shapes"] = shapes;
    std::filesystem::remove_all(folder);
}

// Global so main can stop its events service and drop the sandbox after all cases have run.
std::unique_ptr<PluginSandbox> midiPlugins;

void feedbackFile(benchmark::State& state, std::function<std::string(long)> text) {
    // Made by the first feedback case and reused by the next.
    if (!midiPlugins) midiPlugins = std::make_unique<PluginSandbox>(std::vector<std::string>{"events.so", "notebridge.so"});
    PluginSandbox* plugins = midiPlugins.get();
    auto* midi = static_cast<Notebridge*>(plugins->service(kServiceMidi));
    if (!midi) {
        state.SkipWithError("'MIDI' not bound");
        return;
    }
    const std::string path = pluginFolder() + "feedback.xml";
    writeText(path, text(state.range(0)));
    for (auto _ : state) {
        freshHeap(state);
        midi->LoadFeedbackDefinitionFile(path.c_str());
        // Stopping is kept out of the measured time.
        state.PauseTiming();
        midi->StopMIDI();  // frees the device slots the file took
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
}

// ------------------------------------------------------------------ constructions

std::string midiDevices(long bytes) {
    // The item is a single self-closing element, repeated until the size is reached.
    return repeated(bytes, "<Application><disabled_midi_devices>", "<midi_device name=\"d\"/>",
                    "</disabled_midi_devices></Application>\n");
}
std::string longProjectName(long bytes) {
    // One long text node: a single character repeated to fill the size.
    return repeated(bytes, "<Application><project>", "a", "</project></Application>\n");
}
std::string tinyElements(const std::string& root, long bytes) {
    // The smallest element, repeated, so the element count is as high as the size allows.
    return repeated(bytes, "<" + root + ">", "<a/>", "</" + root + ">\n");
}
std::string maxAttributes(const std::string& root, const std::string& element, long bytes) {
    std::string item = "<" + element;
    // 256 attributes, a0 to a255, on every element.
    for (int i = 0; i < 256; ++i) item += " a" + std::to_string(i) + "=\"1\"";
    item += "/>";
    return repeated(bytes, "<" + root + ">", item, "</" + root + ">\n");
}
std::string zones(long bytes) {
    return fill(
        bytes, "<project><zones>",
        [](long i) {
            // Each zone gets its own name, z0, z1 and so on.
            return "<zone name=\"z" + std::to_string(i) + "\" top=\"0\" left=\"0\" bottom=\"9\" right=\"9\"/>";
        },
        "</zones></project>\n");
}
// The shared tail of the mapping elements; it also closes the element.
const char* const kMappingAttributes =
    " key=\"65\" modifiers=\"0\" midi_control=\"0\" midi_channel=\"16\" midi_control_index=\"3\" "
    "dmx_channel=\"1\" dmx_universe=\"0\"/>";
std::string componentMappings(long bytes, const std::string& root) {
    return repeated(bytes, "<" + root + "><control_mappings>",
                    std::string("<control_mapping control_mappable_component=\"5\"") + kMappingAttributes,
                    "</control_mappings></" + root + ">\n");
}
std::string cellMappings(long bytes, const std::string& root) {
    return repeated(bytes, "<" + root + "><deck_a_keyboard_mapping>",
                    std::string("<cell number=\"7\"") + kMappingAttributes, "</deck_a_keyboard_mapping></" + root + ">\n");
}
std::string missingSequenceCells(long bytes) {
    // Every cell names the same sequence, "gone".
    return repeated(bytes, "<project><deck_cell_sequence_mappings><bank number=\"0\">",
                    "<cell number=\"1\" mapped_sequence=\"gone\"/>", "</bank></deck_cell_sequence_mappings></project>\n");
}
std::string customNames(long bytes) {
    return fill(
        bytes, "<device_settings><custom_device_names>",
        [](long i) { return "<device id=\"" + std::to_string(i + 1) + "\" custom_name=\"n\"/>"; },
        "</custom_device_names></device_settings>\n");
}
std::string trellNetIds(long bytes) {
    return fill(
        bytes, "<device_settings><trellnet_devices>",
        [](long i) {
            // Device ids start at 1 and Trell-Net ids at 7, so the two never match in the same
            // element.
            return "<device id=\"" + std::to_string(i + 1) + "\" trellnet_id=\"" + std::to_string(i + 7) + "\"/>";
        },
        "</trellnet_devices></device_settings>\n");
}
std::string sequenceVisuals(long bytes, bool withZone) {
    std::string item = "<Element type=\"1\" name=\"p\" start=\"0\" duration=\"1\" colorsNumberSupported=\"10\"";
    // Ten colours, matching colorsNumberSupported="10".
    for (int i = 0; i < 10; ++i) item += " color" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    // The zoned case gives every visual the same zone name.
    if (withZone) item += " zone=\"Default zone\"";
    item += "/>";
    return repeated(bytes, "<Sequence><Layer index=\"0\" enabled=\"1\">", item, "</Layer></Sequence>\n");
}
std::string sequenceEffects(long bytes) {
    return repeated(bytes, "<Sequence><Layer index=\"0\" enabled=\"1\">",
                    "<Element type=\"0\" name=\"v\" start=\"0\" duration=\"1\"><visual_effect name=\"e\" enabled=\"1\" "
                    "p0=\"1\" p1=\"2\" p2=\"3\" p3=\"4\"/><rgb_effect name=\"c\" enabled=\"1\"/></Element>",
                    "</Layer></Sequence>\n");
}
std::string mappingElements(long bytes) {
    return fill(
        bytes, "<Mapping resolution=\"640,480\">",
        [](long i) {
            // Ids cycle from 1 to 600, so after 600 elements they repeat.
            return "<Element><VideoMapping><center>10,10</center><size>8,8</size></VideoMapping>"
                   "<Trell-Net id=\"" +
                   std::to_string(i % 600 + 1) + "\" manufacturer=\"1\"><size>8,8</size><output>0</output>"
                   "<segment>0</segment></Trell-Net></Element>";
        },
        "</Mapping>\n");
}
std::string mappingNodes(long bytes) {
    return fill(
        bytes, "<Mapping resolution=\"640,480\">",
        [](long i) {
            // Ids cycle from 1 to 600, as in mappingElements.
            return "<Node><Trell-Net id=\"" + std::to_string(i % 600 + 1) +
                   "\" manufacturer=\"1\"/><num_outputs>1</num_outputs><numformats>1</numformats>"
                   "<Format><formatid>1</formatid></Format><Output><index>0</index><size>8,8</size>"
                   "<formatid>1</formatid></Output></Node>";
        },
        "</Mapping>\n");
}
std::string shapeCommands(long bytes) {
    // A single Commands element holding many LineTo children.
    return repeated(bytes, "<Shapes><Commands width=\"1000\" height=\"1000\">", "<LineTo x=\"1\" y=\"2\"/>",
                    "</Commands></Shapes>\n");
}
std::string manyShapes(long bytes) {
    // Many Commands elements, each holding one MoveTo.
    return repeated(bytes, "<Shapes>", "<Commands width=\"9\" height=\"9\"><MoveTo x=\"1\" y=\"2\"/></Commands>",
                    "</Shapes>\n");
}
std::string feedbackConditions(long bytes) {
    // Every condition covers the same index range.
    return repeated(bytes, "<MIDI_Feedback midi_name=\"Bench\"><note_conditions>",
                    "<condition index=\"0-127\" feedback_value=\"1\" state=\"StateOn\"/>",
                    "</note_conditions></MIDI_Feedback>\n");
}

void add(const std::string& name, long limit, void (*run)(benchmark::State&, std::function<std::string(long)>),
         std::function<std::string(long)> text) {
    // The text is bound as run's extra argument. Each case runs at limit / 4 and at limit, for
    // exactly two iterations.
    benchmark::RegisterBenchmark(name.c_str(), run, text)
        ->Arg(limit / 4)
        ->Arg(limit)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
}

int registerReaders() {
    const long P = kPersistenceLimit;
    add("Settings/midi_devices", P, settings, midiDevices);
    add("Settings/long_text", P, settings, longProjectName);
    add("Settings/tiny_elements", P, settings, [](long b) { return tinyElements("Application", b); });
    add("Settings/max_attributes", P, settings, [](long b) { return maxAttributes("Application", "midi_channels", b); });

    using Text = std::function<std::string(long)>;
    // Wraps a text in a run that ignores its own Text argument and passes no devices text, so
    // Project.xml takes the full size.
    auto projectOnly = [](Text text) {
        return [text](benchmark::State& s, Text) { project(s, text, nullptr); };
    };
    // Writes kSmallProject as the project and the text as localSettings.xml at the full size.
    auto devicesOnly = [](Text text) {
        return [text](benchmark::State& s, Text) {
            project(s, [](long) { return kSmallProject; }, text);
        };
    };
    auto reg = [&](const std::string& name, long limit, std::function<void(benchmark::State&, Text)> run) {
        // The registered function passes a null Text, which the projectOnly and devicesOnly runs
        // ignore.
        benchmark::RegisterBenchmark(name.c_str(), [run](benchmark::State& s) { run(s, nullptr); })
            ->Arg(limit / 4)
            ->Arg(limit)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
    };
    reg("Project/zones", kProjectLimit, projectOnly(zones));
    reg("Project/component_mappings", kProjectLimit, projectOnly([](long b) { return componentMappings(b, "project"); }));
    reg("Project/cell_mappings", kProjectLimit, projectOnly([](long b) { return cellMappings(b, "project"); }));
    reg("Project/missing_sequence_cells", kProjectLimit, projectOnly(missingSequenceCells));
    reg("Project/tiny_elements", kProjectLimit, projectOnly([](long b) { return tinyElements("project", b); }));
    reg("LocalSettings/custom_names", kDevicesLimit, devicesOnly(customNames));
    reg("LocalSettings/trellnet_ids", kDevicesLimit, devicesOnly(trellNetIds));
    reg("LocalSettings/tiny_elements", kDevicesLimit, devicesOnly([](long b) { return tinyElements("device_settings", b); }));

    add("Sequence/pattern_visuals", kSequenceLimit, sequence, [](long b) { return sequenceVisuals(b, false); });
    add("Sequence/zoned_visuals", kSequenceLimit, sequence, [](long b) { return sequenceVisuals(b, true); });
    add("Sequence/effect_visuals", kSequenceLimit, sequence, sequenceEffects);
    add("Sequence/tiny_elements", kSequenceLimit, sequence, [](long b) { return tinyElements("Sequence", b); });
    add("Template/component_mappings", P, templateImport, [](long b) { return componentMappings(b, "Key_Mappings"); });
    add("Template/cell_mappings", P, templateImport, [](long b) { return cellMappings(b, "Key_Mappings"); });

    add("Mapping/elements", kMappingLimit, mappingFile, mappingElements);
    add("Mapping/nodes", kMappingLimit, mappingFile, mappingNodes);
    add("Mapping/tiny_elements", kMappingLimit, mappingFile, [](long b) { return tinyElements("Mapping", b); });
    // This limit comes from the plug-in's own header.
    add("Preferences/tiny_elements", kTrellMaxPreferencesFileSize, preferencesFile,
        [](long b) { return tinyElements("Preferences", b); });

    add("Shapes/commands", kShapesLimit, shapesFile, shapeCommands);
    add("Shapes/shapes", kShapesLimit, shapesFile, manyShapes);
    add("Shapes/tiny_elements", kShapesLimit, shapesFile, [](long b) { return tinyElements("Shapes", b); });

    add("Feedback/conditions", kFeedbackLimit, feedbackFile, feedbackConditions);
    add("Feedback/tiny_elements", kFeedbackLimit, feedbackFile, [](long b) { return tinyElements("MIDI_Feedback", b); });
    return 0;
}

// Registration happens during static initialisation, before main calls Initialize.
const int registered = registerReaders();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // Everything below runs after every case has finished.
    benchmark::Shutdown();
    // The scratch folders go; the plug-ins' copies with their sandbox.
    if (midiPlugins) {
        // Stop is called only when the events service is bound and provides a Stop function.
        if (auto* events = static_cast<EventsService*>(midiPlugins->service(kServiceEvents)); events && events->Stop)
            events->Stop();
        midiPlugins.reset();
    }
    std::error_code ec;
    // This call makes the folder, and the engine world, if no case made them already. An empty
    // name means mkdtemp failed, and nothing is removed.
    if (!pluginFolder().empty()) std::filesystem::remove_all(pluginFolder(), ec);
    return 0;
}
