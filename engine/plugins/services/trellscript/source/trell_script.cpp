#include "trell_script.h"

#include <angelscript.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "script_interface.h"
#include "script_nesting.h"
#include "script_shapes.h"
#include "script_system.h"

using namespace AngelScript;

namespace {

constexpr int kTimeLimitMs = 20000;
// The stack scripts are compiled on. The dearest construct, calls nested in
// calls, takes about 1.5 KB of it per byte of script (parentheses 1.4 KB,
// the rest less), so the deepest script within the size limit needs under
// 25 MB; the rest is margin. Only what a script uses is ever touched.
constexpr size_t kCompilerStackBytes = 64u * 1024u * 1024u;
constexpr size_t kMessageLineBytes = 256;
// Deep recursion ends in a script exception instead of taking the thread's stack.
constexpr asPWORD kMaxStackBytes = 1024 * 1024;
// The library grows a context's call stack ten calls at a time, copying it
// whole each time: thousands of nested calls then cost seconds of copying
// and page faults, and endless recursion would run into the time limit
// instead of this one. The call stack is made at its full depth up front
// (72 bytes a call), so reaching the limit costs no copying at all.
constexpr asPWORD kMaxCallDepth = 1000;

// Counts the host's stops (it is closing): a script loaded before the latest
// one stops at its next line and never runs again, so no thread is held in it
// while the host waits for that thread. Scripts loaded afterwards (the
// pictures the host draws as it closes) run as usual. Bumped from a signal
// handler too, hence a lock-free counter.
std::atomic<unsigned> gStops{0};
static_assert(std::atomic<unsigned>::is_always_lock_free, "the stop counter is bumped in a signal handler");

bool stoppedForClose(const gfx_context* context) {
    return context && context->stopsAtLoad != gStops.load(std::memory_order_relaxed);
}

// The user data slot of a context the library asks for on its own, holding its deadline.
constexpr asPWORD kDeadlineSlot = 0x54534344;

// The live handles, so that a stale or foreign handle is refused, not followed.
std::mutex gHandlesMutex;
std::set<gfx_context*>& liveHandles() {
    static std::set<gfx_context*> handles;
    return handles;
}

// The time allowed to one entry-point call; the environment may lower it
// (tests of endless scripts), never raise it.
int32_t timeLimit() {
    const char* text = std::getenv("TRELLSCRIPT_TIME_LIMIT_MS");
    if (!text) return kTimeLimitMs;
    long value = std::strtol(text, nullptr, 10);
    return value >= 1 && value < kTimeLimitMs ? static_cast<int32_t>(value) : kTimeLimitMs;
}

// Every execution context of a script holds its drawing context as its user data.
gfx_context* drawingContextOf(asIScriptContext* execution) {
    return execution ? static_cast<gfx_context*>(execution->GetUserData()) : nullptr;
}

void ScriptLineCallback(asIScriptContext* execution, uint32_t* deadline) {
    // Nothing to look up per line until the host has stopped scripts once.
    if (gStops.load(std::memory_order_relaxed) != 0 && stoppedForClose(drawingContextOf(execution)))
        execution->Abort();
    else if (TimePassed(GetTime(), *deadline))
        execution->Abort();
}

void ScriptTestResult(asIScriptContext* execution, int result);

// Contexts the library makes for itself (the destructors of script objects
// released outside a call, the garbage collector) run script code too: they
// get the time limit from when they are made.
asIScriptContext* RequestContext(asIScriptEngine* engine, void* parameter) {
    auto* context = static_cast<gfx_context*>(parameter);
    asIScriptContext* execution = engine->CreateContext();
    if (!execution) return nullptr;
    auto* deadline = new (std::nothrow) uint32_t(GetTime() + static_cast<uint32_t>(context->timeout));
    if (!deadline || execution->SetLineCallback(asFUNCTION(ScriptLineCallback), deadline, asCALL_CDECL) < 0) {
        delete deadline;
        execution->Release();
        return nullptr;
    }
    execution->SetUserData(deadline, kDeadlineSlot);
    execution->SetUserData(context);
    return execution;
}

void ReturnContext(asIScriptEngine*, asIScriptContext* execution, void*) {
    int state = execution->GetState();
    if (state == asEXECUTION_ABORTED || state == asEXECUTION_EXCEPTION) ScriptTestResult(execution, state);
    delete static_cast<uint32_t*>(execution->GetUserData(kDeadlineSlot));
    execution->Release();
}

// One thread with kCompilerStackBytes of stack loads every script, one at a
// time, for whichever thread asks: a thread of its own for each load would
// map and unmap that stack every time, which costs every core a flush of its
// address translations, and a show loads a pattern per visual. It waits for
// work until the plug-in is unloaded (or the process ends).
class CompilerThread {
public:
    ~CompilerThread() {
        {
            std::lock_guard<std::mutex> guard(mutex);
            if (!started) return;
            stopping = true;
        }
        wake.notify_all();
        pthread_join(thread, nullptr);
    }

