// The room a sequence file has, judged for a sequence its reader took within
// a few hundred bytes of the limit, where an estimate of the lines around the
// visuals is no use: an edit is admitted exactly when the sequence it leaves
// is written within the limit, the lines of a layer it fills or empties
// included.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PersistenceFixture.h"
#include "model/Layer.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"
#include "persistence/SequenceFileRoom.h"
#include "persistence/SequencePersister.h"
#include "persistence/XmlHelpers.h"

namespace {

// An edit as the room is asked about it: copies that come in (each to the
// layer of its index) and visuals of the sequence that go.
struct Edit {
    std::vector<std::unique_ptr<VisualPositionElement>> owned;
    SequenceRoom::Visuals added;
    SequenceRoom::Visuals removed;

    VisualPositionElement* add(VisualPositionElement* copy) {
        owned.emplace_back(copy);
        added.push_back(copy);
        return copy;
    }
};

class SequenceFileRoomTest : public PersistenceTest {
protected:
    static PatternFile* pattern(Layer* layer, int start, const std::string& text) {
        auto* made = new PatternFile("p.pat");
        made->setStartCell(start);
        made->setDurationInCells(8);
        made->getPatternSettings().setTextSupported(true);
        made->getPatternSettings().setText(text);
        layer->addElement(made);
        return made;
    }

    // Eight layers: the filler, whose text takes up the room, alone in the
    // first; two visuals in the second; one alone in the third; the rest empty.
    static std::unique_ptr<Sequence> eightLayers() {
        auto sequence = std::make_unique<Sequence>();
        sequence->setName("Room");
        for (int i = 0; i < 8; ++i) sequence->addLayer(new Layer(i));
        pattern(sequence->getLayer(0), 0, "");
        pattern(sequence->getLayer(1), 0, "abc");
        pattern(sequence->getLayer(1), 8, "def");
        pattern(sequence->getLayer(2), 0, "lone");
        return sequence;
    }

    static PatternFile* filler(Sequence& sequence) {
        return static_cast<PatternFile*>(sequence.getLayer(0)->getVisualElement(0));
    }

    // What the writer writes for the sequence once the edit is made, counted
    // on a copy as the reader counts a file.
    static long writtenAfter(const Sequence& sequence, const Edit& edit) {
        std::unique_ptr<Sequence> after(sequence.clone());
        for (VisualPositionElement* gone : edit.removed) after->removeElement(gone->getId());
        for (VisualPositionElement* copy : edit.added)
            after->getLayer(copy->getLayerIndex())->addElement(copy->clone());
        return SequencePersister("", "").writtenSize(after.get());
    }

