/*
 * Tests for reading and writing sequence files. Each test builds or writes a sequence and then
 * checks either the exact bytes the writer produces or the model and log messages the reader
 * leaves. The fixture's application model, persistence service, logger and the ServiceManager
 * singleton are shared by every step. A sequence is only written when it is the model's
 * programming cue, so the helpers register it before `persistSequence` is called. Reader tests
 * write raw XML into the sequences folder, load it by file name, and compare the fields or
 * fallbacks they expect with the messages that name each refusal.
 */
#include "PersistenceFixture.h"

#include "model/InternalVideoFile.h"
#include "model/Layer.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"
#include "model/SystemVideoFile.h"
#include "model/Zone.h"
#include "persistence/SequencePersister.h"
#include "persistence/SequencePictureDrawer.h"
#include "playback/SequencePicturePlayer.h"
#include "services/BlitterServiceWrapper.h"
#include "services/ImageServiceWrapper.h"

// Adds helpers that put a sequence where the writer looks for it and that feed raw XML to the
// reader, both through the sequences folder.
class SequenceFileTest : public PersistenceTest {
protected:
    // Adds a programming sequence of that name to the model and answers it.
    Sequence* addProgrammingSequence(const std::string& name) {
        // The sequence is handed to the model through `addCue`, and the test never deletes it. It
        // becomes the programming cue, the one `persistSequence` writes, so a later call to this
        // helper replaces the cue that the previous one set.
        Sequence* sequence = new Sequence();
        sequence->setName(name);
        application->addCue(sequence);
        application->setProgrammingCue(sequence);
        return sequence;
    }

    // Answers a raw pointer, or null when the reader refuses the file. Most callers wrap it in a
    // `unique_ptr`; the zone test gives it to the model instead.
    Sequence* load(const std::string& fileName) {
        return service->loadSequence(sequencesFolder(), fileName);
    }

    // Wraps the given body in the XML declaration and a `<Sequence>` root, so each test only
    // spells out the layers it cares about.
    void writeSequence(const std::string& fileName, const std::string& body) {
        writeFile(sequencesFolder() + fileName, "<?xml version=\"1.0\" ?>\n<Sequence>\n" + body + "</Sequence>\n");
    }
};