    // Runs work there and waits for it; false when the thread cannot be had.
    bool run(const std::function<void()>& work) {
        if (onCompilerThread) {
            work();
            return true;
        }
        std::lock_guard<std::mutex> one(callers);
        std::unique_lock<std::mutex> lock(mutex);
        if (!started && !start()) return false;
        job = &work;
        wake.notify_all();
        done.wait(lock, [this] { return job == nullptr; });
        return true;
    }

private:
    bool start() {
        pthread_attr_t attributes;
        if (pthread_attr_init(&attributes) != 0) return false;
        started = pthread_attr_setstacksize(&attributes, kCompilerStackBytes) == 0 &&
                  pthread_create(&thread, &attributes, &CompilerThread::main, this) == 0;
        pthread_attr_destroy(&attributes);
        // A helper of the plug-in's, told apart from the program's own
        // threads from the moment it exists.
        if (started) pthread_setname_np(thread, "script loader");
        return started;
    }

    static void* main(void* self) {
        onCompilerThread = true;
        static_cast<CompilerThread*>(self)->serve();
        // The script library's per-thread data goes with the thread.
        asThreadCleanup();
        return nullptr;
    }

    void serve() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return job != nullptr || stopping; });
            if (!job) return;
            const std::function<void()>* work = job;
            lock.unlock();
            (*work)();
            lock.lock();
            job = nullptr;
            done.notify_all();
        }
    }

    // One caller's work at a time.
    std::mutex callers;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    const std::function<void()>* job = nullptr;
    bool stopping = false;
    bool started = false;
    pthread_t thread{};
    static thread_local bool onCompilerThread;
};

thread_local bool CompilerThread::onCompilerThread = false;

// Runs work on the compiler's thread and waits for it; false when there is no
// such thread to be had.
bool runOnCompilerStack(const std::function<void()>& work) {
    static CompilerThread compiler;
    return compiler.run(work);
}

void ScriptMessageCallback(const asSMessageInfo* message, void* parameter) {
    auto* context = static_cast<gfx_context*>(parameter);
    const char* type = message->type == asMSGTYPE_ERROR ? "ERR " : message->type == asMSGTYPE_WARNING ? "WARN" : "INFO";
    char line[1024];
    std::snprintf(line, sizeof line, "%s (%d, %d) : %s : %s\n", message->section ? message->section : "",
                  message->row, message->col, type, message->message ? message->message : "");
    if (context) {
        // Kept cut to one bitmap line.
        ScriptAddLogMessage(context, line, message->type == asMSGTYPE_ERROR);
        if (message->type == asMSGTYPE_ERROR) context->errorFlag = 1;
    }
    ScriptDumpLogText(nullptr, line);
}

