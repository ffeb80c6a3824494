// The zones list: rows following the zone events, highlighting, the show and
// delete buttons (a delete undone restores the zone), renaming in place with
// its validator, clicks, long presses and double clicks, and the hover help.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <thread>

#include "MappingWorld.h"
#include "core/OwnedEvents.h"
#include "model/MoveMappingItemData.h"
#include "model/ResizeMappingItemData.h"
#include "zone/QZoneNameLabel.h"
#include "zone/ZoneListItemWidget.h"
#include "zone/ZoneListWidget.h"
#include "zone/ZoneListWidgetEventListener.h"
#include "zone/ZoneNameEdit.h"

namespace {

// Shows a list subscribed to the bus, sets up the mapping controller, then adds two zones and
// loads them. The recorder is cleared afterwards, so each test sees only its own posts.
class ZoneListTest : public MappingWorld {
protected:
    void SetUp() override {
        MappingWorld::SetUp();
        list = std::make_unique<ZoneListWidget>();
        list->resize(300, 400);
        list->show();
        // Waits until the list is exposed, so the simulated clicks reach mapped widgets.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
        listen(list->getEventListener());
        mappingController();
        stage = addZone("Stage", 2, 3, 12, 23);
        back = addZone("Back", 20, 30, 30, 60);
        Zone* loaded[] = {stage, back};
        post(new GenericListPEvent<Zone>(ZonesLoaded, std::vector<Zone*>(loaded, loaded + 2)));
        recorder->clear();
    }
    void TearDown() override {
        list.reset();
        MappingWorld::TearDown();
    }

    // Finds a row by zone id; it is null once the zone's row is gone.
    ZoneListItemWidget* row(const Zone* zone) { return list->rowOf(zone->getId()); }
    QLabel* label(const Zone* zone) { return row(zone)->findChild<QLabel*>("zoneLabel"); }
    ZoneNameEdit* editor(const Zone* zone) { return row(zone)->findChild<ZoneNameEdit*>("zoneName"); }
    // The labels' texts in list order, which is the order in which rows were added.
    std::vector<std::string> names() {
        std::vector<std::string> texts;
        for (int i = 0; i < list->count(); ++i)
            texts.push_back(list->itemWidget(list->item(i))->findChild<QLabel*>("zoneLabel")->text().toStdString());
        return texts;
    }
    std::vector<std::string> helpTexts() {
        std::vector<std::string> texts;
        // The help texts in the order they were posted, empty clears included.
        for (const auto& e : posted<GenericEvent<std::string>>(ShowHelpText)) texts.push_back(e->getData());
        return texts;
    }

