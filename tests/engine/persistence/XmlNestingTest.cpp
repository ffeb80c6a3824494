// Files TinyXML would nest hundreds of levels deep, in ways a quick reading of
// their markup misses, are refused with a log line when the settings or a
// project are loaded, and left as they are; files full of '<' that nest
// shallowly load as before.

#include <gtest/gtest.h>

#include <tinyxml.h>

#include "PersistenceFixture.h"
#include "XmlNestingCases.h"
#include "persistence/XmlHelpers.h"
#include "support/XmlNesting.h"

namespace {

using XmlNestingTest = PersistenceTest;

}  // namespace

TEST(XmlNesting, CountsWhatTinyXmlBuildsAndStopsPastTheLimit) {
    for (const XmlNestingCase& c : deepXmlDisguises("Application")) {
        EXPECT_EQ(301, xmlNestingDepth(c.text.data(), c.text.size(), 1000)) << c.name;
        EXPECT_EQ(kMaxXmlNesting + 1, xmlNestingDepth(c.text.data(), c.text.size())) << c.name;
    }
    for (const XmlNestingCase& c : shallowXmlWithManyMarks("Application")) {
        TiXmlDocument document;
        document.Parse(c.text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
        ASSERT_FALSE(document.Error()) << c.name << ": " << document.ErrorDesc();
        EXPECT_LE(xmlNestingDepth(c.text.data(), c.text.size()), kMaxXmlNesting) << c.name;
    }
}

TEST_F(XmlNestingTest, DisguisedDeepSettingsAndProjectFilesAreRefusedWithALogLine) {
    application->setCurrentProjectName("Deep");
    struct File {
        const char* name;
        std::string path;
        void (PersistanceServiceImpl::*load)();
    };
    const File files[] = {{"settings", settingsFile(), &PersistanceServiceImpl::loadApplication},
                          {"project", projectFolder() + "Project.xml", &PersistanceServiceImpl::loadCurrentProject}};
    for (const File& file : files) {
        for (const XmlNestingCase& c : deepXmlDisguises("Application")) {
            SCOPED_TRACE(std::string(file.name) + ": " + c.name);
            writeFile(file.path, c.text);
            logger->clear();
            ((*service).*file.load)();
            EXPECT_TRUE(logger->logged("File '" + file.path + "' nests too deeply to be read")) << logger->all();
            EXPECT_TRUE(readFile(file.path) == c.text) << "the refused file was changed";
        }
    }
}

TEST_F(XmlNestingTest, FilesFullOfMarksThatNestShallowlyAreRead) {
    const std::string path = home.path() + "/marks.xml";
    for (const XmlNestingCase& c : shallowXmlWithManyMarks("Application")) {
        SCOPED_TRACE(c.name);
        writeFile(path, c.text);
        logger->clear();
        TiXmlDocument document;
        EXPECT_TRUE(loadXmlDocument(document, path)) << logger->all();
        ASSERT_TRUE(document.FirstChildElement("Application"));
    }
    // The settings the program writes, with values full of marks, read back:
    // 500 unclosed marks over names of the longest length a name may have.
    std::vector<std::string> names(6, repeated("<n>", 85));
    names[5] = repeated("<n>", 75);
    names.push_back("a </n> b");
    application->setDisabledDevices(names);
    service->persistApplication();
    auto loaded = std::make_shared<Application>("/bin/Lumivane");
    logger->clear();
    PersistanceServiceImpl(loaded).loadApplication();
    EXPECT_FALSE(logger->contains("nests too deeply")) << logger->all();
    EXPECT_EQ(application->getDisabledDevices(), loaded->getDisabledDevices());
}