// Reads a regular file of reasonable size; empty on failure (logged).
bool readScript(const char* path, std::string& text) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path file(path);
    if (!fs::is_regular_file(file, ec)) {
        ScriptDumpLogMessage(nullptr, "Failed to open the script file %s", path);
        return false;
    }
    uintmax_t size = fs::file_size(file, ec);
    if (ec || size > kMaxScriptBytes) {
        ScriptDumpLogMessage(nullptr, "Failed to load script file. %s is larger than %ju bytes", path, kMaxScriptBytes);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ScriptDumpLogMessage(nullptr, "Failed to open the script file %s", path);
        return false;
    }
    text.resize(static_cast<size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(size));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.empty()) {
        ScriptDumpLogMessage(nullptr, "Failed to load script file.");
        return false;
    }
    return true;
}

// A compiler line of our own, for what is refused before the compiler sees it.
void refuse(gfx_context* context, const ScriptFault& fault) {
    asSMessageInfo message{"script", fault.row, fault.col, asMSGTYPE_ERROR, fault.message.c_str()};
    ScriptMessageCallback(&message, context);
}

// The byte code of a script file that compiled, kept so that the visuals of
// one file compile it once: each loads it into an engine of its own, and so
// keeps globals of its own.
struct CompiledScript {
    // Held while the file is compiled or loaded: one compile of a file at a time.
    std::mutex mutex;
    // The text the byte code was compiled from: a changed file is compiled again.
    std::string text;
    std::vector<asBYTE> code;
};

std::shared_ptr<CompiledScript> compiledScriptFor(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<CompiledScript>> scripts;
    std::lock_guard<std::mutex> guard(mutex);
    std::shared_ptr<CompiledScript>& script = scripts[path];
    if (!script) script = std::make_shared<CompiledScript>();
    return script;
}

// Byte code in memory, written by the module that compiled it and read by the
// modules of later visuals.
class ByteCodeStream : public asIBinaryStream {
public:
    explicit ByteCodeStream(std::vector<asBYTE>& bytes) : bytes(bytes) {}
    int Write(const void* data, asUINT size) override {
        const auto* from = static_cast<const asBYTE*>(data);
        bytes.insert(bytes.end(), from, from + size);
        return 0;
    }
    int Read(void* data, asUINT size) override {
        if (size > bytes.size() - offset) return -1;
        std::memcpy(data, bytes.data() + offset, size);
        offset += size;
        return 0;
    }

private:
    std::vector<asBYTE>& bytes;
    size_t offset = 0;
};

int compileText(asIScriptEngine* engine, gfx_context* context, const std::string& text) {
    ScriptFault fault;
    if (FindScriptFault(text, fault)) {
        refuse(context, fault);
        return -1;
    }
    asIScriptModule* module = engine->GetModule(nullptr, asGM_ALWAYS_CREATE);
    if (!module || module->AddScriptSection("script", text.data(), text.size()) < 0) {
        ScriptDumpLogMessage(nullptr, "AddScriptSection() failed");
        return -1;
    }
    if (module->Build() < 0) {
        ScriptDumpLogMessage(nullptr, "Build() failed");
        return -1;
    }
    return 0;
}

int ScriptCompile(asIScriptEngine* engine, gfx_context* context, const char* path) {
    std::string text;
    if (!readScript(path, text)) return -1;
    std::shared_ptr<CompiledScript> compiled = compiledScriptFor(path);
    std::lock_guard<std::mutex> guard(compiled->mutex);
    if (!compiled->code.empty() && compiled->text == text) {
        asIScriptModule* module = engine->GetModule(nullptr, asGM_ALWAYS_CREATE);
        ByteCodeStream in(compiled->code);
        if (module && module->LoadByteCode(&in) >= 0) return 0;
        ScriptDumpLogMessage(nullptr, "The compiled script %s did not load; it is compiled again", path);
    }
    compiled->code.clear();
    compiled->text.clear();
    ScriptDumpLogMessage(nullptr, "Compiling script %s", path);
    if (compileText(engine, context, text) != 0) return -1;
    ByteCodeStream out(compiled->code);
    asIScriptModule* module = engine->GetModule(nullptr, asGM_ONLY_IF_EXISTS);
    if (module && module->SaveByteCode(&out) >= 0)
        compiled->text = std::move(text);
    else
        compiled->code.clear();
    return 0;
}

