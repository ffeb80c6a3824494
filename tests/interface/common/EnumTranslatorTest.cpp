/*
 * Checks EnumTranslator's user-facing texts. Each case pairs an integer code with the English text
 * expected once the code is cast to the enum, and codes outside the known set must fall back to a
 * default text. A generic helper runs each table through the one translate method named by a
 * member pointer. Deck names and status-lamp icon paths are checked directly, and each non-empty
 * path must exist as a Qt resource. A test catalogue shows the texts are looked up through the
 * application's installed translators at each call.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

#include "common/EnumTranslator.h"

namespace {

// One expected text per code. The code is an int so that out-of-range codes such as -1 can be
// written.
struct Case {
    int value;
    const char* text;
};

// The array reference lets N be deduced, and a fresh translator is made for each table.
template <typename Enum, size_t N>
void expectTexts(const Case (&cases)[N], QString (EnumTranslator::*translate)(Enum) const, const char* what) {
    EnumTranslator translator;
    for (const Case& c : cases)
        EXPECT_EQ((translator.*translate)(static_cast<Enum>(c.value)).toStdString(), c.text) << what << " " << c.value;
}

TEST(EnumTranslatorTest, MessagesByCode) {
    // Codes 7 and 9 lie within the listed range but have no text of their own, and they fall back
    // just as 0, 33 and -1 do.
    const Case cases[] = {{1, "File with invalid format or folder selected."},
                          {2, "No file selected."},
                          {6, "No cue selected."},
                          {10, "Minimum canvas size is 16x16."},
                          {15, "The device is already mapped in the canvas."},
                          {20, "No free cells."},
                          {23, "Project with that name already exists."},
                          {27, "Template with the same name already exists, please choose another name."},
                          {29, "File name is not allowed."},
                          {30, "Controller template was not found."},
                          {31, "Project could not be opened: its project file is damaged."},
                          {32, "The sequence is full: with this change it could not be saved."},
                          {0, "No specified message."},
                          {7, "No specified message."},
                          {9, "No specified message."},
                          {33, "No specified message."},
                          {-1, "No specified message."}};
    expectTexts(cases, &EnumTranslator::translateMessage, "message");
}

TEST(EnumTranslatorTest, FeedbackMessages) {
    const Case cases[] = {{0, "Key already taken"},
                          {1, "Control already taken"},
                          {2, "No specified message."},
                          {-3, "No specified message."}};
    expectTexts(cases, &EnumTranslator::translateFeedbackMessage, "feedback");
}

TEST(EnumTranslatorTest, ControlNames) {
    const Case cases[] = {{0, "Component not specified"},
                          {1, "Cell"},
                          {5, "Deck A Play to the last frame"},
                          {17, "Deck B Random Mode"},
                          {21, "Freeze"},
                          {23, "Strobe On/Off"},
                          {41, "BMP Beat Detection"},
                          {51, "Deck B activate"},
                          {52, "Component not specified"},
                          {-1, "Component not specified"}};
    expectTexts(cases, &EnumTranslator::translateComponent, "component");
    // Since 52 and -1 fall back in the table above, this loop pins 1 to 51 as the named range.
    EnumTranslator translator;
    // Every control has a name of its own.
    for (int value = 1; value <= 51; ++value)
        EXPECT_NE(translator.translateComponent(static_cast<ControlMappableComponent>(value)).toStdString(),
                  "Component not specified")
            << "component " << value;
}

TEST(EnumTranslatorTest, DecksAndStatusLamps) {
    EnumTranslator translator;
    const Case decks[] = {{0, "Deck A"}, {1, "Deck B"}, {2, "Deck not specified"}, {-1, "Deck not specified"}};
    for (const Case& c : decks) {
        DeckID deck = static_cast<DeckID>(c.value);
        EXPECT_EQ(translator.translateDeck(deck).toStdString(), c.text) << "deck " << c.value;
    }
    // Codes 3 and -1 give an empty path, which the loop below skips when checking existence.
    const Case lamps[] = {{0, ":/Icons/Icons/Common/trell-net-green.png"},
                          {1, ":/Icons/Icons/Common/trell-net-red.png"},
                          {2, ":/Icons/Icons/Common/trell-net-yellow.png"},
                          {3, ""},
                          {-1, ""}};
    for (const Case& c : lamps) {
        QString path = translator.getTrellNetStatusIcon(c.value);
        EXPECT_EQ(path.toStdString(), c.text) << "colour " << c.value;
        // The lamps are compiled into the program.
        if (!path.isEmpty()) {
            EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        }
    }
}

// A catalogue that knows one control name in the context the texts use.
class OneWordCatalogue : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    // Every text other than Freeze in the QObject context gets a null string, which makes Qt fall
    // back to the source text.
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (QByteArray(context) == "QObject" && QByteArray(source) == "Freeze") return "Einfrieren";
        return QString();
    }
};

TEST(EnumTranslatorTest, TextsComeFromTheLoadedCatalogue) {
    OneWordCatalogue catalogue;
    QCoreApplication::installTranslator(&catalogue);
    EnumTranslator translator;
    // Blackout has no entry in the catalogue, so its English text stays.
    EXPECT_EQ(translator.translateComponent(CMC_FREEZE).toStdString(), "Einfrieren");
    EXPECT_EQ(translator.translateComponent(CMC_BLACKOUT).toStdString(), "Blackout");
    QCoreApplication::removeTranslator(&catalogue);
    // After removal, the same translator object returns English again, so the texts are not fixed
    // when the translator is made.
    EXPECT_EQ(translator.translateComponent(CMC_FREEZE).toStdString(), "Freeze");
}

}  // namespace
