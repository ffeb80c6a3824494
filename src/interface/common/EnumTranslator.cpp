/*
 * Turns the engine's numbered messages, feedback codes, mappable components and decks into
 * translated display texts, and network colours into icon paths. Each kind has a table of number
 * and untranslated text. lookUp scans a table for the number and translates the matching text, or
 * a fallback when nothing matches. The texts are only marked here for extraction and are
 * translated at lookup, so a change of language shows on the next call.
 */
#include "common/EnumTranslator.h"

#include <QCoreApplication>

namespace {

// One table row: the engine's number and the source text, which together with the context
// "QObject" is also the key translate looks up.
struct Text {
    int value;
    const char* text;
};

// Marked in full at each entry, in the context the texts are looked up in:
// lupdate does not expand macros, so a wrapper would hide them from it.

const Text messages[] = {
    {1, QT_TRANSLATE_NOOP("QObject", "File with invalid format or folder selected.")},
    {2, QT_TRANSLATE_NOOP("QObject", "No file selected.")},
    {3, QT_TRANSLATE_NOOP("QObject", "No video selected.")},
    {4, QT_TRANSLATE_NOOP("QObject", "No pattern selected.")},
    {5, QT_TRANSLATE_NOOP("QObject", "Not enough space for cue duplication.")},
    {6, QT_TRANSLATE_NOOP("QObject", "No cue selected.")},
    {10, QT_TRANSLATE_NOOP("QObject", "Minimum canvas size is 16x16.")},
    {11, QT_TRANSLATE_NOOP("QObject", "Maximum canvas size is 1024x1024.")},
    {12, QT_TRANSLATE_NOOP("QObject", "No selected devices.")},
    {13, QT_TRANSLATE_NOOP("QObject", "Only one device at the time should be selected for mapping.")},
    {14, QT_TRANSLATE_NOOP("QObject", "Select only devices to create a zone.")},
    {15, QT_TRANSLATE_NOOP("QObject", "The device is already mapped in the canvas.")},
    {16, QT_TRANSLATE_NOOP("QObject", "Can not add cue after selected that is in full layer.")},
    {17, QT_TRANSLATE_NOOP("QObject", "Only one cue at the time should be selected.")},
    {18, QT_TRANSLATE_NOOP("QObject", "Only one cue at the time can be copied.")},
    {19, QT_TRANSLATE_NOOP("QObject", "Infinite cues can not be copied.")},
    {20, QT_TRANSLATE_NOOP("QObject", "No free cells.")},
    {21, QT_TRANSLATE_NOOP("QObject", "Sequence with the same name already exists.")},
    {22, QT_TRANSLATE_NOOP("QObject", "Last sequence can not be deleted.")},
    {23, QT_TRANSLATE_NOOP("QObject", "Project with that name already exists.")},
    {24, QT_TRANSLATE_NOOP("QObject", "Project could not be created.")},
    {25, QT_TRANSLATE_NOOP("QObject", "Project could not be duplicated.")},
    {26, QT_TRANSLATE_NOOP("QObject", "Please enter a name for the new template.")},
    {27, QT_TRANSLATE_NOOP("QObject", "Template with the same name already exists, please choose another name.")},
    {28, QT_TRANSLATE_NOOP("QObject", "Please enter a description for the new template.")},
    {29, QT_TRANSLATE_NOOP("QObject", "File name is not allowed.")},
    {30, QT_TRANSLATE_NOOP("QObject", "Controller template was not found.")},
    {31, QT_TRANSLATE_NOOP("QObject", "Project could not be opened: its project file is damaged.")},
    {32, QT_TRANSLATE_NOOP("QObject", "The sequence is full: with this change it could not be saved.")},
};

// Only 0 and 1 are listed; any other feedback value falls back to the general "No specified
// message." text.
const Text feedbackMessages[] = {
    {0, QT_TRANSLATE_NOOP("QObject", "Key already taken")},
    {1, QT_TRANSLATE_NOOP("QObject", "Control already taken")},
};

// By value, 1 to 51.
const Text components[] = {
    {1, QT_TRANSLATE_NOOP("QObject", "Cell")},
    {2, QT_TRANSLATE_NOOP("QObject", "Deck A Stop")},
    {3, QT_TRANSLATE_NOOP("QObject", "Deck A Pause")},
    {4, QT_TRANSLATE_NOOP("QObject", "Deck A Play")},
    {5, QT_TRANSLATE_NOOP("QObject", "Deck A Play to the last frame")},
    {6, QT_TRANSLATE_NOOP("QObject", "Deck A Loop")},
    {7, QT_TRANSLATE_NOOP("QObject", "Deck A Manual Mode")},
    {8, QT_TRANSLATE_NOOP("QObject", "Deck A Sequential Mode")},
    {9, QT_TRANSLATE_NOOP("QObject", "Deck A Random Mode")},
    {10, QT_TRANSLATE_NOOP("QObject", "Deck B Stop")},
    {11, QT_TRANSLATE_NOOP("QObject", "Deck B Pause")},
    {12, QT_TRANSLATE_NOOP("QObject", "Deck B Play")},
    {13, QT_TRANSLATE_NOOP("QObject", "Deck B Play to the last frame")},
    {14, QT_TRANSLATE_NOOP("QObject", "Deck B Loop")},
    {15, QT_TRANSLATE_NOOP("QObject", "Deck B Manual Mode")},
    {16, QT_TRANSLATE_NOOP("QObject", "Deck B Sequential Mode")},
    {17, QT_TRANSLATE_NOOP("QObject", "Deck B Random Mode")},
    {18, QT_TRANSLATE_NOOP("QObject", "Brightness-Contrast Reset")},
    {19, QT_TRANSLATE_NOOP("QObject", "Brightness")},
    {20, QT_TRANSLATE_NOOP("QObject", "Contrast")},
    {21, QT_TRANSLATE_NOOP("QObject", "Freeze")},
    {22, QT_TRANSLATE_NOOP("QObject", "Blackout")},
    // The strobe on/off button of the performance page.
    {23, QT_TRANSLATE_NOOP("QObject", "Strobe On/Off")},
    {24, QT_TRANSLATE_NOOP("QObject", "Strobe Reset")},
    {25, QT_TRANSLATE_NOOP("QObject", "Strobe BPM")},
    {26, QT_TRANSLATE_NOOP("QObject", "Effect Enable")},
    {27, QT_TRANSLATE_NOOP("QObject", "Previous Effect")},
    {28, QT_TRANSLATE_NOOP("QObject", "Next Effect")},
    {29, QT_TRANSLATE_NOOP("QObject", "Reset Effects")},
    {30, QT_TRANSLATE_NOOP("QObject", "Parameter 1")},
    {31, QT_TRANSLATE_NOOP("QObject", "Parameter 1 Reset")},
    {32, QT_TRANSLATE_NOOP("QObject", "Parameter 2")},
    {33, QT_TRANSLATE_NOOP("QObject", "Parameter 2 Reset")},
    {34, QT_TRANSLATE_NOOP("QObject", "Parameter 3")},
    {35, QT_TRANSLATE_NOOP("QObject", "Parameter 3 Reset")},
    {36, QT_TRANSLATE_NOOP("QObject", "Full Deck A")},
    {37, QT_TRANSLATE_NOOP("QObject", "Full Deck B")},
    {38, QT_TRANSLATE_NOOP("QObject", "Crossfader")},
    {39, QT_TRANSLATE_NOOP("QObject", "BPM")},
    {40, QT_TRANSLATE_NOOP("QObject", "BPM Tap")},
    {41, QT_TRANSLATE_NOOP("QObject", "BMP Beat Detection")},
    {42, QT_TRANSLATE_NOOP("QObject", "Deck A Tabs")},
    {43, QT_TRANSLATE_NOOP("QObject", "Deck A previous")},
    {44, QT_TRANSLATE_NOOP("QObject", "Deck A next")},
    {45, QT_TRANSLATE_NOOP("QObject", "Deck B Tabs")},
    {46, QT_TRANSLATE_NOOP("QObject", "Deck B previous")},
    {47, QT_TRANSLATE_NOOP("QObject", "Deck B next")},
    {48, QT_TRANSLATE_NOOP("QObject", "Deck A set")},
    {49, QT_TRANSLATE_NOOP("QObject", "Deck B set")},
    {50, QT_TRANSLATE_NOOP("QObject", "Deck A activate")},
    {51, QT_TRANSLATE_NOOP("QObject", "Deck B activate")},
};

// Deck values 0 and 1; any other value gets "Deck not specified".
const Text decks[] = {
    {0, QT_TRANSLATE_NOOP("QObject", "Deck A")},
    {1, QT_TRANSLATE_NOOP("QObject", "Deck B")},
};

// A linear scan of at most 51 rows that returns the first row with the value, so a duplicate value
// would resolve to the earlier row. N comes from the array reference, so only real arrays can be
// passed. Row texts and fallbacks are translated in the "QObject" context they were marked in, and
// a text without a translation comes back as its English source.
template <size_t N>
QString lookUp(const Text (&table)[N], int value, const char* otherwise) {
    for (const Text& entry : table)
        if (entry.value == value) return QCoreApplication::translate("QObject", entry.text);
    return QCoreApplication::translate("QObject", otherwise);
}

// Marked on its own line so lupdate sees it; both the message and the feedback lookups fall back
// to it.
const char* const kNoMessage = QT_TRANSLATE_NOOP("QObject", "No specified message.");

}  // namespace

