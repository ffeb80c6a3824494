/*
 * Drives ApplicationServiceImpl and ZoneServiceImpl against a real Application and the singleton
 * EventBus and ServiceManager. MessageRecorder subscribes to ShowMessage so a test can see which
 * messages a service posted. Sequence files are created under the TempHome path with touch(), so
 * file removal can be checked on disk. The fixture adds the recorder to the bus in SetUp and
 * removes it in TearDown, and a test that replaces the ServiceManager deck service puts nullptr
 * back before it ends.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include "TempHome.h"
#include "core/EventBus.h"
#include "core/EventListener.h"
#include "core/ServiceManager.h"
#include "model/Application.h"
#include "model/Message.h"
#include "services/ApplicationServiceImpl.h"
#include "services/DeckServiceImpl.h"
#include "services/ZoneServiceImpl.h"

namespace {

// Keeps every ShowMessage posted while it lives.
class MessageRecorder : public EventListener {
public:
    // The array is static so the returned pointer stays valid after the call. The inherited count
    // is set each time so it matches the single entry.
    Signal* getSubscribedSignals() override {
        static Signal signals[] = {ShowMessage};
        subscribedSignalsCount = 1;
        return signals;
    }
    void receiveEvent(std::shared_ptr<Event> event) override {
        // An event that does not carry a Message is logged as -1, so it still shows up in the list
        // and makes the equality checks fail.
        auto message = std::dynamic_pointer_cast<GenericEvent<Message>>(event);
        // The lock lets received() copy the list while events are being delivered.
        std::lock_guard<std::mutex> lock(mutex);
        messages.push_back(message ? message->getData() : static_cast<Message>(-1));
    }
    std::vector<Message> received() {
        std::lock_guard<std::mutex> lock(mutex);
        return messages;
    }

private:
    std::mutex mutex;
    std::vector<Message> messages;
};

// Creates or truncates the file with one byte and reports whether the write went through, so the
// callers' ASSERT_TRUE stops a test whose setup failed.
bool touch(const std::string& path) {
    std::ofstream file(path);
    file << "x";
    return file.good();
}

class ApplicationServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventBus::Instance().addListener(recorder, 1, recorder->getSubscribedSignals());
        // The trailing slash is needed because names are appended directly, as in folder +
        // "Drop.sxml".
        folder = home.path() + "/Sequences/";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // Removing the recorder keeps the shared bus from delivering later tests' messages to it.
        EventBus::Instance().removeListener(recorder, 1, recorder->getSubscribedSignals());
    }

    // The application takes the sequence through addCue, and the path tells the service where the
    // sequence's files are.
    Sequence* addSequence(const std::string& name) {
        auto* sequence = new Sequence();
        sequence->setName(name);
        sequence->setSequencePath(folder);
        application->addCue(sequence);
        return sequence;
    }

    TempHome home;
    std::string folder;
    std::shared_ptr<MessageRecorder> recorder = std::make_shared<MessageRecorder>();
    // application must be declared before service: members initialise in declaration order, and
    // service is built from it.
    std::shared_ptr<Application> application = std::make_shared<Application>();
    ApplicationServiceImpl service{application};
};

} // namespace

// With a single sequence, removal is refused with MESSAGE_LAST_SEQUENCE and the sequence stays
// programmed.
TEST_F(ApplicationServiceTest, LastSequenceIsNotRemoved) {
    Sequence* only = addSequence("Only");
    application->setProgrammingCue(only);
    service.removeActiveSequence();
    EXPECT_EQ(recorder->received(), (std::vector<Message>{MESSAGE_LAST_SEQUENCE}));
    EXPECT_EQ(application->getSequences().size(), 1u);
    EXPECT_EQ(application->getProgrammingCue(), only);
}

// With two sequences but no programming cue set, removal is refused with the same message.
TEST_F(ApplicationServiceTest, NoProgrammingSequenceIsRefusedToo) {
    addSequence("One");
    addSequence("Two");
    service.removeActiveSequence();
    EXPECT_EQ(recorder->received(), (std::vector<Message>{MESSAGE_LAST_SEQUENCE}));
    EXPECT_EQ(application->getSequences().size(), 2u);
}

TEST_F(ApplicationServiceTest, RemoveActiveSequenceDeletesItsFilesAndCells) {
    Sequence* keep = addSequence("Keep");
    Sequence* drop = addSequence("Drop");
    ASSERT_TRUE(touch(folder + "Drop.sxml"));
    ASSERT_TRUE(touch(folder + "Drop.tmb"));
    ASSERT_TRUE(touch(folder + "Keep.sxml"));
    application->getDeckCellSequenceMappings().mapSequence(0, 0, keep);
    application->getDeckCellSequenceMappings().mapSequence(0, 1, drop);
    application->getDeckCellSequenceMappings().mapSequence(4, 2, drop);
    application->setProgrammingCue(drop);

    // Removing the programming sequence deletes its .sxml and .tmb files, clears every deck cell
    // it was mapped to and selects the remaining sequence, posting no message. Keep's file and
    // mapping are untouched.
    service.removeActiveSequence();

    EXPECT_TRUE(recorder->received().empty());
    ASSERT_EQ(application->getSequences().size(), 1u);
    EXPECT_EQ(application->getProgrammingCue(), keep);
    EXPECT_EQ(service.getActiveSequenceName(), "Keep");
    EXPECT_FALSE(std::filesystem::exists(folder + "Drop.sxml"));
    EXPECT_FALSE(std::filesystem::exists(folder + "Drop.tmb"));
    EXPECT_TRUE(std::filesystem::exists(folder + "Keep.sxml"));
    EXPECT_EQ(application->getDeckCellSequenceMappings().getMappedSequence(0, 0), keep);
    EXPECT_EQ(application->getDeckCellSequenceMappings().getMappedSequence(0, 1), nullptr);
    EXPECT_EQ(application->getDeckCellSequenceMappings().getMappedSequence(4, 2), nullptr);
}

TEST_F(ApplicationServiceTest, RemoveAllSequencesKeepsFiles) {
    Sequence* one = addSequence("One");
    addSequence("Two");
    ASSERT_TRUE(touch(folder + "One.sxml"));
    application->getDeckCellSequenceMappings().mapSequence(2, 2, one);
    application->setProgrammingCue(one);
    // Removing all sequences clears the list, the selection and the mappings but leaves files on
    // disk.
    service.removeAllSequences();
    EXPECT_TRUE(application->getSequences().empty());
    EXPECT_EQ(service.getActiveProgrammingSequence(), nullptr);
    EXPECT_EQ(service.getActiveSequenceName(), "");
    EXPECT_EQ(application->getDeckCellSequenceMappings().getMappedSequence(2, 2), nullptr);
    EXPECT_TRUE(std::filesystem::exists(folder + "One.sxml"));
}

TEST_F(ApplicationServiceTest, NamesAndSelection) {
    // Before anything is set, the project name is expected to be "Demo" and the cells-per-beat
    // index 1.
    EXPECT_EQ(service.getCurrentProjectName(), "Demo");
    service.setCurrentProjectName("Club");
    EXPECT_EQ(application->getCurrentProjectName(), "Club");
    EXPECT_EQ(service.getApplicationCellsPerBeatIndex(), 1);
    addSequence("A");
    addSequence("B");
    service.setActiveProgrammingSequenceByName("B");
    EXPECT_EQ(service.getActiveSequenceName(), "B");
    // An unknown name selects the first sequence, A, rather than keeping B.
    service.setActiveProgrammingSequenceByName("nothing");
    EXPECT_EQ(service.getActiveSequenceName(), "A");
}

TEST_F(ApplicationServiceTest, UsesTheServiceManagersDeckService) {
    class CountingDeckService : public DeckServiceImpl {
    public:
        using DeckServiceImpl::DeckServiceImpl;
        void removeDeckBankCellMappingsForSequence(Sequence* sequence) override {
            ++calls;
            DeckServiceImpl::removeDeckBankCellMappingsForSequence(sequence);
        }
        int calls = 0;
    };
    // removeAllSequences reaches mappings through the ServiceManager's deck service, so the
    // counting subclass sees one removal per sequence, two in all.
    auto decks = std::make_shared<CountingDeckService>(application);
    ServiceManager::Instance().setDeckService(decks);
    addSequence("One");
    addSequence("Two");
    service.removeAllSequences();
    // Reset so later tests do not reach this counting service through the singleton.
    ServiceManager::Instance().setDeckService(nullptr);
    EXPECT_EQ(decks->calls, 2);
}

class ZoneServiceTest : public ::testing::Test {
protected:
    std::shared_ptr<Application> application = std::make_shared<Application>();
    ZoneServiceImpl service{application};
};

TEST_F(ZoneServiceTest, AddKeepsTheFirstZoneOfAnId) {
    auto* first = new Zone("Stage", 0, 0, 10, 10, true);
    auto* second = new Zone("Bar", 0, 0, 20, 20, true);
    // Giving the second zone the first zone's id makes addZone ignore it: the first stays and the
    // custom names list only Stage.
    second->setId(first->getId());
    service.addZone(first);
    service.addZone(second);
    ASSERT_EQ(application->getZones().size(), 1u);
    EXPECT_EQ(service.getZone(first->getId()), first);
    EXPECT_EQ(service.getCustomZoneNames(), (std::vector<std::string>{"Stage"}));
}

TEST_F(ZoneServiceTest, LookupsFallBackToTheDefaultZone) {
    // The default zone is listed first, before any custom zone, and is present even when there are
    // none.
    EXPECT_EQ(service.getZoneNames(), (std::vector<std::string>{"Default zone"}));
    Zone* stage = new Zone("Stage", 10, 20, 30, 40, true);
    long long id = stage->getId();
    service.addZone(stage);
    EXPECT_EQ(service.getZoneNames(), (std::vector<std::string>{"Default zone", "Stage"}));
    EXPECT_EQ(service.getZone(std::string("Stage")), stage);
    // An unknown name falls back to the default zone, but an unknown id gives null. The default
    // zone can also be found by its own id.
    EXPECT_EQ(service.getZone(std::string("Nowhere")), application->getDefaultZone());
    EXPECT_EQ(service.getZone(application->getDefaultZone()->getId()), application->getDefaultZone());
    EXPECT_EQ(service.getZone(id + 100000), nullptr);

    // The rectangle follows the constructor's top, left, bottom, right order.
    CRect rect = service.getZoneRectangle(id);
    EXPECT_EQ(rect.top, 10);
    EXPECT_EQ(rect.left, 20);
    EXPECT_EQ(rect.bottom, 30);
    EXPECT_EQ(rect.right, 40);
    CRect unknown = service.getZoneRectangle(id + 100000);
    EXPECT_EQ(unknown.bottom, 100) << "an unknown id gives the default zone's rectangle";
    EXPECT_EQ(unknown.right, 100);

    // Removing the same id twice is harmless. clearZones empties the custom list while the default
    // zone stays available.
    service.removeZone(id);
    service.removeZone(id);
    EXPECT_TRUE(application->getZones().empty());
    service.addZone(new Zone("A", 0, 0, 1, 1, true));
    service.clearZones();
    EXPECT_TRUE(application->getZones().empty());
    EXPECT_EQ(service.getDefaultZone()->getName(), "Default zone");
}
