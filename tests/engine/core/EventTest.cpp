/*
 * Checks Event and its derived payload types. Constructors must store signal, component id and
 * payloads; payloads are held as copies, plain pointers or shared shares depending on the type. An
 * event posted through EventBus must be destroyed through its base and take its payload with it.
 * Tracked counts live instances so tests can observe copies and frees, and TrackedTest zeroes that
 * count before each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventBus.h"
#include "core/EventListener.h"

namespace {

// Counts its live instances, copies included, so a test can see whether an
// event freed its payload.
struct Tracked {
    // Shared by all instances and otherwise carried over between tests, hence the reset in SetUp.
    static int alive;
    int value;
    explicit Tracked(int value = 0) : value(value) { ++alive; }
    // Copies are counted too, so a payload copied into an event shows up in alive.
    Tracked(const Tracked& other) : value(other.value) { ++alive; }
    ~Tracked() { --alive; }
};
int Tracked::alive = 0;

class TrackedTest : public ::testing::Test {
protected:
    void SetUp() override { Tracked::alive = 0; }
};

TEST(EventTest, ComponentIdDefaultsToNone) {
    // Without a second argument the component id is -1.
    Event plain(ShowMessage);
    EXPECT_EQ(plain.getSignal(), ShowMessage);
    EXPECT_EQ(plain.getComponentId(), -1);

    Event forComponent(ShowMessage, 5);
    EXPECT_EQ(forComponent.getComponentId(), 5);

    plain.setSignal(ShowFeedbackMessage);
    EXPECT_EQ(plain.getSignal(), ShowFeedbackMessage);
}

TEST(EventTest, IdAndLoadedEventsKeepTheirValues) {
    // The id exceeds 32 bits, so this checks it is stored in a type wide enough to hold it.
    IdEvent id(SelectZone, 0x123456789LL);
    EXPECT_EQ(id.getId(), 0x123456789LL);
    EXPECT_EQ(id.getComponentId(), -1);

    int loaded = 7;
    // LoadedEvent keeps the pointer as given, not a copy of the int.
    LoadedEvent withData(ZonesLoaded, &loaded);
    EXPECT_EQ(withData.getData(), &loaded);
}

TEST(EventTest, GenericTemplatesCopyTheirPayloadsInOrder) {
    GenericEvent<int> single(EngineLate, 42);
    EXPECT_EQ(single.getData(), 42);
    EXPECT_EQ(single.getComponentId(), -1);

    GenericIdEvent<std::string> withId(RenameZone, 9, "zone");
    EXPECT_EQ(withId.getId(), 9);
    EXPECT_EQ(withId.getData(), "zone");

    GenericIdPairEvent<int, std::string> idPair(MoveDeviceTo, -3, 4, "x");
    EXPECT_EQ(idPair.getId(), -3);
    EXPECT_EQ(idPair.getFirst(), 4);
    EXPECT_EQ(idPair.getSecond(), "x");

    GenericPairEvent<double, short> pair(ChangePlayState, 1.5, 3);
    EXPECT_EQ(pair.getFirst(), 1.5);
    EXPECT_EQ(pair.getSecond(), 3);

    GenericTripletEvent<int, int, std::string> triplet(CueSettings, 1, 2, "three");
    EXPECT_EQ(triplet.getFirst(), 1);
    EXPECT_EQ(triplet.getSecond(), 2);
    EXPECT_EQ(triplet.getThird(), "three");
    EXPECT_EQ(triplet.getComponentId(), -1);

    std::vector<int> values{3, 1, 2};
    GenericListEvent<int> list(SequenceNames, values);
    values.push_back(4);  // the event holds its own copy
    EXPECT_EQ(list.getList(), (std::vector<int>{3, 1, 2}));
}

using EventPayloadTest = TrackedTest;

// Pointer events store addresses only: destroying them neither destroys nor changes the Tracked
// objects, so alive stays 2.
TEST_F(EventPayloadTest, PointerEventsLeaveTheirPointeesAlive) {
    Tracked a(1), b(2);
    {
        auto single = std::make_shared<GenericPEvent<Tracked>>(SelectedDeviceChanged, &a);
        auto list = std::make_shared<GenericListPEvent<Tracked>>(DeviceList, std::vector<Tracked*>{&a, &b});
        EXPECT_EQ(single->getData(), &a);
        ASSERT_EQ(list->getList().size(), 2u);
        EXPECT_EQ(list->getList()[1], &b);
    }
    EXPECT_EQ(Tracked::alive, 2);
    EXPECT_EQ(a.value, 1);
    EXPECT_EQ(b.value, 2);
}

// While alive the event holds one extra share (use count 2) and gives back only that share when
// destroyed.
TEST_F(EventPayloadTest, SharedPointerEventReleasesOnlyItsShare) {
    auto object = std::make_shared<Tracked>(5);
    {
        GenericSharedPEvent<Tracked> event(OutputPreviewFrame, object);
        EXPECT_EQ(object.use_count(), 2);
        EXPECT_EQ(event.getData().get(), object.get());
    }
    EXPECT_EQ(object.use_count(), 1);
    EXPECT_EQ(Tracked::alive, 1);
}

class KeepingListener : public EventListener {
public:
    // dynamic_pointer_cast yields null for other event types, so only GenericEvent<Tracked> sets
    // seenValue. Keeping the shared_ptr extends the event's life past delivery.
    void receiveEvent(std::shared_ptr<Event> event) override {
        auto payload = std::dynamic_pointer_cast<GenericEvent<Tracked>>(event);
        if (payload) seenValue = payload->getData().value;
        if (keep) kept = event;
    }
    bool keep = false;
    int seenValue = 0;
    std::shared_ptr<Event> kept;
};

TEST_F(EventPayloadTest, DerivedEventIsFreedWholeThroughTheBase) {
    EventBus bus;
    auto listener = std::make_shared<KeepingListener>();
    Signal signals[] = {EngineLate};
    bus.addListener(listener, 1, signals);

    // The temporary Tracked dies at the end of the statement, so alive returns to 0 only if the
    // bus deletes the event through its Event base with the derived destructor running.
    bus.postEvent(new GenericEvent<Tracked>(EngineLate, Tracked(11)));
    EXPECT_EQ(listener->seenValue, 11);
    EXPECT_EQ(Tracked::alive, 0) << "the payload copy must go with the event";

    listener->keep = true;
    // kept still holds the event after delivery, so one Tracked remains until that reset.
    bus.postEvent(std::shared_ptr<Event>(new GenericEvent<Tracked>(EngineLate, Tracked(12))));
    EXPECT_EQ(Tracked::alive, 1) << "a listener's share keeps the event alive";
    listener->kept.reset();
    EXPECT_EQ(Tracked::alive, 0);
}

}  // namespace