void ScriptTestResult(asIScriptContext* execution, int result) {
    // Run-time errors go to the log only: a live show must not put error
    // text on the LEDs. The frame keeps what the script drew before.
    auto both = [](const char* format, auto... values) {
        char line[kMessageLineBytes];
        std::snprintf(line, sizeof line, format, values...);
        ScriptDumpLogText(nullptr, line);
    };
    switch (result) {
    case asEXECUTION_FINISHED:
        break;
    case asEXECUTION_ABORTED:
        if (stoppedForClose(drawingContextOf(execution)))
            both("%s", "The script was stopped: the program is closing.");
        else
            both("%s", "The script was aborted before it could finish. Probably it timed out.");
        break;
    case asEXECUTION_EXCEPTION: {
        both("%s", "The script ended with an exception.");
        const asIScriptFunction* function = execution->GetExceptionFunction();
        both("func: %s", function ? function->GetDeclaration() : "");
        both("modl: %s", function && function->GetModuleName() ? function->GetModuleName() : "");
        both("sect: %s", function && function->GetScriptSectionName() ? function->GetScriptSectionName() : "");
        both("line: %d", execution->GetExceptionLineNumber());
        const char* text = execution->GetExceptionString();
        both("desc: %s", text ? text : "");
        break;
    }
    default:
        both("The script ended for some unforeseen reason ( %d ).", result);
        break;
    }
}

// Runs the global variables' initialisers under the time limit, as every
// other entry into script code; a failure fails the script's loading, as it
// did when the library ran them inside Build().
int ScriptInitGlobals(gfx_context* context) {
    asIScriptModule* module = context->engine->GetModule(nullptr, asGM_ONLY_IF_EXISTS);
    if (!module) return -1;
    context->deadline = GetTime() + static_cast<uint32_t>(context->timeout);
    if (module->ResetGlobalVars(context->execution) >= 0) return 0;
    ScriptTestResult(context->execution, context->execution->GetState());
    context->execution->Unprepare();
    ScriptDumpLogMessage(nullptr, "Failed to initialise the global variables");
    return -1;
}

// Runs one entry point under the time limit and the script's memory budget.
int runEntry(gfx_context* context, asIScriptFunction* function, const char* prepareError) {
    if (context->timedOut || stoppedForClose(context)) return asEXECUTION_ABORTED;
    asIScriptContext* execution = context->execution;
    ScriptMemoryScope memory(context->memory);
    if (execution->Prepare(function) < 0) {
        ScriptDumpLogMessage(nullptr, "%s", prepareError);
        return -1;
    }
    context->deadline = GetTime() + static_cast<uint32_t>(context->timeout);
    int result = execution->Execute();
    ScriptTestResult(execution, result);
    // A context must not keep what an aborted or failed call left on its stack.
    if (result != asEXECUTION_FINISHED) execution->Unprepare();
    if (result == asEXECUTION_ABORTED && !stoppedForClose(context)) {
        // Running it again would cost the whole time limit on every frame and
        // stall the playback drawing it; its port keeps what it drew.
        context->timedOut = 1;
        ScriptDumpLogMessage(nullptr, "Script %p ran past its time limit: it is not run again until it is loaded again.",
                             static_cast<void*>(context));
    }
    return result;
}

void freeLogLines(gfx_context* context, int from) {
    for (int i = std::max(from, 0); i < kLogLineCount; ++i) {
        std::free(context->logLines[i]);
        context->logLines[i] = nullptr;
    }
}

bool hasLogLines(const gfx_context* context) { return context->logLines[0] != nullptr; }

void freeBitmapView(gfx_context* context) {
    if (!context->bitmapView) return;
    if (context->bitmapView->ownsData) std::free(context->bitmapView->data);
    std::free(context->bitmapView);
    context->bitmapView = nullptr;
}

}  // namespace