    // The sequence as the reader reads it back from its file.
    std::unique_ptr<Sequence> savedAndRead(Sequence& sequence) {
        std::filesystem::create_directories(sequencesFolder());
        const std::string path = sequencesFolder() + "Room.sxml";
        EXPECT_TRUE(SequencePersister(path, "Room.sxml").persistSequence(&sequence));
        const long counted = SequencePersister("", "").writtenSize(&sequence);
        EXPECT_EQ(counted, static_cast<long>(std::filesystem::file_size(path))) << "the count is what the file holds";
        return std::unique_ptr<Sequence>(SequencePersister(path, "Room.sxml").loadSequence());
    }
};

TEST_F(SequenceFileRoomTest, NearTheLimitAnEditIsAdmittedExactlyWhenTheWrittenSequenceFits) {
    struct Case {
        const char* what;
        std::function<void(Sequence&, Edit&)> make;
    };
    auto second = [](Sequence& s, int i) { return s.getLayer(1)->getVisualElement(i); };
    auto lone = [](Sequence& s) { return s.getLayer(2)->getVisualElement(0); };
    auto textOf = [](VisualPositionElement* copy, const std::string& text) {
        static_cast<PatternFile*>(copy)->getPatternSettings().setText(text);
        return copy;
    };
    const Case cases[] = {
        {"a longer text for a visual among others",
         [&](Sequence& s, Edit& e) {
             e.removed.push_back(second(s, 0));
             textOf(e.add(second(s, 0)->clone()), std::string(120, 'y'));
         }},
        {"a visual added to an empty layer",
         [&](Sequence& s, Edit& e) {
             VisualPositionElement* added = e.add(second(s, 1)->clone());
             added->setId(7001);
             added->setLayerIndex(5);
         }},
        {"a visual moved from the layer it leaves empty to a later cell of an empty one",
         [&](Sequence& s, Edit& e) {
             e.removed.push_back(lone(s));
             VisualPositionElement* moved = e.add(lone(s)->clone());
             moved->setLayerIndex(6);
             moved->setStartCell(123456);
         }},
        {"a visual removed from the layer it leaves empty, a longer one added among others",
         [&](Sequence& s, Edit& e) {
             e.removed.push_back(lone(s));
             VisualPositionElement* added = textOf(e.add(second(s, 1)->clone()), std::string(700, 'z'));
             added->setId(7002);
             added->setStartCell(16);
         }},
        {"two visuals given back, one of them emptying its layer, for a longer text",
         [&](Sequence& s, Edit& e) {
             e.removed = {lone(s), second(s, 1), second(s, 0)};
             textOf(e.add(second(s, 0)->clone()), std::string(1200, 'w'));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Sequence> built = eightLayers();
        Edit measured;
        c.make(*built, measured);
        // The filler's text that leaves the sequence, edited, exactly at the limit.
        const size_t fitting = static_cast<size_t>(kMaxSequenceFileSize - writtenAfter(*built, measured));
        filler(*built)->getPatternSettings().setText(std::string(fitting, 'x'));
        ASSERT_EQ(kMaxSequenceFileSize, writtenAfter(*built, measured));

        std::unique_ptr<Sequence> read = savedAndRead(*built);
        ASSERT_TRUE(read) << "the reader takes the sequence";
        const long written = SequencePersister("", "").writtenSize(read.get());
        Edit edit;
        c.make(*read, edit);
        ASSERT_EQ(kMaxSequenceFileSize, writtenAfter(*read, edit));
        EXPECT_GT(SequencePersister("", "").reckonedSize(read.get(), edit.added, edit.removed), kMaxSequenceFileSize)
            << "an estimate of the lines around the visuals would refuse it";
        SequenceFileRoom room;
        EXPECT_TRUE(room.fits(*read, edit.added, edit.removed)) << "written at " << written << ", edited at the limit";
        EXPECT_TRUE(SequencePersister("", "").fitsWhenWritten(read.get(), edit.added, edit.removed));

        // One byte more in the sequence and the edit leaves it a byte over.
        filler(*read)->getPatternSettings().setText(std::string(fitting + 1, 'x'));
        ASSERT_EQ(kMaxSequenceFileSize + 1, writtenAfter(*read, edit));
        EXPECT_FALSE(room.fits(*read, edit.added, edit.removed));
        EXPECT_FALSE(SequencePersister("", "").fitsWhenWritten(read.get(), edit.added, edit.removed));
    }
}

// A drag moves a cue to another layer's index while it stays in its own
// layer's list: the lines of both layers are counted as the move leaves them.
TEST_F(SequenceFileRoomTest, ADragToAnEmptyLayerIsCountedWithTheLayersItChanges) {
    std::unique_ptr<Sequence> sequence = eightLayers();
    VisualPositionElement* dragged = sequence->getLayer(1)->getVisualElement(1);
    Edit move;
    move.removed.push_back(dragged);
    VisualPositionElement* moved = move.add(dragged->clone());
    moved->setLayerIndex(4);
    moved->setStartCell(99999);
    const size_t fitting = static_cast<size_t>(kMaxSequenceFileSize - writtenAfter(*sequence, move));
    SequenceFileRoom room;
    for (long over : {0L, 1L}) {
        SCOPED_TRACE(over ? "a byte over" : "at the limit");
        filler(*sequence)->getPatternSettings().setText(std::string(fitting + over, 'x'));
        ASSERT_EQ(kMaxSequenceFileSize + over, writtenAfter(*sequence, move));
        std::unique_ptr<VisualPositionElement> start(dragged->clone());
        dragged->setLayerIndex(4);
        dragged->setStartCell(99999);
        EXPECT_EQ(over == 0, room.fitsMade(*sequence, {dragged}, {start.get()}));
        dragged->setLayerIndex(start->getLayerIndex());
        dragged->setStartCell(start->getStartCell());
    }
}

}  // namespace