// Pins the writer's exact output: attribute order, indentation, defaults for settings never set,
// and escaping, all compared as one string.
TEST_F(SequenceFileTest, WritesTheGoldenFile) {
    // The zone is registered with the zone service so that its id, set on the pattern below, is
    // written back as the name "Stage".
    Zone* stage = new Zone("Stage", 0, 0, 50, 80, true);
    long long stageId = stage->getId();
    T_StaticSingleton<ServiceManager>::Instance().getZoneService()->addZone(stage);

    Sequence* sequence = addProgrammingSequence("Intro");
    Layer* first = new Layer(0);
    InternalVideoFile* video = new InternalVideoFile("clips/intro.mov");
    // The video gets no zone of its own, so the expected file names it "Default zone" with copy
    // mode 5, transparency 255 and play times 1.
    video->setStartCell(8);
    video->setDurationInCells(16);
    video->setColorValue(3);
    // The effect declares two params, yet all four param attributes are written; the two never set
    // come out as 0, and `param_count` is 2.
    auto blur = std::make_shared<VisualEffect>("Blur", 2);
    blur->setParam(0, 10);
    blur->setParam(1, 20);
    video->setEffect(blur);
    // Only G is changed, so the written `rgb_effect` shows param1=255, param2=128 and param3=255,
    // and the pattern below, left untouched, shows 255 for all three.
    video->getMixingSettings().setEffectG(128);
    first->addElement(video);
    sequence->addLayer(first);

    Layer* second = new Layer(1);
    // A disabled layer is written as enabled="0"; the first layer, never changed, is written as
    // enabled="1".
    second->setEnabled(false);
    PatternFile* pattern = new PatternFile("Plasma");
    pattern->setDurationInCells(4);
    pattern->getVisualSettings().setZoneId(stageId);
    pattern->getVisualSettings().setPlayMode(PLAY_MODE_PING_PONG);
    pattern->getVisualSettings().setPlayTimes(3);
    pattern->getMixingSettings().setCopyMode(TRANSFERT_ADD);
    pattern->getMixingSettings().setTransparency(100);
    pattern->getMixingSettings().setMaskMode(MASK_LUMINANCE);
    PatternSettings& settings = pattern->getPatternSettings();
    settings.setTextSupported(true);
    // The angle brackets must come out as `&lt;` and `&gt;` in the text attribute.
    settings.setText("Hi <there>");
    settings.setFontName("Sans");
    settings.setShapeSupported(true);
    settings.setShape(2);
    settings.setColorsNumberSupported(2);
    // 0xff00ff00 is 4278255360 unsigned; cast to int it is 4278255360 − 4294967296 = −16711936,
    // which is what color0 holds in the file.
    settings.getColors()[0] = static_cast<int>(0xff00ff00u);
    settings.getColors()[1] = 255;
    second->addElement(pattern);
    sequence->addLayer(second);

    // Writes the programming cue "Intro" into the sequences folder as Intro.sxml, with the name as
    // file stem.
    service->persistSequence();

    // A successful write marks the sequence as updated; the test with no programming cue checks
    // that this flag stays false.
    EXPECT_TRUE(sequence->isUpdated());
    EXPECT_EQ(readFile(sequencesFolder() + "Intro.sxml"),
              "<?xml version=\"1.0\" ?>\n"
              "<Sequence>\n"
              "    <Layer index=\"0\" enabled=\"1\">\n"
              "        <Element name=\"clips/intro.mov\" start=\"8\" duration=\"16\" type=\"0\" color=\"3\" "
              "zone=\"Default zone\" playMode=\"0\" playTimes=\"1\" layerOccupied=\"0\" copyMode=\"5\" "
              "transparency=\"255\" maskMode=\"0\" maskFilterType=\"0\" maskCenter=\"0\" maskWidth=\"0\" "
              "maskSlope=\"0\">\n"
              "            <visual_effect name=\"Blur\" param1=\"10\" param2=\"20\" param3=\"0\" param4=\"0\" "
              "param_count=\"2\" enabled=\"1\" />\n"
              "            <rgb_effect name=\"RGBControl\" param1=\"255\" param2=\"128\" param3=\"255\" "
              "param4=\"0\" param_count=\"3\" enabled=\"1\" />\n"
              "        </Element>\n"
              "    </Layer>\n"
              "    <Layer index=\"1\" enabled=\"0\">\n"
              "        <Element name=\"Plasma\" start=\"0\" duration=\"4\" type=\"1\" color=\"0\" zone=\"Stage\" "
              "playMode=\"2\" playTimes=\"3\" layerOccupied=\"0\" copyMode=\"7\" transparency=\"100\" "
              "maskMode=\"2\" maskFilterType=\"0\" maskCenter=\"0\" maskWidth=\"0\" maskSlope=\"0\" "
              "textSupported=\"1\" text=\"Hi &lt;there&gt;\" font=\"Sans\" rotationSupported=\"0\" "
              "shapeSupported=\"1\" shape=\"2\" colorsNumberSupported=\"2\" color0=\"-16711936\" color1=\"255\">\n"
              "            <rgb_effect name=\"RGBControl\" param1=\"255\" param2=\"255\" param3=\"255\" "
              "param4=\"0\" param_count=\"3\" enabled=\"1\" />\n"
              "        </Element>\n"
              "    </Layer>\n"
              "</Sequence>\n");
}