void ScriptAddLogMessage(gfx_context* context, const char* text, int) {
    if (!context || !text) return;
    for (char*& slot : context->logLines) {
        if (slot) continue;
        slot = strndup(text, kMessageLineBytes - 1);
        if (slot) {
            // Lines are drawn one to a row.
            size_t length = std::strlen(slot);
            while (length > 0 && (slot[length - 1] == '\n' || slot[length - 1] == '\r')) slot[--length] = 0;
        }
        return;
    }
}

gfx_context* ScriptGetGfxContext(void* handle) {
    auto* context = static_cast<gfx_context*>(handle);
    {
        std::lock_guard<std::mutex> guard(gHandlesMutex);
        if (context && liveHandles().count(context) && context->magic == kGfxMagic) return context;
    }
    ScriptDumpLogMessage(nullptr, "Failed to get the gfx_context.");
    return nullptr;
}

namespace {

void* loadOnThisThread(const char* path, int width, int height) {
    asIScriptEngine* engine = asCreateScriptEngine(ANGELSCRIPT_VERSION);
    if (!engine) {
        ScriptDumpLogMessage(nullptr, "Failed to create script engine.");
        return nullptr;
    }
    gfx_context* context = NewGfxContext(width, height);
    if (!context) {
        ScriptDumpLogMessage(nullptr, "Failed to create the gfx_context.");
        engine->ShutDownAndRelease();
        return nullptr;
    }
    ScriptDumpLogMessage(nullptr, "Loading Script %p %s", static_cast<void*>(context), path);
    context->stopsAtLoad = gStops.load();
    context->engine = engine;
    context->timeout = timeLimit();
    engine->SetMessageCallback(asFUNCTION(ScriptMessageCallback), context, asCALL_CDECL);
    engine->SetEngineProperty(asEP_MAX_STACK_SIZE, kMaxStackBytes);
    engine->SetEngineProperty(asEP_MAX_NESTED_CALLS, kMaxCallDepth);
    engine->SetEngineProperty(asEP_MAX_CALL_STACK_SIZE, kMaxCallDepth);
    engine->SetEngineProperty(asEP_INIT_CALL_STACK_SIZE, kMaxCallDepth);
    // The initialisers run below, under the time limit.
    engine->SetEngineProperty(asEP_INIT_GLOBAL_VARS_AFTER_BUILD, false);
    engine->SetContextCallbacks(&RequestContext, &ReturnContext, context);
    ScriptConfigureEngine(engine, context);

    bool compiled;
    {
        ScriptMemoryScope memory(context->memory);
        compiled = ScriptCompile(engine, context, path) == 0;
    }
    context->execution = engine->CreateContext();
    if (!context->execution) {
        ScriptDumpLogMessage(nullptr, "Failed to create the context.\n");
        engine->ShutDownAndRelease();
        context->engine = nullptr;
        context->release();
        DeleteGfxContext(context);
        return nullptr;
    }
    context->execution->SetUserData(context);
    {
        std::lock_guard<std::mutex> guard(gHandlesMutex);
        liveHandles().insert(context);
    }
    if (context->execution->SetLineCallback(asFUNCTION(ScriptLineCallback), &context->deadline, asCALL_CDECL) < 0) {
        ScriptDumpLogMessage(nullptr, "Failed to set the line callback function.");
        return context;
    }
    if (compiled) {
        ScriptMemoryScope memory(context->memory);
        compiled = ScriptInitGlobals(context) == 0;
    }
    if (!compiled) {
        context->errorFlag = 1;
        ScriptDumpLogMessage(nullptr, "Error compiling script... %s", path);
        ScriptAddLogMessage(context, "Error compiling script...", 1);
        ScriptAddLogMessage(context, path, 1);
        context->setPort(0);
    } else {
        asIScriptModule* module = engine->GetModule(nullptr, asGM_ONLY_IF_EXISTS);
        context->initFunction = module ? module->GetFunctionByDecl("void init()") : nullptr;
        context->renderFunction = module ? module->GetFunctionByDecl("void render()") : nullptr;
        context->beatFunction = module ? module->GetFunctionByDecl("void beat()") : nullptr;
        const char* missing[] = {"The function 'void init(void)' was not found.",
                                 "The function 'void render(long)' was not found.",
                                 "The function 'void beat(long)' was not found."};
        asIScriptFunction* found[] = {context->initFunction, context->renderFunction, context->beatFunction};
        for (int i = 0; i < 3; ++i) {
            if (found[i]) continue;
            ScriptDumpLogMessage(nullptr, "%s", missing[i]);
        }
        context->shapes = LoadShapes(path);
        if (context->shapes) ScriptDumpLogMessage(nullptr, "Found %d shapes", context->shapes->count);
    }
    // The compiler's warnings of a script that built are for the log only.
    if (!context->errorFlag) freeLogLines(context, 0);
    ScriptDumpLogMessage(nullptr, "Finished Loading Script %p %s", static_cast<void*>(context), path);
    return context;
}

}  // namespace

