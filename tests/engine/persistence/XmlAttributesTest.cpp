// Files with an element of more attributes than any file the program writes,
// which both XML libraries would take time growing with the square of that
// number to read, are refused with a log line by every reader of the user's
// files, and left as they are; files full of attribute-like marks that no
// library reads as attributes load as before.

#include <gtest/gtest.h>

#include <tinyxml.h>
#include <tinyxml2.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PersistenceFixture.h"
#include "XmlNestingCases.h"
#include "persistence/XmlHelpers.h"
#include "support/XmlNesting.h"

namespace {

using XmlAttributesTest = PersistenceTest;

// The most attributes on one element of each library's document, as the
// readers parse: -1 where the library fails.
int mostAttributesTinyXml(const std::string& text) {
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    if (document.Error()) return -1;
    int most = 0;
    std::vector<const TiXmlNode*> pending{&document};
    while (!pending.empty()) {
        const TiXmlNode* node = pending.back();
        pending.pop_back();
        if (const TiXmlElement* e = node->ToElement()) {
            int count = 0;
            for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) ++count;
            most = std::max(most, count);
        }
        for (const TiXmlNode* c = node->FirstChild(); c; c = c->NextSibling()) pending.push_back(c);
    }
    return most;
}

int mostAttributesTinyXml2(const std::string& text) {
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return -1;
    int most = 0;
    std::vector<const tinyxml2::XMLNode*> pending{&document};
    while (!pending.empty()) {
        const tinyxml2::XMLNode* node = pending.back();
        pending.pop_back();
        if (const tinyxml2::XMLElement* e = node->ToElement()) {
            int count = 0;
            for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next()) ++count;
            most = std::max(most, count);
        }
        for (const tinyxml2::XMLNode* c = node->FirstChild(); c; c = c->NextSibling()) pending.push_back(c);
    }
    return most;
}

}  // namespace

TEST(XmlAttributes, TheScanCountsWhatBothLibrariesBuild) {
    for (const XmlAttributesCase& c : fewXmlAttributesManyMarks("Application")) {
        EXPECT_EQ(c.attributes, mostAttributesTinyXml(c.text)) << c.name << ": TinyXML";
        EXPECT_EQ(c.attributes, mostAttributesTinyXml2(c.text)) << c.name << ": TinyXML-2";
        const XmlExtent extent = xmlExtent(c.text.data(), c.text.size());
        EXPECT_EQ(c.attributes, extent.attributes) << c.name << ": the scan";
        EXPECT_EQ(nullptr, xmlBeyondLimits(c.text.data(), c.text.size())) << c.name;
    }
}

TEST(XmlAttributes, TheScanStopsOneAttributePastTheLimit) {
    for (const XmlAttributesCase& c : manyXmlAttributes("Application")) {
        EXPECT_EQ(c.attributes, xmlExtent(c.text.data(), c.text.size(), kMaxXmlNesting, INT_MAX - 1).attributes)
            << c.name << ": read to the end";
        EXPECT_EQ(kMaxXmlAttributes + 1, xmlExtent(c.text.data(), c.text.size()).attributes) << c.name;
        const char* beyond = xmlBeyondLimits(c.text.data(), c.text.size());
        EXPECT_STREQ("has an element with more than 256 attributes", beyond ? beyond : "(none)") << c.name;
    }
    // Nesting past its limit is told first, as it stops the scan first.
    const std::string both = repeated("<n>", 300) + "<n" + xmlAttributes(300) + "/>";
    const char* beyond = xmlBeyondLimits(both.data(), both.size());
    EXPECT_STREQ("nests elements more than 256 deep", beyond ? beyond : "(none)");
}

TEST(XmlAttributes, ElementsOnlyTinyXml2ReadsAreCountedToo) {
    // TinyXML takes "<?pi x>" as a tag of its own and stops at the text after
    // it; TinyXML-2 reads "<?pi x>y?>" as one declaration and the root after it.
    const std::string text = "<?pi x>y?><r" + xmlAttributes(40) + "/>";
    EXPECT_EQ(0, mostAttributesTinyXml(text));
    EXPECT_EQ(40, mostAttributesTinyXml2(text));
    EXPECT_EQ(40, xmlExtent(text.data(), text.size()).attributes);
    // An end tag's attributes are read, and then the tag dropped.
    const std::string endTag = "<r><n></n" + xmlAttributes(30) + "></r>";
    EXPECT_EQ(-1, mostAttributesTinyXml(endTag));
    EXPECT_EQ(0, mostAttributesTinyXml2(endTag));
    EXPECT_EQ(30, xmlExtent(endTag.data(), endTag.size()).attributes);
}

TEST_F(XmlAttributesTest, EveryReaderOfTheUsersFilesRefusesManyAttributesWithALogLine) {
    application->setCurrentProjectName("Wide");
    service->persistsCurrentProject();
    const std::string templatePath = templatesFolder() + "Wide.xml";
    const std::string importPath = home.path() + "/Import.xml";
    const std::string sequencePath = sequencesFolder() + "Wide.sxml";
    struct File {
        const char* name;
        std::string path;
        std::function<void()> load;
    };
    const File files[] = {
        {"settings", settingsFile(), [&] { service->loadApplication(); }},
        {"project", projectFolder() + "Project.xml", [&] { service->loadCurrentProject(); }},
        {"local settings", projectFolder() + "localSettings.xml", [&] { service->loadCurrentProject(); }},
        {"template in the templates folder", templatePath, [&] { service->loadKeyMappingTemplates(); }},
        {"template import", importPath, [&] { service->importKeyMappingTemplate(importPath); }},
        {"sequence", sequencePath, [&] { delete service->loadSequence(sequencesFolder(), "Wide.sxml"); }},
    };
    for (const File& file : files) {
        const std::string before = exists(file.path) ? readFile(file.path) : std::string();
        for (const XmlAttributesCase& c : manyXmlAttributes("Key_Mappings")) {
            SCOPED_TRACE(std::string(file.name) + ": " + c.name);
            writeFile(file.path, c.text);
            logger->clear();
            file.load();
            EXPECT_TRUE(logger->logged("File '" + file.path + "' has an element with too many attributes to be read"))
                << logger->all();
            EXPECT_TRUE(readFile(file.path) == c.text) << "the refused file was changed";
        }
        // The others are read again as before.
        if (before.empty())
            std::filesystem::remove(file.path);
        else
            writeFile(file.path, before);
    }
}

TEST_F(XmlAttributesTest, FilesFullOfAttributeMarksAreRead) {
    const std::string path = home.path() + "/marks.xml";
    for (const XmlAttributesCase& c : fewXmlAttributesManyMarks("Application")) {
        SCOPED_TRACE(c.name);
        writeFile(path, c.text);
        logger->clear();
        TiXmlDocument document;
        EXPECT_TRUE(loadXmlDocument(document, path)) << logger->all();
        EXPECT_TRUE(document.FirstChildElement("Application"));
        EXPECT_FALSE(logger->contains("too many attributes")) << logger->all();
    }
}