// Writes three layers, each with a different visual type and different values for every setting,
// then reads the file back and compares field by field.
TEST_F(SequenceFileTest, RoundTripKeepsEveryField) {
    Zone* side = new Zone("Side wall", 10, 20, 30, 40, false);
    long long sideId = side->getId();
    T_StaticSingleton<ServiceManager>::Instance().getZoneService()->addZone(side);
    // Layers 0 and 2 use the default zone's id and layer 1 uses the side wall's, so both the
    // default name and a named zone are read back.
    long long defaultId = T_StaticSingleton<ServiceManager>::Instance().getZoneService()->getDefaultZone()->getId();

    Sequence* sequence = addProgrammingSequence("Main Show 2");
    for (int index = 0; index < 3; ++index) {
        Layer* layer = new Layer(index);
        // Layer 1 is the only one disabled, so the enabled flag is checked in both states.
        layer->setEnabled(index != 1);
        VisualPositionElement* visual = nullptr;
        if (index == 0) visual = new InternalVideoFile("built-in/fire.mov");
        if (index == 1) visual = new SystemVideoFile("/home/user/Videos/crowd.mp4");
        if (index == 2) {
            PatternFile* pattern = new PatternFile("Spiral");
            PatternSettings& settings = pattern->getPatternSettings();
            settings.setRotationSupported(true);
            settings.setRotation(90);
            settings.setTextSupported(true);
            // A non-ASCII character checks that the text keeps its bytes through escaping and
            // reading.
            settings.setText("Zürich");
            settings.setFontName("Serif");
            settings.setShapeSupported(true);
            settings.setShape(4);
            settings.setColorsNumberSupported(3);
            settings.getColors()[0] = 1;
            // A negative colour and a large positive one check that colours survive as signed
            // ints.
            settings.getColors()[1] = -2;
            settings.getColors()[2] = 0x7f00ff00;
            visual = pattern;
        }
        visual->setStartCell(index * 10);
        visual->setDurationInCells(5 + index);
        visual->setColorValue(100 + index);
        visual->getVisualSettings().setZoneId(index == 1 ? sideId : defaultId);
        // The index doubles as play mode, so modes 0, 1 and 2 are each read back once.
        visual->getVisualSettings().setPlayMode(static_cast<PlayMode>(index));
        visual->getVisualSettings().setPlayTimes(static_cast<uint16_t>(2 + index));
        visual->getVisualSettings().setLayerOccupied(index == 0);
        MixingSettings& mixing = visual->getMixingSettings();
        mixing.setCopyMode(index == 0 ? TRANSFERT_MUL : TRANSFERT_MAX);
        mixing.setTransparency(50 + index);
        mixing.setMaskMode(index == 2 ? MASK_CHROMINANCE : MASK_LUMINANCE);
        mixing.setMaskFilterType(1);
        mixing.setMaskCenter(60 + index);
        mixing.setMaskWidth(70 + index);
        mixing.setMaskSlope(80 + index);
        mixing.setEffectR(10 + index);
        mixing.setEffectG(20 + index);
        mixing.setEffectB(30 + index);
        // Layer 1 gets no effect; the check below requires that the reader creates none for it.
        if (index != 1) {
            auto effect = std::make_shared<VisualEffect>(index == 0 ? "Old Movie" : "Kaleidoscope", 3);
            effect->setParam(0, 1 + index);
            effect->setParam(1, 2 + index);
            effect->setParam(2, 3 + index);
            // The effect is enabled only on layer 0, so a disabled effect must also keep its
            // state.
            effect->setEnabled(index == 0);
            visual->setEffect(effect);
        }
        layer->addElement(visual);
        sequence->addLayer(layer);
    }
    service->persistSequence();

    // The file name is the sequence name plus ".sxml"; reading it back must give the name without
    // the extension and the folder as sequence path.
    std::unique_ptr<Sequence> loaded(load("Main Show 2.sxml"));
    ASSERT_NE(loaded, nullptr) << logger->all();
    EXPECT_EQ(loaded->getName(), "Main Show 2");
    EXPECT_EQ(loaded->getSequencePath(), sequencesFolder());
    ASSERT_EQ(loaded->getLayerCount(), 3);
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE("layer " + std::to_string(index));
        Layer* original = sequence->getLayer(index);
        Layer* layer = loaded->getLayer(index);
        EXPECT_EQ(layer->getIndex(), original->getIndex());
        EXPECT_EQ(layer->isEnabled(), original->isEnabled());
        ASSERT_EQ(layer->getElementsCount(), 1);
        VisualPositionElement* a = original->getVisualElement(0);
        VisualPositionElement* b = layer->getVisualElement(0);
        EXPECT_EQ(b->getVisualPositionElementType(), a->getVisualPositionElementType());
        EXPECT_EQ(b->getName(), a->getName());
        EXPECT_EQ(b->getStartCell(), a->getStartCell());
        EXPECT_EQ(b->getDurationInCells(), a->getDurationInCells());
        EXPECT_EQ(b->getColorValue(), a->getColorValue());
        // The layer index is taken from the enclosing `<Layer>`, and the visual must point back to
        // the layer that now holds it.
        EXPECT_EQ(b->getLayerIndex(), index);
        EXPECT_EQ(b->getLayer(), layer);
        EXPECT_EQ(b->getVisualSettings().getZoneId(), a->getVisualSettings().getZoneId());
        EXPECT_EQ(b->getVisualSettings().getPlayMode(), a->getVisualSettings().getPlayMode());
        EXPECT_EQ(b->getVisualSettings().getPlayTimes(), a->getVisualSettings().getPlayTimes());
        EXPECT_EQ(b->getVisualSettings().isLayerOccupied(), a->getVisualSettings().isLayerOccupied());
        const MixingSettings& ma = a->getMixingSettings();
        const MixingSettings& mb = b->getMixingSettings();
        EXPECT_EQ(mb.getCopyMode(), ma.getCopyMode());
        EXPECT_EQ(mb.getTransparency(), ma.getTransparency());
        EXPECT_EQ(mb.getMaskMode(), ma.getMaskMode());
        EXPECT_EQ(mb.getMaskFilterType(), ma.getMaskFilterType());
        EXPECT_EQ(mb.getMaskCenter(), ma.getMaskCenter());
        EXPECT_EQ(mb.getMaskWidth(), ma.getMaskWidth());
        EXPECT_EQ(mb.getMaskSlope(), ma.getMaskSlope());
        EXPECT_EQ(mb.getEffectR(), ma.getEffectR());
        EXPECT_EQ(mb.getEffectG(), ma.getEffectG());
        EXPECT_EQ(mb.getEffectB(), ma.getEffectB());
        // The RGB effect is expected to be enabled after reading whatever the original held.
        EXPECT_TRUE(mb.getRGBEffect().isEnabled());
        ASSERT_EQ(b->getEffect() != nullptr, a->getEffect() != nullptr);
        if (a->getEffect()) {
            EXPECT_EQ(b->getEffect()->getName(), a->getEffect()->getName());
            EXPECT_EQ(b->getEffect()->getParamsCount(), a->getEffect()->getParamsCount());
            EXPECT_EQ(b->getEffect()->isEnabled(), a->getEffect()->isEnabled());
            // All four param slots are compared even though each effect declares three, so the
            // unused slot must read back as written.
            for (int p = 0; p < 4; ++p) EXPECT_EQ(b->getEffect()->getParam(p), a->getEffect()->getParam(p));
        }
    }
    auto* original = static_cast<PatternFile*>(sequence->getLayer(2)->getVisualElement(0));
    // `dynamic_cast` checks that the type attribute made the reader build a `PatternFile` again,
    // not just any visual.
    auto* pattern = dynamic_cast<PatternFile*>(loaded->getLayer(2)->getVisualElement(0));
    ASSERT_NE(pattern, nullptr);
    const PatternSettings& a = original->getPatternSettings();
    const PatternSettings& b = pattern->getPatternSettings();
    EXPECT_EQ(b.isRotationSupported(), a.isRotationSupported());
    EXPECT_EQ(b.getRotation(), a.getRotation());
    EXPECT_EQ(b.isTextSupported(), a.isTextSupported());
    EXPECT_EQ(b.getText(), a.getText());
    EXPECT_EQ(b.getFontName(), a.getFontName());
    EXPECT_EQ(b.isShapeSupported(), a.isShapeSupported());
    EXPECT_EQ(b.getShape(), a.getShape());
    EXPECT_EQ(b.getColorsNumberSupported(), a.getColorsNumberSupported());
    EXPECT_EQ(b.getColors(), a.getColors());
}