void* LoadScript(const char* path, int width, int height) {
    static std::once_flag prepared;
    std::call_once(prepared, [] {
        InstallScriptMemory();
        asPrepareMultithread();
    });
    if (!path) {
        ScriptDumpLogMessage(nullptr, "Failed to open the script file ");
        return nullptr;
    }
    // The compiler's recursion takes a stack sized for the largest script, not the caller's.
    void* loaded = nullptr;
    if (!runOnCompilerStack([&] { loaded = loadOnThisThread(path, width, height); })) {
        ScriptDumpLogMessage(nullptr, "Failed to start the script compiler for %s", path);
        return nullptr;
    }
    return loaded;
}

void ScriptAbortAll() { gStops.fetch_add(1); }

int ScriptInit(void* handle) {
    gfx_context* context = ScriptGetGfxContext(handle);
    if (!context) return 0;
    if (context->setPort(0) != 0) {
        ScriptDumpLogMessage(nullptr, "Failed to select gfx port.");
        return 0;
    }
    if (!context->initFunction || context->timedOut) return 0;
    ScriptDumpLogMessage(nullptr, "Calling Init Script %p", static_cast<void*>(context));
    int result = runEntry(context, context->initFunction, "Failed to prepare the init context.");
    if (result != asEXECUTION_FINISHED && result >= 0)
        ScriptDumpLogMessage(nullptr, "Error %d initializing script.", result);
    return 0;
}

int ScriptInit(void* handle, unsigned time) {
    gfx_context* context = ScriptGetGfxContext(handle);
    if (!context) return 0;
    if (context->internalTimeBase) {
        // The own clock stays in force: restart it at the given time.
        context->currentTime = GetTime();
        context->startTime = context->currentTime - time;
    } else {
        context->startTime = time;
        context->currentTime = time;
    }
    return ScriptInit(handle);
}

int ScriptBeat(void* handle) {
    gfx_context* context = ScriptGetGfxContext(handle);
    if (!context || !context->beatFunction) return 0;
    runEntry(context, context->beatFunction, "Failed to prepare the beat context.");
    return 0;
}

int ScriptRender(void* handle) {
    gfx_context* context = ScriptGetGfxContext(handle);
    if (!context) return 0;
    if (context->errorFlag && hasLogLines(context)) {
        context->printLog();
        return 0;
    }
    uint32_t second = (context->currentTime - context->startTime) / 1000u;
    if (static_cast<int32_t>(second) != context->lastSecond) ScriptBeat(handle);
    context->lastSecond = static_cast<int32_t>(second);
    if (context->renderFunction)
        runEntry(context, context->renderFunction, "Failed to prepare the render context.");
    return 0;
}

int ScriptRender(void* handle, unsigned time) {
    gfx_context* context = ScriptGetGfxContext(handle);
    if (!context) return 0;
    if (time != 0) {
        context->zeroTimeCount = 0;
    } else if (++context->zeroTimeCount == 3 && !context->internalTimeBase) {
        context->internalTimeBase = 1;
        // The own clock goes on from the elapsed time reached so far.
        context->startTime = GetTime() - (context->currentTime - context->startTime);
        ScriptDumpLogMessage(nullptr, "Time is 3 time 0, using internal time base!");
    }
    context->currentTime = context->internalTimeBase ? GetTime() : time;
    return ScriptRender(handle);
}

