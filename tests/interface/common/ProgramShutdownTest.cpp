#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <thread>

#include <QTranslator>
#include <QWidget>

#include "IdleServices.h"
#include "InterfaceWorld.h"
#include "common/ProgramShutdown.h"
#include "services/HardwareEventsServiceWrapper.h"
#include "services/TrellNetServiceWrapper.h"

namespace {

// The tests compare the whole vector against an expected list, so both the entries and their order
// count.
typedef std::vector<std::string> Journal;

// Only stop() leaves a mark; the other overrides return fixed values and do nothing else.
class JournalTrellNet : public TrellNetServiceWrapper {
public:
    explicit JournalTrellNet(Journal& journal) : journal(journal) {}
    int getMappingWidth() override { return 300; }
    int getMappingHeight() override { return 200; }
    void stop() override { journal.push_back("trell-net stops"); }
    void sendBitmap(CBitMap*) override {}
    int loadTrellNetMapping(const std::string&) override { return 0; }
    int saveTrellNetMapping() override { return 0; }
    Journal& journal;
};

class JournalEvents : public HardwareEventsServiceWrapper {
public:
    explicit JournalEvents(Journal& journal) : journal(journal) {}
    void init() override {}
    void stop() override { journal.push_back("events stop"); }
    void processEvents() override {}
    void updateCellState(DeckID, short, CellState, CellPlayState, CellContent, CellContentType) override {}
    void clearMidiFeedback() override {}
    void initMidiFeedback(int, int) override {}
    Journal& journal;
};

// abortScripts() records "scripts stopped", which the expected order puts before the closing
// listener joins its thread.
class JournalScripts : public IdleScriptService {
public:
    explicit JournalScripts(Journal& journal) : journal(journal) {}
    void abortScripts() override { journal.push_back("scripts stopped"); }
    Journal& journal;
};

// Stops and joins a thread of its own on ApplicationClosing, as the
// controllers do.
class ClosingListener : public EventListener {
public:
    explicit ClosingListener(Journal& journal) : journal(journal) {
        // The worker only waits on the condition variable, so it stays alive until stopWorker sets
        // the flag, like a controller thread that must be joined on closing.
        worker = std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex);
            // The predicate covers spurious wakeups and a notify that arrives before the wait
            // begins.
            wake.wait(lock, [this] { return stopping; });
        });
    }
    // Joins the worker if receiveEvent never ran, since destroying a joinable std::thread calls
    // std::terminate.
    ~ClosingListener() override {
        if (worker.joinable()) stopWorker();
    }
    Signal* getSubscribedSignals() override {
        // Static, so the returned pointer stays valid after the call; the count of one is set
        // alongside it.
        static Signal closing[] = {ApplicationClosing};
        subscribedSignalsCount = 1;
        return closing;
    }
    // Joins first and records afterwards, so "closing handled" in the journal means the worker has
    // already ended.
    void receiveEvent(std::shared_ptr<Event>) override {
        stopWorker();
        journal.push_back("closing handled");
    }
    // Sets the flag under the mutex so the waiting predicate cannot miss it, notifies, then joins.
    // It must run once per worker, because a second join throws std::system_error; the destructor
    // checks joinable() for that reason.
    void stopWorker() {
        {
            std::lock_guard<std::mutex> guard(mutex);
            stopping = true;
        }
        wake.notify_all();
        worker.join();
    }
    Journal& journal;
    std::thread worker;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
};

// Records its own deletion, which shows that the shutdown deletes the translator it was handed as
// a raw pointer.
class JournalTranslator : public QTranslator {
public:
    explicit JournalTranslator(Journal& journal) : journal(journal) {}
    ~JournalTranslator() override { journal.push_back("translator deleted"); }
    Journal& journal;
};

class JournalWindow : public QWidget {
public:
    JournalWindow(Journal& journal, std::weak_ptr<Application> model) : journal(journal), model(model) {}
    // Reads the weak model pointer at destruction. The expected plain "window destroyed" means the
    // model was still alive, so the window has to go before the model.
    ~JournalWindow() override {
        journal.push_back(model.expired() ? "window destroyed after the model" : "window destroyed");
    }
    Journal& journal;
    std::weak_ptr<Application> model;
};

class ProgramShutdownTest : public InterfaceWorld {
protected:
    void SetUp() override {
        InterfaceWorld::SetUp();
        ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
        services.setTrellNetService(std::make_shared<JournalTrellNet>(journal));
        services.setHardwareEventsService(std::make_shared<JournalEvents>(journal));
        services.setTrellScriptService(std::make_shared<JournalScripts>(journal));
        closing = std::make_shared<ClosingListener>(journal);
        // Handed to listen so that ApplicationClosing, the one signal it names, reaches
        // receiveEvent.
        listen(closing);
    }
    // The parts main hands over, the model held by main alone.
    void handOver(ProgramShutdown& shutdown) {
        // Once this method returns, the shutdown holds the only strong reference: the window and
        // mainModel are weak, so mainModel.expired() tells whether the shutdown released the
        // model.
        auto model = std::make_shared<Application>("/bin/Lumivane");
        mainModel = model;
        shutdown.setTranslator(new JournalTranslator(journal));
        shutdown.setMainWindow(std::make_unique<JournalWindow>(journal, model));
        shutdown.setApplication(model);
    }

    Journal journal;
    std::shared_ptr<ClosingListener> closing;
    std::weak_ptr<Application> mainModel;
};

TEST_F(ProgramShutdownTest, EndsEverythingInOrderOnce) {
    // Counted after SetUp, with the listener's worker already running; handing over must start no
    // thread of its own.
    int before = ProgramShutdown::countProgramThreads();
    ProgramShutdown shutdown;
    handOver(shutdown);
    EXPECT_EQ(ProgramShutdown::countProgramThreads(), before);
    shutdown.shutDown();
    // A script stuck on an engine thread is stopped before the thread is joined.
    const Journal expected = {"scripts stopped", "closing handled", "events stop", "trell-net stops", "translator deleted",
                              "window destroyed"};
    EXPECT_EQ(journal, expected);
    EXPECT_TRUE(mainModel.expired()) << "main still holds the model";
    EXPECT_EQ(recorder->count(ApplicationClosing), 1);
    EXPECT_TRUE(shutdown.isDone());

    // A second call must change nothing: the same journal and still one ApplicationClosing.
    shutdown.shutDown();
    EXPECT_EQ(journal, expected) << "a second shutdown did something";
    EXPECT_EQ(recorder->count(ApplicationClosing), 1);
    // No warning means no thread was left after the joins, the listener's worker included.
    EXPECT_FALSE(logger->logged("threads are still running")) << logger->all();
}

TEST_F(ProgramShutdownTest, RunsWhenMainLeavesEarly) {
    {
        ProgramShutdown shutdown;
        handOver(shutdown);
    }
    EXPECT_EQ(recorder->count(ApplicationClosing), 1);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back(), "window destroyed");
}

TEST_F(ProgramShutdownTest, ReportsThreadsLeftRunning) {
    // The straggler polls the flag rather than waiting, and is released only after shutDown, so it
    // is still running when threads are counted and the message names exactly one.
    std::atomic<bool> release{false};
    std::thread straggler([&release] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    ProgramShutdown shutdown;
    shutdown.shutDown();
    EXPECT_TRUE(logger->logged("1 program threads are still running")) << logger->all();
    release = true;
    straggler.join();
}

}  // namespace