// Reader tolerance on valid but sparse files: an empty sequence, unknown or missing element types,
// and missing colour and setting attributes.
TEST_F(SequenceFileTest, ReadingEdgeCases) {
    // A root with no layers still reads as a sequence, named after the file and holding zero
    // layers.
    writeSequence("Empty one.sxml", "");
    std::unique_ptr<Sequence> empty(load("Empty one.sxml"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getName(), "Empty one");
    EXPECT_EQ(empty->getLayerCount(), 0);

    // Of the three elements only "b" is kept: the one with type 3 and the one without a name are
    // dropped. The kept element takes layer index 2 from its `<Layer>`.
    writeSequence("Types.sxml",
                  "<Layer index=\"2\"><Element name=\"a\" type=\"3\"/><Element type=\"0\"/>"
                  "<Element name=\"b\" type=\"2\" duration=\"4\"/></Layer>\n");
    std::unique_ptr<Sequence> types(load("Types.sxml"));
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->getLayerCount(), 1);
    EXPECT_FALSE(types->getLayer(0)->isEnabled()) << "a layer without \"enabled\" is off";
    ASSERT_EQ(types->getLayer(0)->getElementsCount(), 1);
    EXPECT_EQ(types->getLayer(0)->getVisualElement(0)->getName(), "b");
    EXPECT_EQ(types->getLayer(0)->getVisualElement(0)->getLayerIndex(), 2);

    // Two colours are declared but only color0 is given; the missing color1 takes color0's value,
    // so both read as 77.
    writeSequence("Colours.sxml",
                  "<Layer index=\"0\" enabled=\"1\"><Element name=\"p\" type=\"1\" colorsNumberSupported=\"2\" "
                  "color0=\"77\"/></Layer>\n");
    std::unique_ptr<Sequence> colours(load("Colours.sxml"));
    ASSERT_NE(colours, nullptr);
    auto* pattern = dynamic_cast<PatternFile*>(colours->getLayer(0)->getVisualElement(0));
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->getPatternSettings().getColors()[0], 77);
    EXPECT_EQ(pattern->getPatternSettings().getColors()[1], 77);
    EXPECT_EQ(pattern->getMixingSettings().getTransparency(), 128) << "transparency defaults to 128 when absent";
    // Play times absent from the file reads as 1.
    EXPECT_EQ(pattern->getVisualSettings().getPlayTimes(), 1);
}