int ScriptResize(void* handle, int width, int height) {
    gfx_context* context = ScriptGetGfxContext(handle);
    if (!context) return 0;
    width = ClampPortSide(width);
    height = ClampPortSide(height);
    if (width == context->width && height == context->height && context->ports[0].surface) return 0;
    context->width = width;
    context->height = height;
    context->destroyPorts();
    freeBitmapView(context);
    return ScriptInit(handle);
}

void ScriptRelease(void* handle) {
    gfx_context* context = ScriptGetGfxContext(handle);
    if (!context) return;
    {
        std::lock_guard<std::mutex> guard(gHandlesMutex);
        liveHandles().erase(context);
    }
    context->releaseAudio();
    {
        ScriptMemoryScope memory(context->memory);
        if (context->execution) context->execution->Release();
        if (context->engine) {
            // The library's shutdown drops the context callbacks before it
            // destroys the globals: destroyed first, their destructors still
            // run under the time limit.
            if (asIScriptModule* module = context->engine->GetModule(nullptr, asGM_ONLY_IF_EXISTS)) module->Discard();
            context->engine->GarbageCollect();
            context->engine->ShutDownAndRelease();
        }
    }
    context->execution = nullptr;
    context->engine = nullptr;
    context->release();
    freeBitmapView(context);
    ReleaseShapes(context->shapes);
    context->shapes = nullptr;
    DeleteGfxContext(context);
}

CBitMap* ScriptGetBitMap(void* handle) {
    gfx_context* context = ScriptGetGfxContext(handle);
    if (!context) return nullptr;
    cairo_surface_t* surface = context->ports[0].surface;
    if (surface) cairo_surface_flush(surface);
    if (context->bitmapView) return context->bitmapView;
    if (!surface) return nullptr;
    auto* view = static_cast<CBitMap*>(std::calloc(1, sizeof(CBitMap)));
    if (!view) return nullptr;
    view->data = cairo_image_surface_get_data(surface);
    view->bitsPerPixel = 32;
    view->bounds = CRect{0, 0, static_cast<int16_t>(cairo_image_surface_get_height(surface)),
                         static_cast<int16_t>(cairo_image_surface_get_width(surface))};
    view->rowBytes = cairo_image_surface_get_stride(surface);
    view->ownsData = 0;
    view->pixelFormat = 3;
    context->bitmapView = view;
    return view;
}

unsigned char* ScriptGetPixels(void* handle, int* width, int* height, int* stride) {
    if (width) *width = 0;
    if (height) *height = 0;
    if (stride) *stride = 0;
    gfx_context* context = ScriptGetGfxContext(handle);
    if (!context) return nullptr;
    cairo_surface_t* surface = context->ports[0].surface;
    if (!surface) return nullptr;
    // The caller reads the memory directly: cairo's pending drawing must be in it.
    cairo_surface_flush(surface);
    if (width) *width = cairo_image_surface_get_width(surface);
    if (height) *height = cairo_image_surface_get_height(surface);
    if (stride) *stride = cairo_image_surface_get_stride(surface);
    return cairo_image_surface_get_data(surface);
}

void ScriptCopyControl(void* handle, const script_control* block) {
    gfx_context* context = ScriptGetGfxContext(handle);
    if (!context || !block) return;
    context->control.rotation = block->rotation;
    std::memcpy(context->control.colors, block->colors, sizeof context->control.colors);
    context->control.shapeNum = block->shapeNum;
}

void ScriptSetText(void* handle, const char* text, int length) {
    gfx_context* context = ScriptGetGfxContext(handle);
    if (!context) return;
    if (length < 0 || (!text && length > 0)) return;
    if (!context->text) context->text = new (std::nothrow) std::string();
    if (context->text) context->text->assign(text ? text : "", static_cast<size_t>(length));
}
