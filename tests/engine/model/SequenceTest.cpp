/*
 * Exercises the sequence model: the IDGenerator singleton, ownership of VisualPositionElement
 * objects by Sequence and Layer, duration and lookup queries, cloning, visitors and the clamping
 * of cell values. video() creates elements on the heap, and each is handed to a layer with
 * addElement, after which the layer holds it. sequenceWithLayers builds sequences whose layer
 * indexes match their positions. Because IDGenerator is process-wide, id checks are made relative
 * to what the generator hands out at the time, never against fixed numbers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "model/IDGenerator.h"
#include "model/InternalVideoFile.h"
#include "model/Layer.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"
#include "model/SystemVideoFile.h"
#include "model/VisualVisitor.h"

namespace {

// Returns a bare pointer that the caller must pass to a layer. fullLayer sets the layer-occupied
// flag that getDurationInCellsExcludingFullLayerElements leaves out.
VisualPositionElement* video(int start, int duration, bool fullLayer = false) {
    auto* element = new SystemVideoFile("/videos/clip.mov");
    element->setStartCell(start);
    element->setDurationInCells(duration);
    element->getVisualSettings().setLayerOccupied(fullLayer);
    return element;
}

// A sequence with `layers` empty layers, indexes 0..layers-1.
std::unique_ptr<Sequence> sequenceWithLayers(int layers) {
    auto sequence = std::make_unique<Sequence>();
    for (int i = 0; i < layers; ++i) {
        // Each layer gets index i, so getLayer(i) finds it by position.
        sequence->addLayer(new Layer(i));
    }
    return sequence;
}

// Counts each visit overload separately so a test can see which node types were reached.
struct CountingVisitor : VisualVisitor {
    int sequences = 0, layers = 0, internal = 0, patterns = 0, system = 0;
    void visit(Sequence*) override { ++sequences; }
    void visit(Layer*) override { ++layers; }
    void visit(InternalVideoFile*) override { ++internal; }
    void visit(PatternFile*) override { ++patterns; }
    void visit(SystemVideoFile*) override { ++system; }
};

} // namespace

TEST(IDGeneratorTest, SetLastIdOnlyRaises) {
    IDGenerator& ids = IDGenerator::Instance();
    // The generator is shared with every other test, so the starting point is whatever it hands
    // out now. A last id of next-1 is below what was already used and must be ignored, so the next
    // draw is next+1.
    long long next = ids.getNextId();
    ids.setLastId(next - 1);
    EXPECT_EQ(ids.getNextId(), next + 1) << "a lower last id must not be taken";
    long long high = next + 1000;
    // A last id above the current one is taken, so the next draw is high+1.
    ids.setLastId(high);
    EXPECT_EQ(ids.getNextId(), high + 1);
}

TEST(IDGeneratorTest, IdsDrawnOnSeveralThreadsAreUnique) {
    // 4 threads draw 5000 ids each; a set of exactly 20000 entries means no id was handed out
    // twice.
    const int threads = 4;
    const int perThread = 5000;
    std::vector<std::vector<long long>> drawn(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // Each thread writes only to its own vector, so the vectors need no lock. t is captured by
        // value so each thread keeps its own index.
        workers.emplace_back([&drawn, t] {
            for (int i = 0; i < perThread; ++i) {
                drawn[t].push_back(IDGenerator::Instance().getNextId());
            }
        });
    }
    // Joining before reading makes every push_back visible to this thread.
    for (auto& worker : workers) {
        worker.join();
    }
    std::set<long long> unique;
    for (const auto& list : drawn) {
        unique.insert(list.begin(), list.end());
    }
    EXPECT_EQ(unique.size(), static_cast<size_t>(threads * perThread));
}

TEST(SequenceTest, DurationIsTheLargestEndCell) {
    auto empty = sequenceWithLayers(1);
    // An empty layer and a sequence with no layers both count 0.
    EXPECT_EQ(empty->getLayer(0)->getDurationInCells(), 0);
    EXPECT_EQ(empty->getDurationInCells(), 0);
    EXPECT_EQ(Sequence().getDurationInCells(), 0);

    auto sequence = sequenceWithLayers(2);
    sequence->getLayer(0)->addElement(video(0, 8));
    sequence->getLayer(0)->addElement(video(16, 4));
    // Duration is the largest start plus duration: max(0+8, 16+4) is 20. The full-layer element at
    // 10 for 30 raises it to 40, unless full-layer elements are excluded.
    EXPECT_EQ(sequence->getDurationInCells(), 20);
    sequence->getLayer(1)->addElement(video(10, 30, true));
    EXPECT_EQ(sequence->getDurationInCells(), 40);
    EXPECT_EQ(sequence->getDurationInCellsExcludingFullLayerElements(), 20);
}

TEST(SequenceTest, ExcludingVariantsLeaveOutTheNamedElements) {
    auto sequence = sequenceWithLayers(2);
    VisualPositionElement* a = video(0, 8);
    VisualPositionElement* b = video(16, 4);
    VisualPositionElement* c = video(4, 10);
    sequence->getLayer(0)->addElement(a);
    sequence->getLayer(0)->addElement(b);
    sequence->getLayer(1)->addElement(c);
    // Without b the ends are 8 and 4+10=14. Without b and c, only 8 remains, and an empty
    // exclusion list leaves the full 20.
    EXPECT_EQ(sequence->getDurationInCellsExcludingElement(b->getId()), 14);
    EXPECT_EQ(sequence->getDurationInCellsExcludingElements({b->getId(), c->getId()}), 8);
    EXPECT_EQ(sequence->getDurationInCellsExcludingElements({}), 20);
}

TEST(SequenceTest, ElementAtCellHasAnExclusiveEnd) {
    auto sequence = sequenceWithLayers(1);
    VisualPositionElement* element = video(0, 8);
    sequence->getLayer(0)->addElement(element);
    struct Case {
        int cell, layer;
        bool found;
    } cases[] = {{0, 0, true}, {7, 0, true}, {8, 0, false}, {-1, 0, false}, {3, 1, false}, {3, -1, false}};
    for (const Case& c : cases) {
        VisualPositionElement* got = sequence->getElement(c.cell, c.layer);
        EXPECT_EQ(got != nullptr, c.found) << "cell " << c.cell << " layer " << c.layer;
        if (got) {
            EXPECT_EQ(got, element);
        }
    }
}

TEST(SequenceTest, CloneKeepsIdsWithSeparateObjects) {
    auto sequence = sequenceWithLayers(2);
    sequence->setName("Intro");
    sequence->setEffect(std::make_shared<VisualEffect>("Kaleidoscope", 2));
    sequence->getLayer(0)->addElement(video(0, 8));
    auto* pattern = new PatternFile("plasma.as");
    pattern->setDurationInCells(4);
    pattern->getPatternSettings().setRotation(90);
    sequence->getLayer(1)->addElement(pattern);

    // Cloning copies layers and elements into new objects with the same ids and shares the effect
    // pointer. Each cloned element points back at its cloned layer.
    std::unique_ptr<Sequence> copy(sequence->clone());
    EXPECT_EQ(copy->getId(), sequence->getId());
    EXPECT_EQ(copy->getName(), "Intro");
    EXPECT_EQ(copy->getEffect(), sequence->getEffect()) << "the effect object is shared";
    ASSERT_EQ(copy->getLayerCount(), 2);
    for (int i = 0; i < 2; ++i) {
        Layer* original = sequence->getLayer(i);
        Layer* cloned = copy->getLayer(i);
        EXPECT_NE(original, cloned);
        EXPECT_EQ(original->getId(), cloned->getId());
        ASSERT_EQ(cloned->getElementsCount(), 1);
        EXPECT_NE(original->getVisualElement(0), cloned->getVisualElement(0));
        EXPECT_EQ(original->getVisualElement(0)->getId(), cloned->getVisualElement(0)->getId());
        EXPECT_EQ(cloned->getVisualElement(0)->getLayer(), cloned) << "clones point at the cloned layer";
    }
    // The dynamic cast shows the clone keeps the concrete PatternFile type along with its pattern
    // settings.
    auto* clonedPattern = dynamic_cast<PatternFile*>(copy->getLayer(1)->getVisualElement(0));
    ASSERT_NE(clonedPattern, nullptr);
    EXPECT_EQ(clonedPattern->getPatternSettings().getRotation(), 90);
}

TEST(SequenceTest, FreshObjectsDrawNewIds) {
    Sequence a;
    Sequence b;
    Layer layer(0);
    EXPECT_NE(a.getId(), b.getId());
    // A sequence's id and a layer's id are expected to differ too, not just the ids of two
    // sequences.
    EXPECT_NE(b.getId(), layer.getId());
}

TEST(LayerTest, CanBeOccupiedOnlyByItsOnlyElement) {
    Layer layer(3);
    // An empty layer can be occupied by no id. With one element, only that element's id qualifies,
    // and a second element blocks even the first.
    EXPECT_FALSE(layer.canBeOccupiedBy(1));
    VisualPositionElement* first = video(0, 4);
    layer.addElement(first);
    EXPECT_TRUE(layer.canBeOccupiedBy(first->getId()));
    EXPECT_FALSE(layer.canBeOccupiedBy(first->getId() + 1000));
    layer.addElement(video(8, 4));
    EXPECT_FALSE(layer.canBeOccupiedBy(first->getId()));
}

TEST(LayerTest, AddSetsLayerAndIndexRemoveAndRelease) {
    Layer layer(5);
    VisualPositionElement* a = video(0, 4);
    VisualPositionElement* b = video(4, 4);
    // addElement sets the element's back pointer and copies the layer's index 5 into it.
    layer.addElement(a);
    layer.addElement(b);
    EXPECT_EQ(a->getLayer(), &layer);
    EXPECT_EQ(a->getLayerIndex(), 5);

    // releaseElement detaches b, and the test then takes ownership of it. A second release or
    // remove of the same pointer returns false.
    EXPECT_TRUE(layer.releaseElement(b));
    std::unique_ptr<VisualPositionElement> released(b);
    EXPECT_FALSE(layer.releaseElement(b));
    EXPECT_TRUE(layer.removeElement(a));
    EXPECT_FALSE(layer.removeElement(a));
    EXPECT_EQ(layer.getElementsCount(), 0);
    // Index 0 on an empty layer returns null.
    EXPECT_EQ(layer.getVisualElement(0), nullptr);

    layer.addElement(nullptr);
    EXPECT_EQ(layer.getElementsCount(), 0) << "a null element is refused";
}

TEST(SequenceTest, RemoveElementByIdAndLayerLookups) {
    auto sequence = sequenceWithLayers(3);
    VisualPositionElement* element = video(0, 4);
    sequence->getLayer(2)->addElement(element);
    long long id = element->getId();
    // The one-argument getElement looks an element up by id across all layers. getLayer finds a
    // layer from its id, while 3 (past the three layers) and -1 give null.
    EXPECT_EQ(sequence->getElement(id), element);
    EXPECT_EQ(sequence->getLayer(sequence->getLayer(1)->getId()), sequence->getLayer(1));
    EXPECT_EQ(sequence->getLayer(3), nullptr);
    EXPECT_EQ(sequence->getLayer(-1), nullptr);
    EXPECT_TRUE(sequence->removeElement(id));
    EXPECT_FALSE(sequence->removeElement(id));
    EXPECT_EQ(sequence->getElement(id), nullptr);
}

TEST(SequenceTest, ZoneUseAndThumbnailPath) {
    auto sequence = sequenceWithLayers(2);
    VisualPositionElement* element = video(0, 4);
    // Setting a zone on the element's visual settings is what makes usesZone report the sequence
    // as using that zone. -1 is the zone id an element has by default.
    element->getVisualSettings().setZoneId(77);
    sequence->getLayer(1)->addElement(element);
    EXPECT_TRUE(sequence->usesZone(77));
    EXPECT_FALSE(sequence->usesZone(-1));

    sequence->setName("Intro");
    sequence->setSequencePath("/home/user/Projects/Demo/Sequences/");
    // The thumbnail path is the sequence path, which already ends in a slash, followed by the name
    // and ".tmb".
    EXPECT_EQ(sequence->getSequenceThumbnail(), "/home/user/Projects/Demo/Sequences/Intro.tmb");
}

TEST(SequenceTest, VisitingANodeDoesNotVisitItsChildren) {
    auto sequence = sequenceWithLayers(1);
    sequence->getLayer(0)->addElement(new InternalVideoFile("intro.mov"));
    sequence->getLayer(0)->addElement(new PatternFile("plasma.as"));
    CountingVisitor visitor;
    // acceptVisit calls visit for the node itself only, so the caller walks the layers and their
    // cues to reach the rest.
    sequence->acceptVisit(&visitor);
    EXPECT_EQ(visitor.sequences, 1);
    EXPECT_EQ(visitor.layers, 0);
    sequence->getLayer(0)->acceptVisit(&visitor);
    for (auto& element : sequence->getLayer(0)->getCues()) {
        element->acceptVisit(&visitor);
    }
    EXPECT_EQ(visitor.layers, 1);
    EXPECT_EQ(visitor.internal, 1);
    EXPECT_EQ(visitor.patterns, 1);
    EXPECT_EQ(visitor.system, 0);
}

// Start cells truncate toward zero before clamping (12.9 to 12, -0.7 to 0), and durations below 1
// become 1. Both are capped at MaxCells, and layer indexes are kept within 0 to 7.
TEST(VisualPositionElementTest, CellValuesAreKeptInsideTheGrid) {
    struct Case {
        const char* name;
        double start;
        int duration;
        int layerIndex;
        int expectedStart, expectedDuration, expectedLayer;
    } cases[] = {
        {"plain", 12.9, 8, 3, 12, 8, 3},
        {"negative start truncates toward zero", -0.7, 8, 0, 0, 8, 0},
        {"negative start", -40, 8, 0, 0, 8, 0},
        {"zero duration", 0, 0, 0, 0, 1, 0},
        {"negative duration", 0, -5, 0, 0, 1, 0},
        {"huge start", 1e12, 4, 0, VisualPositionElement::MaxCells, 4, 0},
        {"huge duration", 0, 2000000000, 0, 0, VisualPositionElement::MaxCells, 0},
        {"layer above 7", 0, 4, 12, 0, 4, 7},
        {"negative layer", 0, 4, -2, 0, 4, 0},
    };
    for (const Case& c : cases) {
        SystemVideoFile element("clip.mov");
        element.setStartCell(c.start);
        element.setDurationInCells(c.duration);
        element.setLayerIndex(c.layerIndex);
        EXPECT_EQ(element.getStartCell(), c.expectedStart) << c.name;
        EXPECT_EQ(element.getDurationInCells(), c.expectedDuration) << c.name;
        EXPECT_EQ(element.getLayerIndex(), c.expectedLayer) << c.name;
    }
}

TEST(VisualPositionElementTest, DefaultsAndCloneKeepsId) {
    // A fresh element has no layer and starts at cell 0 on layer 0 with zone -1. Its clone keeps
    // the id, name, colour value and mixing settings.
    InternalVideoFile element("intro.mov");
    EXPECT_EQ(element.getVisualPositionElementType(), VISUAL_TYPE_INTERNAL_VIDEO);
    EXPECT_EQ(element.getLayer(), nullptr);
    EXPECT_EQ(element.getStartCell(), 0);
    EXPECT_EQ(element.getLayerIndex(), 0);
    EXPECT_EQ(element.getVisualSettings().getZoneId(), -1);
    element.setColorValue(9);
    element.getMixingSettings().setTransparency(100);
    std::unique_ptr<VisualPositionElement> copy(element.clone());
    EXPECT_EQ(copy->getId(), element.getId());
    EXPECT_EQ(copy->getName(), "intro.mov");
    EXPECT_EQ(copy->getColorValue(), 9);
    EXPECT_EQ(copy->getMixingSettings().getTransparency(), 100);
    EXPECT_EQ(PatternFile("x").getVisualPositionElementType(), VISUAL_TYPE_PATTERN);
    EXPECT_EQ(SystemVideoFile("x").getVisualPositionElementType(), VISUAL_TYPE_SYSTEM_VIDEO);
}
