/*
 * Checks the persistence XML helpers and the visual-effect persister against TinyXML documents
 * parsed from literal text: how integer, boolean and string elements and attributes are read and
 * written, which param_count values let an effect load, and the order in which an effect's
 * attributes are written. The fixture tests then drive whole files. saveXmlDocument runs under a
 * file-size limit so a write fails part way. loadXmlDocument gets deeply nested, truncated UTF-8,
 * missing and folder paths. Every loader of the service gets files one byte over and exactly at
 * its size limit. Each fixture test reads the shared logger, cleared where an expectation must see
 * only the current load's lines.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

#include <tinyxml.h>

#include "PersistenceFixture.h"
#include "model/KeyMappingTemplate.h"
#include "model/Sequence.h"
#include "model/VisualEffect.h"
#include "persistence/VisualEffectPersister.h"
#include "persistence/XmlHelpers.h"

namespace {

// Parse errors are not checked here; a text that failed to parse would leave no root element, and
// the test's lookups would then fail.
TiXmlDocument parse(const std::string& text) {
    TiXmlDocument document;
    document.Parse(text.c_str());
    return document;
}

}  // namespace

// Each case starts from 99, so the table can tell a case that leaves the value alone from one that
// writes 0. Text with no digit ("abc") and a number beyond int ("99999999999999999999") are both
// present and write 0. An empty, self-closed or element-only <v> counts as absent and keeps 99.
// "12abc" reads its leading digits, giving 12.
TEST(XmlHelpers, LoadIntElementCases) {
    struct Case {
        const char* name;
        const char* xml;
        bool present;
        int value;
    } cases[] = {
        {"plain number", "<r><v>42</v></r>", true, 42},
        {"negative", "<r><v>-7</v></r>", true, -7},
        {"leading digits", "<r><v>12abc</v></r>", true, 12},
        {"no digit reads 0 and is present", "<r><v>abc</v></r>", true, 0},
        {"element without text is absent", "<r><v></v></r>", false, 99},
        {"self-closed element is absent", "<r><v/></r>", false, 99},
        {"missing element", "<r><w>5</w></r>", false, 99},
        {"beyond the int range reads 0", "<r><v>99999999999999999999</v></r>", true, 0},
        {"child element instead of text", "<r><v><x>3</x></v></r>", false, 99},
    };
    for (const Case& c : cases) {
        TiXmlDocument document = parse(c.xml);
        int value = 99;
        bool present = loadIntElement(document.FirstChildElement("r"), "v", value);
        EXPECT_EQ(present, c.present) << c.name;
        EXPECT_EQ(value, c.value) << c.name << ": expected " << c.value << ", got " << value;
    }
}

// Any non-zero number reads as true, as "2" shows, and "0" reads as false. The &amp; entity comes
// back decoded as "&". An empty <e> returns false and leaves the string at its preset value, so
// callers can load over defaults.
TEST(XmlHelpers, BoolAndStringElements) {
    TiXmlDocument document = parse("<r><a>2</a><b>0</b><s>text &amp; more</s><e></e></r>");
    TiXmlElement* root = document.FirstChildElement("r");
    bool flag = false;
    EXPECT_TRUE(loadBoolElement(root, "a", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(loadBoolElement(root, "b", flag));
    EXPECT_FALSE(flag);
    std::string text = "kept";
    EXPECT_TRUE(loadStringElement(root, "s", text));
    EXPECT_EQ(text, "text & more");
    // Reset to "kept" so the empty-element check shows the target is left untouched, not cleared.
    text = "kept";
    EXPECT_FALSE(loadStringElement(root, "e", text));
    EXPECT_EQ(text, "kept");
}

// Every case starts from -1, so an attribute that is not a whole int leaves it there. "x" and
// 2147483648 (one past INT_MAX) are refused. -2147483648 reads as INT_MIN. " 8z" reads as 8, so a
// leading blank and trailing letters are accepted. A missing attribute returns false.
TEST(XmlHelpers, IntegerAttributesKeepTheirDefaultWhenNotIntegers) {
    TiXmlDocument document = parse("<r a=\"5\" b=\"x\" c=\"2147483648\" d=\"-2147483648\" e=\" 8z\"/>");
    TiXmlElement* root = document.FirstChildElement("r");
    struct Case {
        const char* attribute;
        bool read;
        int value;
    } cases[] = {{"a", true, 5}, {"b", false, -1}, {"c", false, -1}, {"d", true, INT_MIN}, {"e", true, 8},
                 {"missing", false, -1}};
    for (const Case& c : cases) {
        int value = -1;
        EXPECT_EQ(queryIntAttribute(root, c.attribute, value), c.read) << c.attribute;
        EXPECT_EQ(value, c.value) << c.attribute;
    }
}

// Integers are written plainly and doubles with six decimals, so 1.5 becomes "1.500000". A bool is
// written as "1". A string holding a quote survives the round trip through loadAttributeString,
// and an attribute that is absent returns false.
TEST(XmlHelpers, WrittenNumbersUseTheirFormats) {
    TiXmlElement element("e");
    appendAttributeInt(&element, "i", -12);
    appendAttributeDouble(&element, "d", 1.5);
    appendAttributeBool(&element, "b", true);
    appendAttributeString(&element, "s", "a\"b");
    EXPECT_STREQ(element.Attribute("i"), "-12");
    EXPECT_STREQ(element.Attribute("d"), "1.500000");
    EXPECT_STREQ(element.Attribute("b"), "1");
    std::string text;
    EXPECT_TRUE(loadAttributeString(&element, "s", text));
    EXPECT_EQ(text, "a\"b");
    EXPECT_FALSE(loadAttributeString(&element, "none", text));
}

// The count alone decides loading: 0, 4 and an absent count load, while 5 and -1 don't. A missing
// name attribute, a missing <fx> element or a null parent each give null.
TEST(VisualEffectElement, ParamCountDecidesWhetherTheEffectReads) {
    struct Case {
        const char* name;
        const char* xml;
        bool reads;
    } cases[] = {
        {"count 5", "<n><fx name=\"Blur\" param_count=\"5\"/></n>", false},
        {"count -1", "<n><fx name=\"Blur\" param_count=\"-1\"/></n>", false},
        {"count 0", "<n><fx name=\"Blur\" param_count=\"0\"/></n>", true},
        {"count 4", "<n><fx name=\"Blur\" param_count=\"4\"/></n>", true},
        {"count absent", "<n><fx name=\"Blur\"/></n>", true},
        {"no name", "<n><fx param_count=\"2\"/></n>", false},
        {"no element", "<n><other name=\"Blur\"/></n>", false},
    };
    for (const Case& c : cases) {
        TiXmlDocument document = parse(c.xml);
        auto effect = VisualEffectPersister("fx", document.FirstChildElement("n")).loadVisualEffect();
        EXPECT_EQ(effect != nullptr, c.reads) << c.name;
    }
    EXPECT_EQ(VisualEffectPersister("fx", nullptr).loadVisualEffect(), nullptr);
}

// With param_count 2, param3 and param4 are still read from the element. Raising the count to 4
// afterwards shows 30 and 40 were kept.
TEST(VisualEffectElement, CountTwoStillCarriesAllFourValues) {
    TiXmlDocument document = parse(
        "<n><fx name=\"Kaleido\" param1=\"10\" param2=\"20\" param3=\"30\" param4=\"40\" param_count=\"2\" "
        "enabled=\"1\"/></n>");
    auto effect = VisualEffectPersister("fx", document.FirstChildElement("n")).loadVisualEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getName(), "Kaleido");
    EXPECT_EQ(effect->getParamsCount(), 2);
    EXPECT_TRUE(effect->isEnabled());
    // A larger count, as a copy into a four-parameter effect gives, finds the
    // values beyond the first two.
    effect->setParamsCount(4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(effect->getParam(i), 10 * (i + 1)) << "parameter " << i;
}

// An absent param attribute reads as 0 and an absent enabled attribute as false; param2 fills
// index 1.
TEST(VisualEffectElement, MissingValuesAndFlagReadAsZero) {
    TiXmlDocument document = parse("<n><fx name=\"Strobe\" param_count=\"3\" param2=\"77\"/></n>");
    auto effect = VisualEffectPersister("fx", document.FirstChildElement("n")).loadVisualEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->isEnabled());
    EXPECT_EQ(effect->getParam(0), 0);
    EXPECT_EQ(effect->getParam(1), 77);
    EXPECT_EQ(effect->getParam(2), 0);
}

// The 300 set on parameter 1 is written as 255. The unused param3 and param4 are written as 0. A
// null effect writes no element, so the printed parent holds a single child in TiXmlPrinter's
// four-space indented form.
TEST(VisualEffectElement, WritesAttributesInOrder) {
    TiXmlElement parent("n");
    auto effect = std::make_shared<VisualEffect>("Contrast", 2);
    effect->setParam(0, 12);
    effect->setParam(1, 300);
    effect->setEnabled(false);
    VisualEffectPersister("selected_effect", &parent).persistVisualEffect(effect);
    VisualEffectPersister("none", &parent).persistVisualEffect(nullptr);
    TiXmlPrinter printer;
    parent.Accept(&printer);
    EXPECT_EQ(std::string(printer.CStr()),
              "<n>\n    <selected_effect name=\"Contrast\" param1=\"12\" param2=\"255\" param3=\"0\" param4=\"0\" "
              "param_count=\"2\" enabled=\"0\" />\n</n>\n");
}

// Reuses the persistence fixture for its temporary home folder, readFile/writeFile and logger.
class AtomicWriteTest : public PersistenceTest {};

TEST_F(AtomicWriteTest, AFailedWriteLeavesTheOldFile) {
    std::string folder = home.path() + "/w/";
    std::string path = folder + "Doc.xml";
    // The old content is written first so a failed save can be shown to leave it byte for byte.
    // The 200 <value> children below make the document far longer than the 64-byte limit.
    writeFile(path, "<old>the previous content, long enough</old>\n");

    TiXmlDocument document;
    TiXmlElement* root = new TiXmlElement("new");
    document.LinkEndChild(root);
    for (int i = 0; i < 200; ++i) root->LinkEndChild(createTextElementInt("value", i));

    // A file-size limit makes the write fail part way, as a full disk would.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 64;
    // Past RLIMIT_FSIZE the system raises SIGXFSZ, whose default action ends the process. Ignoring
    // it makes the write fail with an error instead, which saveXmlDocument must report.
    auto previous = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool saved = saveXmlDocument(document, path);
    // The old limit and handler are restored straight after the save, before any expectation, so
    // later tests don't run under 64 bytes.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(path), "<old>the previous content, long enough</old>\n");
    EXPECT_TRUE(logger->contains("Unable to write '" + path + "'")) << logger->all();
    // No temporary file is left behind.
    EXPECT_EQ(filesUnder(folder).size(), 1u);

    // With the limit lifted, the same document saves and replaces the old content, and the folder
    // still holds just one file.
    EXPECT_TRUE(saveXmlDocument(document, path));
    EXPECT_NE(readFile(path).find("<value>199</value>"), std::string::npos);
    EXPECT_EQ(filesUnder(folder).size(), 1u);
}

TEST_F(AtomicWriteTest, AWriteIntoAMissingFolderFailsWithALogLine) {
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlElement("x"));
    // A folder that doesn't exist makes the save return false and log a line.
    EXPECT_FALSE(saveXmlDocument(document, home.path() + "/missing/Doc.xml"));
    EXPECT_TRUE(logger->contains("Unable to write")) << logger->all();
}

// 100000 unclosed <a> tags are refused with a "nests too deeply" line. The "/>" inside the
// attribute value below doesn't end the element early, so that file loads. A path that doesn't
// exist and a path that is a folder both fail.
TEST_F(AtomicWriteTest, DeeplyNestedOrMissingFilesAreRefused) {
    std::string path = home.path() + "/deep.xml";
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "<a>";
    writeFile(path, text);
    TiXmlDocument document;
    EXPECT_FALSE(loadXmlDocument(document, path));
    EXPECT_TRUE(logger->contains("nests too deeply")) << logger->all();

    writeFile(path, "<a x=\"/>\"><b/></a>");
    EXPECT_TRUE(loadXmlDocument(document, path));
    EXPECT_FALSE(loadXmlDocument(document, home.path() + "/none.xml"));
    EXPECT_FALSE(loadXmlDocument(document, home.path()));
}

TEST_F(AtomicWriteTest, FilesEndingInsideAMultiByteCharacterAreReadWithinTheirBytes) {
    // A UTF-8 document is read a character at a time, each as long as its lead
    // byte says; a lead byte as the file's last byte must not take the parser
    // past the end of the text into whatever memory follows (the sanitizer
    // build shows such a read).
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"unknown entity then two-byte lead", "<a>\n    <b>\n        &\xda"},
        {"text then four-byte lead", "<a>x\xf4"},
        {"text then three-byte lead", "<a><b>text\xe2"},
    };
    // Each case is written once behind an XML declaration and loaded 50 times, each time into a
    // fresh document. Every load must be refused, since each text ends inside an open element.
    std::string path = home.path() + "/cut.xml";
    for (const Case& c : cases) {
        writeFile(path, "<?xml version=\"1.0\" ?>\n" + c.text);
        for (int round = 0; round < 50; ++round) {
            TiXmlDocument document;
            ASSERT_FALSE(loadXmlDocument(document, path)) << c.name << ": an unfinished document is refused";
        }
    }
}

// A size limit keeps the parser's time and memory bounded: one byte over it and
// each reader refuses the file, names it in the log and leaves it as it is; at
// the limit the same file is read.
TEST_F(AtomicWriteTest, EveryReaderRefusesFilesOverTheSizeLimitByNameAndLeavesThemAlone) {
    application->setCurrentProjectName("Big");
    Sequence* sequence = nullptr;
    // head and tail make the smallest file each reader accepts, and blanks pad it to exactly the
    // size under test, so only the byte count differs between the two runs. limit is that reader's
    // maximum: settings and template import share kMaxXmlFileSize, while project, device settings
    // and sequence each have their own.
    struct Case {
        const char* name;
        std::string path;
        std::string head, tail;  // the file is head, blanks, tail
        long limit;
        std::function<void()> load;
        std::function<bool()> loaded;
    } cases[] = {
        {"settings", settingsFile(), "<Application><fps>50</fps>", "</Application>\n", kMaxXmlFileSize,
         [&] { service->loadApplication(); }, [&] { return application->getOutputFPS() == 50; }},
        {"project", projectFolder() + "Project.xml", "<project><freeze>1</freeze>", "</project>\n",
         kMaxProjectFileSize, [&] { service->loadCurrentProject(); }, [&] { return application->getFreeze(); }},
        {"device settings", projectFolder() + "localSettings.xml",
         "<device_settings><custom_device_names><device id=\"7\" custom_name=\"Left\"/></custom_device_names>",
         "</device_settings>\n", kMaxDeviceFileSize,
         [&] {
             // Clearing the names and writing a bare Project.xml makes loaded() depend only on
             // localSettings.xml, which is read as part of loading the project.
             application->getCustomNames().clear();
             writeFile(projectFolder() + "Project.xml", "<project/>");
             service->loadCurrentProject();
         },
         [&] { return application->getCustomNames().count(7) == 1; }},
        {"sequence", sequencesFolder() + "Long.sxml",
         "<Sequence><Layer index=\"0\" enabled=\"1\"><Element type=\"0\" name=\"v\" duration=\"2\"/></Layer>",
         "</Sequence>\n", kMaxSequenceFileSize,
         [&] { sequence = service->loadSequence(sequencesFolder(), "Long.sxml"); },
         [&] { return sequence != nullptr; }},
        {"template import", home.path() + "/import/Pads.xml", "<Key_Mappings description=\"d\" version=\"2\">",
         "</Key_Mappings>\n", kMaxXmlFileSize,
         [&] { service->importKeyMappingTemplate(home.path() + "/import/Pads.xml"); },
         [&] { return application->getKeyMappingTemplates().count("Pads") == 1; }},
    };
    for (Case& c : cases) {
        // Over the limit first: the model still has its defaults.
        for (long size : {c.limit + 1, c.limit}) {
            SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(size) + " bytes");
            logger->clear();
            // For a limit L the blanks number L minus head and tail, so the file is L + 1 bytes on
            // the first pass and exactly L on the second.
            const std::string text = c.head + std::string(size - c.head.size() - c.tail.size(), ' ') + c.tail;
            writeFile(c.path, text);
            c.load();
            const bool over = size > c.limit;
            EXPECT_EQ(c.loaded(), !over);
            EXPECT_EQ(logger->contains("File '" + c.path + "' is too large to be read"), over) << logger->all();
            EXPECT_TRUE(readFile(c.path) == text) << "the file is read, never changed";
            // Only the sequence case sets sequence; it is freed and reset each pass, and deleting
            // null in the other cases does nothing.
            delete sequence;
            sequence = nullptr;
        }
    }
}
