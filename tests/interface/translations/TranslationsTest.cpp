// The shipped catalogues: each loads from the folder of the compiled-in
// resources the program and the main menu use, translates what the interface
// shows, and leaves no German or Serbian text untranslated.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

#include "common/EnumTranslator.h"
#include "mainwindow/MainMenu.h"

namespace {

// One message of a .ts file, under the context it was read in; unfinished is true when its
// translation carries type="unfinished".
struct Entry {
    QString context;
    QString source;
    QString translation;
    bool unfinished = false;
};

// The messages of a .ts file as written in the repository.
std::vector<Entry> readCatalogueSource(const QString& language) {
    std::vector<Entry> entries;
    QFile file(QStringLiteral(TEST_TS_FOLDER "/quillamap_%1.ts").arg(language));
    // A file that will not open gives no entries, and the callers' size assertions then report it.
    if (!file.open(QIODevice::ReadOnly)) return entries;
    QXmlStreamReader xml(&file);
    QString context;
    Entry entry;
    // The context set by each name element carries over to the messages after it. A message
    // element starts a fresh Entry under that context, and the entry is kept when its translation
    // element is read, so the source must come before the translation within a message.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            entry = Entry{context, {}, {}, false};
        } else if (name == QLatin1String("source")) {
            entry.source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            entry.unfinished = type == QLatin1String("unfinished");
            entry.translation = xml.readElementText();
            // Obsolete and vanished translations are left out, so the untranslated checks never
            // ask for them.
            if (type != QLatin1String("obsolete") && type != QLatin1String("vanished")) entries.push_back(entry);
        }
    }
    // This is EXPECT and not ASSERT because gtest's fatal assertions need a function that returns
    // void, and this one returns the entries.
    EXPECT_FALSE(xml.hasError()) << language.toStdString() << ": " << xml.errorString().toStdString();
    return entries;
}

std::unique_ptr<QTranslator> loadCatalogue(const QString& language) {
    auto translator = std::make_unique<QTranslator>();
    // Null when the compiled catalogue of that base name is not in the folder; the tests assert on
    // that.
    if (!translator->load("quillamap_" + language, MainMenu::kCatalogueFolder)) return nullptr;
    return translator;
}

QSet<QString> placeholders(const QString& text) {
    QSet<QString> found;
    // Matches place markers such as %1 or %12. As a set, order and repeats do not count, so "%2 of
    // %1" and "%1, %2, %1" both give {%1, %2}.
    static const QRegularExpression marker(QStringLiteral("%\\d+"));
    for (auto it = marker.globalMatch(text); it.hasNext();) found.insert(it.next().captured());
    return found;
}

TEST(TranslationsTest, EachCatalogueLoadsFromTheResources) {
    for (const char* language : {"en", "de", "sr"}) {
        auto translator = loadCatalogue(language);
        ASSERT_TRUE(translator) << "quillamap_" << language << " not in " << MainMenu::kCatalogueFolder;
        // The language the catalogue declares itself must match the one in its file name.
        EXPECT_EQ(translator->language().toStdString(), language);
        EXPECT_FALSE(translator->isEmpty()) << language;
    }
    // French has no catalogue in the folder, so the load must give null.
    EXPECT_FALSE(loadCatalogue("fr"));
}

TEST(TranslationsTest, SampleTextsPerLanguage) {
    struct Case {
        const char* language;
        const char* context;
        const char* source;
        const char* expected;
    };
    const Case cases[] = {
        // The form's texts, including the internal names shown as action texts.
        {"en", "MainWindow", "Undo", "Undo"},
        {"en", "MainWindow", "modeNext", "Next mode"},
        {"en", "Mixing", "Substraction", "Subtraction"},
        {"en", "QObject", "BMP Beat Detection", "BPM Beat Detection"},
        {"en", "EffectListWidget", "MotionBlur", "Motion Blur"},
        {"de", "MainWindow", "File", "Datei"},
        {"de", "MainWindow", "Edit", "Bearbeiten"},
        {"de", "MainWindow", "Undo", "Rückgängig"},
        {"de", "MainWindow", "Mapping mode", "Mapping-Modus"},
        {"de", "MainWindow", "German", "Deutsch"},
        {"de", "MainMenu", "Die Sprache is auf Deutsch geändert.", "Die Sprache wurde auf Deutsch umgestellt."},
        {"de", "MainMenu", "The document \"%1\" could not be found in the folder \"%2\".",
         "Das Dokument „%1“ wurde im Ordner „%2“ nicht gefunden."},
        {"de", "DMXMappingDialog", "Cancel", "Abbrechen"},
        {"de", "QObject", "No cue selected.", "Kein Cue ausgewählt."},
        {"de", "QObject", "Deck A Stop", "Deck A Stopp"},
        {"de", "TrellNetStatusWidget", "Status of devices", "Gerätestatus"},
        {"de", "TrellForceLEDOutput", " LEDs", " LEDs"},
        {"de", "EffectListWidget", "Square Kaleido", "Quadrat-Kaleidoskop"},
        {"sr", "MainWindow", "File", "Datoteka"},
        {"sr", "MainWindow", "Undo", "Opozovi"},
        {"sr", "MainWindow", "Serbian", "Srpski"},
        {"sr", "MainMenu", "Jezik je promenjen na srpski.", "Jezik je promenjen na srpski."},
        {"sr", "MainMenu", "The language has been changed to English.", "Jezik je promenjen na engleski."},
        {"sr", "DMXMappingDialog", "Cancel", "Otkaži"},
        {"sr", "QObject", "Key already taken", "Taster je već zauzet"},
        {"sr", "QObject", "Deck B", "Dek B"},
        {"sr", "performanceStatus", "CPU load", "Opterećenje procesora"},
        {"sr", "DeviceProperties", "Device Properties ", "Svojstva uređaja "},
    };
    // Each case asks its translator directly, without installing it in the application.
    for (const Case& c : cases) {
        auto translator = loadCatalogue(c.language);
        ASSERT_TRUE(translator) << c.language;
        EXPECT_EQ(translator->translate(c.context, c.source).toStdString(), c.expected)
            << c.language << " " << c.context << " \"" << c.source << "\"";
    }
}