// Gaps in the message table, such as 7 to 9, and values below 1 or above 32 fall to "No specified
// message."
QString EnumTranslator::translateMessage(Message message) const { return lookUp(messages, message, kNoMessage); }

QString EnumTranslator::translateFeedbackMessage(FeedbackMessage message) const {
    return lookUp(feedbackMessages, message, kNoMessage);
}

QString EnumTranslator::translateComponent(ControlMappableComponent component) const {
    // QT_TRANSLATE_NOOP yields its string unchanged, so the fallback marked in place is both
    // lupdate's marker and the text passed to translate.
    return lookUp(components, component, QT_TRANSLATE_NOOP("QObject", "Component not specified"));
}

QString EnumTranslator::translateDeck(const DeckID& deck) const {
    return lookUp(decks, deck, QT_TRANSLATE_NOOP("QObject", "Deck not specified"));
}

// Colours 0, 1 and 2 pick the green, red and yellow lamps. The leading ':' makes these Qt resource
// paths, read from the compiled-in resources rather than the disk.
QString EnumTranslator::getTrellNetStatusIcon(int32_t networkColor) const {
    switch (networkColor) {
    case 0:
        return ":/Icons/Icons/Common/trell-net-green.png";
    case 1:
        return ":/Icons/Icons/Common/trell-net-red.png";
    case 2:
        return ":/Icons/Icons/Common/trell-net-yellow.png";
    default:
        return QString();
    }
}