    std::unique_ptr<ZoneListWidget> list;
    Zone* stage = nullptr;
    Zone* back = nullptr;
};

// A new zone's row goes last, and its show button follows the zone's visibility. Removing an
// unknown id is ignored, and loading an empty list clears every row.
TEST_F(ZoneListTest, RowsFollowTheZoneEvents) {
    EXPECT_EQ(names(), (std::vector<std::string>{"Stage", "Back"}));
    EXPECT_TRUE(row(stage)->findChild<QPushButton*>("pushButtonVisible")->isChecked());
    EXPECT_EQ(list->item(0)->sizeHint(), QSize(150, 45));
    Zone added("Side", 0, 0, 5, 5, false);
    post(new GenericPEvent<Zone>(ZoneAdded, &added));
    EXPECT_EQ(names().back(), "Side");
    EXPECT_FALSE(row(&added)->findChild<QPushButton*>("pushButtonVisible")->isChecked());
    post(new IdEvent(ZoneRemoved, stage->getId()));
    // The removed row leaves the list only once pending events have run.
    QCoreApplication::processEvents();
    EXPECT_EQ(names(), (std::vector<std::string>{"Back", "Side"}));
    post(new IdEvent(ZoneRemoved, 987654));
    post(new GenericListPEvent<Zone>(ZonesLoaded, {}));
    EXPECT_EQ(list->count(), 0);
}

TEST_F(ZoneListTest, SelectionHighlightsTheRowsOfItsZones) {
    QTest::mouseClick(row(back), Qt::LeftButton, {}, QPoint(140, 5));
    EXPECT_EQ(posted<IdEvent>(SelectZone).at(0)->getId(), back->getId());
    EXPECT_EQ(row(back)->styleSheet(), "QWidget#zoneItem{background: rgba(99, 184, 1, 255);}");
    EXPECT_EQ(label(back)->styleSheet(), "color: rgba(255, 255, 255, 255);");
    EXPECT_EQ(row(stage)->styleSheet(), "QWidget#zoneItem{background: transparent;}");
    QTest::mouseClick(row(back), Qt::LeftButton, {}, QPoint(140, 5));
    // The selection toggles: clicking the selected row again turns its highlight off.
    EXPECT_EQ(row(back)->styleSheet(), "QWidget#zoneItem{background: transparent;}") << "a second click deselects";
}

TEST_F(ZoneListTest, TheShowButtonTogglesTheZone) {
    row(stage)->findChild<QPushButton*>("pushButtonVisible")->click();
    EXPECT_EQ(posted<IdEvent>(ToggleZoneVisibility).at(0)->getId(), stage->getId());
    EXPECT_FALSE(stage->isVisible());
    EXPECT_FALSE(row(stage)->findChild<QPushButton*>("pushButtonVisible")->isChecked());
}

TEST_F(ZoneListTest, DeletingARowAndUndoingRestoresTheZone) {
    const long long id = back->getId();
    // Hidden before the delete, so the check on the restored zone shows that undo keeps the
    // visibility.
    back->setVisible(false);
    post(new GenericPEvent<Zone>(ZoneVisibilityChanged, back));
    list->rowOf(id)->findChild<QPushButton*>("pushButtonDelete")->click();
    ASSERT_EQ(undo->stack.count(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(names(), std::vector<std::string>{"Stage"});
    // Undo restores the zone under the same id, with its name, place and hidden state, and its row
    // comes back.
    undo->stack.undo();
    ASSERT_TRUE(list->rowOf(id));
    auto* zones = T_StaticSingleton<ServiceManager>::Instance().getZoneService().get();
    Zone* restored = zones->getZone(id);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->getName(), "Back");
    EXPECT_EQ(restored->getLeft(), 30);
    EXPECT_EQ(restored->getBottom(), 30);
    EXPECT_FALSE(restored->isVisible());
    undo->stack.redo();
    EXPECT_FALSE(zones->getZone(id));
}

// The move sets left 40 and top 10, and the resize to 64 by 16 then gives right 40 + 64 = 104 and
// bottom 10 + 16 = 26. Undo must bring back these values, not the ones the row was made with.
TEST_F(ZoneListTest, ADeletedZoneComesBackWhereTheCanvasLastPutIt) {
    const long long id = back->getId();
    // Moved, then resized on the canvas after its row was made.
    post(new GenericListEvent<MoveMappingItemData>(MoveZones, {MoveMappingItemData(id, 40, 10, false, true)}));
    post(new GenericListEvent<ResizeMappingItemData>(ResizeZones, {ResizeMappingItemData(id, 64, 16, true)}));
    ASSERT_EQ(back->getLeft(), 40);
    ASSERT_EQ(back->getRight(), 104);
    list->rowOf(id)->findChild<QPushButton*>("pushButtonDelete")->click();
    undo->stack.undo();
    Zone* restored = T_StaticSingleton<ServiceManager>::Instance().getZoneService()->getZone(id);
    ASSERT_TRUE(restored);
    EXPECT_EQ((std::vector<int>{restored->getLeft(), restored->getTop(), restored->getRight(), restored->getBottom()}),
              (std::vector<int>{40, 10, 104, 26}));
}

// Here the resize comes before the move, and the fractions are dropped: 40.6 and 10.4 become 40
// and 10, and 64.7 by 16.2 gives right 104 and bottom 26.
TEST_F(ZoneListTest, AZoneResizedAndMovedByFractionsComesBackAsTheCanvasRoundedIt) {
    const long long id = back->getId();
    post(new GenericListEvent<ResizeMappingItemData>(ResizeZones, {ResizeMappingItemData(id, 64.7, 16.2, true)}));
    post(new GenericListEvent<MoveMappingItemData>(MoveZones, {MoveMappingItemData(id, 40.6, 10.4, false, true)}));
    const std::vector<int> kept{back->getLeft(), back->getTop(), back->getRight(), back->getBottom()};
    ASSERT_EQ(kept, (std::vector<int>{40, 10, 104, 26}));
    list->rowOf(id)->findChild<QPushButton*>("pushButtonDelete")->click();
    undo->stack.undo();
    Zone* restored = T_StaticSingleton<ServiceManager>::Instance().getZoneService()->getZone(id);
    ASSERT_TRUE(restored);
    EXPECT_EQ((std::vector<int>{restored->getLeft(), restored->getTop(), restored->getRight(), restored->getBottom()}),
              kept);
}

TEST_F(ZoneListTest, TheNameEditorTakesWordsOfLettersAndDigits) {
    ZoneNameEdit edit(nullptr);
    struct Case {
        const char* typed;
        const char* kept;
    };
    // A leading space is dropped, double spaces shrink to one, punctuation is refused, and input
    // stops at 15 characters ("abcdefghijklmno").
    for (const Case& c : {Case{"Stage Left 2", "Stage Left 2"}, Case{" Stage", "Stage"}, Case{"A  B", "A B"},
                          Case{"Front!", "Front"}, Case{"abcdefghijklmnopq", "abcdefghijklmno"}}) {
        edit.clear();
        QTest::keyClicks(&edit, c.typed);
        EXPECT_EQ(edit.text().toStdString(), c.kept) << c.typed;
    }
    EXPECT_EQ(edit.contextMenuPolicy(), Qt::NoContextMenu);
}

TEST_F(ZoneListTest, RenamingInPlace) {
    post(new IdEvent(EditZoneName, stage->getId()));
    EXPECT_TRUE(label(stage)->isHidden());
    EXPECT_FALSE(editor(stage)->isHidden());
    editor(stage)->clear();
    QTest::keyClick(editor(stage), Qt::Key_Return);
    // The empty name is still posted as a rename request, but it is refused.
    EXPECT_EQ(posted<GenericEvent<std::string>>(RenameZone).back()->getData(), "");
    EXPECT_FALSE(editor(stage)->isHidden()) << "an empty name is refused: the editor stays open";
    QTest::keyClicks(editor(stage), "Front ");
    QTest::keyClick(editor(stage), Qt::Key_Return);
    // The trailing space of "Front " is trimmed before posting, and the zone, label and editor all
    // follow the accepted name.
    EXPECT_EQ(posted<GenericEvent<std::string>>(RenameZone).back()->getData(), "Front") << "trimmed";
    EXPECT_EQ(stage->getName(), "Front");
    EXPECT_EQ(label(stage)->text(), "Front");
    EXPECT_TRUE(editor(stage)->isHidden());

    post(new IdEvent(EditZoneName, back->getId()));
    editor(back)->setText("Changed");
    QTest::keyClick(editor(back), Qt::Key_Escape);
    EXPECT_TRUE(editor(back)->isHidden());
    // Escape closes the editor and puts the old name back into it; the zone keeps its name.
    EXPECT_EQ(editor(back)->text(), "Back") << "Escape takes the old name back";
    EXPECT_EQ(back->getName(), "Back");
}

TEST_F(ZoneListTest, LeavingTheEditorRenamesUnlessItIsEmpty) {
    post(new IdEvent(EditZoneName, back->getId()));
    editor(back)->setText("Rear");
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(editor(back), &out);
    EXPECT_EQ(back->getName(), "Rear");
    post(new IdEvent(EditZoneName, stage->getId()));
    editor(stage)->clear();
    // Leaving an empty editor closes it without a rename; leaving with text renames the zone.
    QCoreApplication::sendEvent(editor(stage), &out);
    EXPECT_TRUE(editor(stage)->isHidden());
    EXPECT_EQ(label(stage)->text(), "Stage");
    EXPECT_EQ(stage->getName(), "Stage");
}

TEST_F(ZoneListTest, ClicksOnTheNameSelectAndLongPressesOrDoubleClicksEdit) {
    QTest::mouseClick(label(stage), Qt::LeftButton);
    EXPECT_EQ(postedAmong({SelectZone, EditZoneName}), std::vector<int>{SelectZone});
    recorder->clear();
    QTest::mousePress(label(stage), Qt::LeftButton);
    // Held past the long-press time, the press opens the editor first, and the release then
    // selects the zone.
    QTest::qWait(1050);
    QTest::mouseRelease(label(stage), Qt::LeftButton);
    EXPECT_EQ(postedAmong({SelectZone, EditZoneName}), (std::vector<int>{EditZoneName, SelectZone}));
    EXPECT_FALSE(editor(stage)->isHidden());
    recorder->clear();
    QTest::mouseDClick(label(back), Qt::LeftButton);
    EXPECT_EQ(recorder->count(EditZoneName), 1);
    EXPECT_FALSE(editor(back)->isHidden());
}

TEST_F(ZoneListTest, TheRowExplainsItsControls) {
    auto enter = [](QObject* target) {
        QEvent event(QEvent::Enter);
        QCoreApplication::sendEvent(target, &event);
    };
    auto leave = [](QObject* target) {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(target, &event);
    };
    enter(label(stage));
    leave(label(stage));
    enter(row(stage)->findChild<QPushButton*>("pushButtonVisible"));
    enter(row(stage)->findChild<QPushButton*>("pushButtonDelete"));
    enter(row(stage));
    // Each hover posts its own help and leaving the label posts an empty text, so five texts
    // arrive in hover order.
    EXPECT_EQ(helpTexts(), (std::vector<std::string>{"Double click to edit zone name.", "",
                                                     "Click to show/hide zone.", "Click to delete zone.",
                                                     "Click to select/deselect zone."}));
}

TEST_F(ZoneListTest, ZoneEventsFromAnotherThreadArriveOnTheGuiThread) {
    auto added = std::make_shared<OwnedPEvent<Zone>>(ZoneAdded, std::make_unique<Zone>("Side", 0, 0, 5, 5, true));
    // Posted off the GUI thread, the event waits for the GUI event loop, so the list still holds
    // two rows until processEvents runs.
    std::thread other([added] { T_StaticSingleton<EventBus>::Instance().postEvent(added); });
    other.join();
    EXPECT_EQ(list->count(), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(names().back(), "Side");
}

}  // namespace