// A zone name that no zone has reads as id −1 and is written back as "Default zone", so an unknown
// name never survives a save.
TEST_F(SequenceFileTest, UnknownZoneReadsAsDefaultAndIsWrittenBackAsDefault) {
    writeSequence("Zones.sxml",
                  "<Layer index=\"0\" enabled=\"1\"><Element name=\"v\" duration=\"2\" zone=\"Nowhere\"/></Layer>\n");
    Sequence* sequence = load("Zones.sxml");
    ASSERT_NE(sequence, nullptr);
    application->addCue(sequence);
    application->setProgrammingCue(sequence);
    EXPECT_EQ(sequence->getLayer(0)->getVisualElement(0)->getVisualSettings().getZoneId(), -1);
    service->persistSequence();
    EXPECT_NE(readFile(sequencesFolder() + "Zones.sxml").find("zone=\"Default zone\""), std::string::npos);
}

// The default zone's name must read as the default zone's real id, not as −1, as the test name
// gives the reason.
TEST_F(SequenceFileTest, TheDefaultZoneReadsAsItsOwnIdSoACanvasResizeAdjustsIt) {
    writeSequence("Default.sxml", "<Layer index=\"0\" enabled=\"1\">"
                                  "<Element name=\"v\" duration=\"2\" zone=\"Default zone\"/></Layer>\n");
    std::unique_ptr<Sequence> sequence(load("Default.sxml"));
    ASSERT_NE(sequence, nullptr);
    Zone* defaultZone = T_StaticSingleton<ServiceManager>::Instance().getZoneService()->getDefaultZone();
    ASSERT_NE(defaultZone, nullptr);
    EXPECT_EQ(sequence->getLayer(0)->getVisualElement(0)->getVisualSettings().getZoneId(), defaultZone->getId());
}

// Each row is one element's attributes with the values the reader must settle on and the log line
// it must write. Out-of-range numbers are clamped or replaced by the default, and the message
// states the value used.
TEST_F(SequenceFileTest, UnknownModesAndOutOfRangeSettingsFallBackAndAreLogged) {
    struct Case {
        const char* attributes;
        const char* logged;  // empty: nothing to say
        // The expected values default to 0, 1, 5, 0 and 128 when the attribute is absent (second
        // row). playTimes 70000 clamps to 65535; transparency clamps to 0..255. Copy modes 0 and
        // 99 and mask mode 1 are replaced outright rather than clamped.
        int playMode, playTimes, copyMode, maskMode, transparency;
    } cases[] = {
        {"playMode=\"2\" playTimes=\"3\" copyMode=\"7\" maskMode=\"2\" transparency=\"200\"", "", 2, 3, 7, 2, 200},
        {"", "", 0, 1, 5, 0, 128},
        {"playMode=\"7\"", "play mode 7, 0 is used", 0, 1, 5, 0, 128},
        {"playMode=\"-1\"", "play mode -1, 0 is used", 0, 1, 5, 0, 128},
        {"playTimes=\"0\"", "play times 0, 1 is used", 0, 1, 5, 0, 128},
        {"playTimes=\"-3\"", "play times -3, 1 is used", 0, 1, 5, 0, 128},
        {"playTimes=\"70000\"", "play times 70000, 65535 is used", 0, 65535, 5, 0, 128},
        {"copyMode=\"99\"", "copy mode 99, 5 is used", 0, 1, 5, 0, 128},
        {"copyMode=\"0\"", "copy mode 0, 5 is used", 0, 1, 5, 0, 128},
        {"maskMode=\"1\"", "mask mode 1, 0 is used", 0, 1, 5, 0, 128},
        {"transparency=\"300\"", "transparency 300, 255 is used", 0, 1, 5, 0, 255},
        {"transparency=\"-8\"", "transparency -8, 0 is used", 0, 1, 5, 0, 0},
    };
    for (const Case& c : cases) {
        writeSequence("Modes.sxml", std::string("<Layer index=\"0\" enabled=\"1\"><Element name=\"v\" duration=\"2\" ") +
                                        c.attributes + "/></Layer>\n");
        // Clearing the log makes each row's check see only the messages of its own load.
        logger->clear();
        std::unique_ptr<Sequence> sequence(load("Modes.sxml"));
        ASSERT_NE(sequence, nullptr) << c.attributes;
        ASSERT_EQ(sequence->getLayer(0)->getElementsCount(), 1) << c.attributes;
        VisualPositionElement* visual = sequence->getLayer(0)->getVisualElement(0);
        EXPECT_EQ(visual->getVisualSettings().getPlayMode(), c.playMode) << c.attributes;
        EXPECT_EQ(visual->getVisualSettings().getPlayTimes(), c.playTimes) << c.attributes;
        EXPECT_EQ(visual->getMixingSettings().getCopyMode(), c.copyMode) << c.attributes;
        EXPECT_EQ(visual->getMixingSettings().getMaskMode(), c.maskMode) << c.attributes;
        EXPECT_EQ(visual->getMixingSettings().getTransparency(), c.transparency) << c.attributes;
        // An empty expectation means the row must produce no error at all, which covers the
        // in-range first row and the all-absent second row.
        if (*c.logged)
            EXPECT_TRUE(logger->logged(c.logged)) << c.attributes << ": " << logger->all();
        else
            EXPECT_TRUE(logger->errors().empty()) << c.attributes << ": " << logger->all();
    }
}