TEST(TranslationsTest, SwitchingCataloguesRetranslatesTheApplication) {
    const std::pair<const char*, const char*> expected[] = {{"de", "Hilfe"}, {"sr", "Pomoć"}, {"en", "Help"}};
    for (const auto& [language, help] : expected) {
        auto translator = loadCatalogue(language);
        ASSERT_TRUE(translator) << language;
        // Once installed, the catalogue answers QCoreApplication::translate. It is removed again
        // before the next language and before the translator is destroyed at the end of the
        // iteration.
        QCoreApplication::installTranslator(translator.get());
        EXPECT_EQ(QCoreApplication::translate("MainWindow", "Help").toStdString(), help) << language;
        QCoreApplication::removeTranslator(translator.get());
    }
}

// Every message of the German and Serbian catalogues is translated, compiled
// into the resource, and keeps the source's place markers.
TEST(TranslationsTest, NoGermanOrSerbianTextLeftUntranslated) {
    for (const char* language : {"de", "sr"}) {
        const std::vector<Entry> entries = readCatalogueSource(language);
        // Requiring more than 500 messages keeps a missing or barely read .ts file from passing
        // with nothing to check.
        ASSERT_GT(entries.size(), 500u) << language;
        auto translator = loadCatalogue(language);
        ASSERT_TRUE(translator) << language;
        QStringList untranslated;
        QStringList markersLost;
        for (const Entry& entry : entries) {
            // The compiled catalogue is asked with the UTF-8 bytes of the context and source; an
            // empty answer means the message did not make it into the resource.
            const QString compiled =
                translator->translate(entry.context.toUtf8().constData(), entry.source.toUtf8().constData());
            // A message counts as untranslated when it is marked unfinished, when its written
            // translation is blank, or when the compiled one is empty. Only the rest are checked
            // for place markers.
            if (entry.unfinished || entry.translation.trimmed().isEmpty() || compiled.isEmpty())
                untranslated << entry.context + ": \"" + entry.source + "\"";
            else if (placeholders(entry.source) != placeholders(compiled))
                markersLost << entry.context + ": \"" + entry.source + "\" -> \"" + compiled + "\"";
        }
        // All offending messages are listed in one failure rather than one failure each.
        EXPECT_TRUE(untranslated.isEmpty()) << language << ": " << untranslated.size() << " untranslated:\n"
                                            << untranslated.join('\n').toStdString();
        EXPECT_TRUE(markersLost.isEmpty()) << language << ": place markers differ:\n"
                                           << markersLost.join('\n').toStdString();
    }
}

// English shows the texts as written, but for the spelling mended for display.
TEST(TranslationsTest, EnglishCatalogueCoversEveryText) {
    const std::vector<Entry> entries = readCatalogueSource("en");
    ASSERT_GT(entries.size(), 500u);
    auto translator = loadCatalogue("en");
    ASSERT_TRUE(translator);
    QStringList missing;
    // Only an empty compiled answer counts as missing, since English translations may differ from
    // their sources, as in the sample cases.
    for (const Entry& entry : entries)
        if (translator->translate(entry.context.toUtf8().constData(), entry.source.toUtf8().constData()).isEmpty())
            missing << entry.context + ": \"" + entry.source + "\"";
    EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
}

}  // namespace

namespace {

// Every message the program can show the user has its German and Serbian text:
// a message added to the program but not to the catalogues stays in English.
TEST(TranslationsTest, EveryUserMessageHasItsGermanAndSerbianText) {
    EnumTranslator texts;
    // The text for code -1 serves as the mark of a code that has no message of its own.
    const QString none = texts.translateMessage(static_cast<Message>(-1));
    std::vector<std::pair<int, QString>> english;
    // Codes 0 to 255 are tried, and each code whose text differs from that mark is a message the
    // program can show; for example, code 3 is kept when its text is not the -1 text.
    for (int code = 0; code < 256; ++code) {
        const QString text = texts.translateMessage(static_cast<Message>(code));
        if (text != none) english.emplace_back(code, text);
    }
    // Requiring more than 25 codes catches a scan that found next to nothing.
    ASSERT_GT(english.size(), 25u);
    for (const char* language : {"de", "sr"}) {
        auto translator = loadCatalogue(language);
        ASSERT_TRUE(translator) << language;
        // With the catalogue installed, a message whose text is still the English one counts as
        // untranslated.
        QCoreApplication::installTranslator(translator.get());
        QStringList untranslated;
        for (const auto& [code, text] : english)
            if (texts.translateMessage(static_cast<Message>(code)) == text) untranslated << QString("%1: %2").arg(code).arg(text);
        // Removed before the next language is installed, so German cannot answer for Serbian.
        QCoreApplication::removeTranslator(translator.get());
        EXPECT_TRUE(untranslated.isEmpty()) << language << ":\n" << untranslated.join('\n').toStdString();
    }
}

}  // namespace