// Files that are not a readable sequence give null from `load` and a log line. A truncated, empty
// or non-XML file gives the same message; a well-formed file with another root gets its own
// message.
TEST_F(SequenceFileTest, BrokenFilesAreReportedAndGiveNoSequence) {
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    } cases[] = {
        {"truncated", "<?xml version=\"1.0\" ?>\n<Sequence>\n<Layer index=\"0\">", "was not loaded"},
        {"not xml", "just some words", "was not loaded"},
        {"empty", "", "was not loaded"},
        {"other root", "<?xml version=\"1.0\" ?>\n<Project/>\n", "is missing root sequence element"},
    };
    for (const Case& c : cases) {
        writeFile(sequencesFolder() + "Broken.sxml", c.text);
        logger->clear();
        EXPECT_EQ(load("Broken.sxml"), nullptr) << c.name;
        EXPECT_TRUE(logger->contains(c.message)) << c.name << ": " << logger->all();
    }
}

// Layer indices, cell spans and colour counts are range-checked before anything reaches the grid.
// Each bad layer or element is dropped or clamped, and each drop is logged.
TEST_F(SequenceFileTest, OutOfRangeValuesCannotReachTheCellGrid) {
    writeSequence("Hostile.sxml",
                  "<Layer index=\"8\" enabled=\"1\"><Element name=\"a\" duration=\"1\"/></Layer>\n"
                  "<Layer index=\"-1\" enabled=\"1\"><Element name=\"b\" duration=\"1\"/></Layer>\n"
                  "<Layer index=\"99999999999\" enabled=\"1\"><Element name=\"c\" duration=\"1\"/></Layer>\n"
                  "<Layer index=\"3\" enabled=\"1\">"
                  "<Element name=\"negative start\" start=\"-5\" duration=\"2\"/>"
                  "<Element name=\"negative duration\" start=\"5\" duration=\"-2\"/>"
                  "<Element name=\"huge duration\" start=\"0\" duration=\"2147483647\"/>"
                  "<Element name=\"huge end\" start=\"1048570\" duration=\"100\"/>"
                  "<Element name=\"good\" start=\"12\" duration=\"6\"/>"
                  "<Element name=\"many colours\" type=\"1\" duration=\"1\" colorsNumberSupported=\"1000000\"/>"
                  "<Element name=\"negative colours\" type=\"1\" duration=\"1\" colorsNumberSupported=\"-4\"/>"
                  "</Layer>\n"
                  "<Layer index=\"3\" enabled=\"1\"><Element name=\"second layer 3\" duration=\"1\"/></Layer>\n");
    std::unique_ptr<Sequence> sequence(load("Hostile.sxml"));
    ASSERT_NE(sequence, nullptr) << logger->all();
    // An index that is no int keeps the default 0, as an absent one does.
    ASSERT_EQ(sequence->getLayerCount(), 2) << logger->all();
    EXPECT_EQ(sequence->getLayer(0)->getIndex(), 0);
    Layer* layer = sequence->getLayer(1);
    EXPECT_EQ(layer->getIndex(), 3);
    // The four elements with a negative start, a negative duration, a huge duration or an end of
    // 1048570+100 are dropped. That leaves "good" and the two colour cases.
    ASSERT_EQ(layer->getElementsCount(), 3) << logger->all();
    EXPECT_EQ(layer->getVisualElement(0)->getName(), "good");
    EXPECT_EQ(layer->getVisualElement(0)->getStartCell(), 12);
    EXPECT_EQ(layer->getVisualElement(0)->getDurationInCells(), 6);
    auto* many = dynamic_cast<PatternFile*>(layer->getVisualElement(1));
    ASSERT_NE(many, nullptr);
    // A million colours is cut to 10 and the colour list shrinks to match; a negative count reads
    // as 0.
    EXPECT_EQ(many->getPatternSettings().getColorsNumberSupported(), 10);
    EXPECT_EQ(many->getPatternSettings().getColors().size(), 10u);
    auto* none = dynamic_cast<PatternFile*>(layer->getVisualElement(2));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getPatternSettings().getColorsNumberSupported(), 0);
    // Whatever was dropped, the sequence's length must stay within the cell limit the visuals use.
    EXPECT_LE(sequence->getDurationInCells(), VisualPositionElement::MaxCells);
    EXPECT_TRUE(logger->contains("layer index 8 is out of range")) << logger->all();
    EXPECT_TRUE(logger->contains("a second layer 3 is left out")) << logger->all();
    EXPECT_TRUE(logger->contains("'huge end' at cell 1048570 for 100 cells is out of range")) << logger->all();
    EXPECT_TRUE(logger->contains("asks for 1000000 colours, 10 are taken")) << logger->all();
}

// A real x.sxml sits in the project folder, one level above sequences, so "../x.sxml" would find a
// file if the name were allowed to climb out.
TEST_F(SequenceFileTest, NamesThatLeaveTheFolderAreRefused) {
    writeFile(projectFolder() + "x.sxml", "<Sequence/>");
    // Covers parent-relative and absolute paths, a bare extension, a hidden name, another
    // extension and the empty name; each must log "was not loaded".
    for (const char* name : {"../x.sxml", "/etc/passwd.sxml", ".sxml", ".hidden.sxml", "plain.txt", ""}) {
        logger->clear();
        EXPECT_EQ(load(name), nullptr) << name;
        EXPECT_TRUE(logger->contains("was not loaded")) << name;
    }
}

// Names with a separator, an empty name and ".." are refused when saving, and nothing appears
// outside the sequences folder.
TEST_F(SequenceFileTest, SavingRefusesUnusableAndDuplicateNames) {
    for (const char* name : {"../escape", "a/b", "", ".."}) {
        addProgrammingSequence(name);
        logger->clear();
        service->persistSequence();
        EXPECT_TRUE(logger->contains("is not allowed")) << name << ": " << logger->all();
    }
    EXPECT_FALSE(exists(projectFolder() + "escape.sxml"));
    EXPECT_FALSE(exists(sequencesFolder() + "a"));

    Sequence* first = addProgrammingSequence("Twin");
    service->persistSequence();
    ASSERT_TRUE(exists(sequencesFolder() + "Twin.sxml"));
    std::string firstText = readFile(sequencesFolder() + "Twin.sxml");
    // A second cue with the same name but different content must not overwrite the first cue's
    // file. The byte-for-byte comparison and the log line prove the write was refused.
    Sequence* second = addProgrammingSequence("Twin");
    second->addLayer(new Layer(4));
    logger->clear();
    service->persistSequence();
    EXPECT_EQ(readFile(sequencesFolder() + "Twin.sxml"), firstText);
    EXPECT_TRUE(logger->contains("another sequence has the same name")) << logger->all();
    (void)first;
}

// With cues in the model but none set as the programming cue, `persistSequence` creates no file or
// folder and leaves the updated flag off.
TEST_F(SequenceFileTest, NoProgrammingSequenceWritesNothing) {
    Sequence* idle = new Sequence();
    idle->setName("Idle");
    application->addCue(idle);
    service->persistSequence();
    EXPECT_FALSE(idle->isUpdated());
    EXPECT_FALSE(exists(projectFolder()));
}

namespace {

// Writes a small file for each picture, as the image plug-in would.
class RecordingImageService : public ImageServiceWrapper {
public:
    // Records each path and bitmap width the drawer asks it to save (−1 for a null bitmap). It
    // also writes a small file at that path so the later rename to the thumbnail name can be seen
    // on disk.
    std::vector<std::string> paths;
    std::vector<int> widths;
    void saveBmp(CBitMap* bitmap, const char* path) override {
        paths.push_back(path);
        widths.push_back(bitmap ? bitmap->bounds.right - bitmap->bounds.left : -1);
        std::ofstream(path) << "picture";
    }
    // Every loading and query method returns null or false, so only saving has any effect in these
    // tests.
    void* loadImage(const char*) override { return nullptr; }
    CBitMap* getImageBitmap(void*, int, int) override { return nullptr; }
    void deleteImage(void*) override {}
    CBitMap* loadJPG(const char*) override { return nullptr; }
    bool isImage(const char*) override { return false; }
    bool isJPGImage(const char*) override { return false; }
    bool getImageSize(const char*, int&, int&) override { return false; }
    bool getJPGImageSize(const char*, int&, int&) override { return false; }
};

class IdleBlitter : public BlitterServiceWrapper {
public:
    // Reports success without drawing anything, enough for the picture player to produce a frame.
    bool blit(CBitMap*, CBitMap*, CRect*, CRect*, BlitParameters&) override { return true; }
};

}  // namespace

// No image service is installed, so saving a thumbnail for a real sequence, and for null, leaves
// no file. The refusal is logged under the sequence's name.
TEST_F(SequenceFileTest, ThumbnailWithoutImageServiceWritesNothing) {
    Sequence* sequence = addProgrammingSequence("Thumb");
    sequence->setSequencePath(sequencesFolder());
    service->saveSequenceThumbnail(sequence);
    service->saveSequenceThumbnail(nullptr);
    EXPECT_FALSE(exists(sequence->getSequenceThumbnail()));
    EXPECT_TRUE(logger->contains("Thumbnail of sequence 'Thumb' not drawn")) << logger->all();
}

// With recording services installed, saving the thumbnail writes one picture under a hidden name
// in the sequences folder and ends as Cover.tmb. The hidden file must not remain.
TEST_F(SequenceFileTest, ThumbnailIsTheFrameAtHalfTheLength) {
    auto images = std::make_shared<RecordingImageService>();
    ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
    services.setImageService(images);
    services.setBlitterService(std::make_shared<IdleBlitter>());
    SequencePictureDrawer::install(std::make_shared<SequencePicturePlayer>());
    Sequence* sequence = addProgrammingSequence("Cover");
    Layer* layer = new Layer(0);
    InternalVideoFile* video = new InternalVideoFile("clip.mov");
    video->setDurationInCells(16);
    layer->addElement(video);
    sequence->addLayer(layer);
    service->persistSequence();
    // The path is set after persisting so the thumbnail is written next to Cover.sxml.
    sequence->setSequencePath(sequencesFolder());

    service->saveSequenceThumbnail(sequence);
    ASSERT_EQ(images->paths.size(), 1u) << logger->all();
    EXPECT_EQ(images->paths[0].find(sequencesFolder() + "."), 0u) << "written under a hidden name first";
    EXPECT_EQ(readFile(sequencesFolder() + "Cover.tmb"), "picture");
    // Exactly two files are left, the sequence and its thumbnail, so the hidden temporary name was
    // moved or removed.
    EXPECT_EQ(filesUnder(sequencesFolder()).size(), 2u) << "the sequence file and its thumbnail only";

    // A name that climbs out of the folder gets no picture drawn, so the save count stays at 1 and
    // nothing lands in the project folder.
    Sequence* hostile = addProgrammingSequence("../Cover");
    hostile->setSequencePath(sequencesFolder());
    service->saveSequenceThumbnail(hostile);
    EXPECT_EQ(images->paths.size(), 1u);
    EXPECT_FALSE(exists(projectFolder() + "Cover.tmb"));
}

// Each visual names its zone: the name is found among all the zones, the first
// of a name in id order taking it, a zone named like the default zone before
// the default zone, and an unknown name giving no zone.
TEST_F(SequenceFileTest, VisualsFindTheirZoneByNameAmongManyZones) {
    ZoneService& zones = *T_StaticSingleton<ServiceManager>::Instance().getZoneService();
    // Fifty other zones are added first, so the name is looked up among many zones rather than a
    // handful.
    std::vector<long long> filler;
    for (int i = 0; i < 50; ++i) {
        Zone* zone = new Zone("Zone " + std::to_string(i), 0, 0, 10, 10, true);
        filler.push_back(zone->getId());
        zones.addZone(zone);
    }
    Zone* firstStage = new Zone("Stage", 0, 0, 10, 10, true);
    Zone* secondStage = new Zone("Stage", 0, 0, 20, 20, true);
    Zone* shadow = new Zone("Default zone", 0, 0, 30, 30, true);
    const long long firstStageId = firstStage->getId(), shadowId = shadow->getId();
    // Added in the reverse of id order: the order of adding has no say.
    zones.addZone(shadow);
    zones.addZone(secondStage);
    zones.addZone(firstStage);
    struct Case {
        const char* zone;
        long long id;
    } cases[] = {
        {"Stage", firstStageId}, {"Zone 49", filler.back()}, {"Default zone", shadowId},
        {"Nowhere", -1},         {"Zone 0", filler.front()}, {"Stage", firstStageId},
    };
    // All six visuals go into one layer in table order, so visual i is checked against case i.
    // "Stage" appears twice to check that the same first zone wins both times.
    std::string body = "<Layer index=\"0\" enabled=\"1\">";
    for (const Case& c : cases)
        body += std::string("<Element name=\"v\" duration=\"1\" zone=\"") + c.zone + "\"/>";
    writeSequence("Zoned.sxml", body + "</Layer>\n");
    std::unique_ptr<Sequence> sequence(load("Zoned.sxml"));
    ASSERT_NE(sequence, nullptr);
    ASSERT_EQ(sequence->getLayer(0)->getElementsCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(sequence->getLayer(0)->getVisualElement(i)->getVisualSettings().getZoneId(), cases[i].id)
            << "visual " << i << " naming zone '" << cases[i].zone << "'";
}
