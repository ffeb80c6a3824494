#include "common/EnumTranslator.h"

#include <QCoreApplication>

namespace {

struct Text {
    int value;
    const char* text;
};

// Marked for the catalogues in the context the texts are looked up in.
#define LUMIVANE_TEXT(value, text) \
    { value, QT_TRANSLATE_NOOP("QObject", text) }

const Text messages[] = {
    LUMIVANE_TEXT(1, "File with invalid format or folder selected."),
    LUMIVANE_TEXT(2, "No file selected."),
    LUMIVANE_TEXT(3, "No video selected."),
    LUMIVANE_TEXT(4, "No pattern selected."),
    LUMIVANE_TEXT(5, "Not enough space for cue duplication."),
    LUMIVANE_TEXT(6, "No cue selected."),
    LUMIVANE_TEXT(10, "Minimum canvas size is 16x16."),
    LUMIVANE_TEXT(11, "Maximum canvas size is 1024x1024."),
    LUMIVANE_TEXT(12, "No selected devices."),
    LUMIVANE_TEXT(13, "Only one device at the time should be selected for mapping."),
    LUMIVANE_TEXT(14, "Select only devices to create a zone."),
    LUMIVANE_TEXT(15, "The device is already mapped in the canvas."),
    LUMIVANE_TEXT(16, "Can not add cue after selected that is in full layer."),
    LUMIVANE_TEXT(17, "Only one cue at the time should be selected."),
    LUMIVANE_TEXT(18, "Only one cue at the time can be copied."),
    LUMIVANE_TEXT(19, "Infinite cues can not be copied."),
    LUMIVANE_TEXT(20, "No free cells."),
    LUMIVANE_TEXT(21, "Sequence with the same name already exists."),
    LUMIVANE_TEXT(22, "Last sequence can not be deleted."),
    LUMIVANE_TEXT(23, "Project with that name already exists."),
    LUMIVANE_TEXT(24, "Project could not be created."),
    LUMIVANE_TEXT(25, "Project could not be duplicated."),
    LUMIVANE_TEXT(26, "Please enter a name for the new template."),
    LUMIVANE_TEXT(27, "Template with the same name already exists, please choose another name."),
    LUMIVANE_TEXT(28, "Please enter a description for the new template."),
    LUMIVANE_TEXT(29, "File name is not allowed."),
    LUMIVANE_TEXT(30, "Controller template was not found."),
};

const Text feedbackMessages[] = {
    LUMIVANE_TEXT(0, "Key already taken"),
    LUMIVANE_TEXT(1, "Control already taken"),
};

// By value, 1 to 51.
const Text components[] = {
    LUMIVANE_TEXT(1, "Cell"),
    LUMIVANE_TEXT(2, "Deck A Stop"),
    LUMIVANE_TEXT(3, "Deck A Pause"),
    LUMIVANE_TEXT(4, "Deck A Play"),
    LUMIVANE_TEXT(5, "Deck A Play to the last frame"),
    LUMIVANE_TEXT(6, "Deck A Loop"),
    LUMIVANE_TEXT(7, "Deck A Manual Mode"),
    LUMIVANE_TEXT(8, "Deck A Sequential Mode"),
    LUMIVANE_TEXT(9, "Deck A Random Mode"),
    LUMIVANE_TEXT(10, "Deck B Stop"),
    LUMIVANE_TEXT(11, "Deck B Pause"),
    LUMIVANE_TEXT(12, "Deck B Play"),
    LUMIVANE_TEXT(13, "Deck B Play to the last frame"),
    LUMIVANE_TEXT(14, "Deck B Loop"),
    LUMIVANE_TEXT(15, "Deck B Manual Mode"),
    LUMIVANE_TEXT(16, "Deck B Sequential Mode"),
    LUMIVANE_TEXT(17, "Deck B Random Mode"),
    LUMIVANE_TEXT(18, "Brightness-Contrast Reset"),
    LUMIVANE_TEXT(19, "Brightness"),
    LUMIVANE_TEXT(20, "Contrast"),
    LUMIVANE_TEXT(21, "Freeze"),
    LUMIVANE_TEXT(22, "Blackout"),
    // The strobe on/off button of the performance page.
    LUMIVANE_TEXT(23, "Strobe On/Off"),
    LUMIVANE_TEXT(24, "Strobe Reset"),
    LUMIVANE_TEXT(25, "Strobe BPM"),
    LUMIVANE_TEXT(26, "Effect Enable"),
    LUMIVANE_TEXT(27, "Previous Effect"),
    LUMIVANE_TEXT(28, "Next Effect"),
    LUMIVANE_TEXT(29, "Reset Effects"),
    LUMIVANE_TEXT(30, "Parameter 1"),
    LUMIVANE_TEXT(31, "Parameter 1 Reset"),
    LUMIVANE_TEXT(32, "Parameter 2"),
    LUMIVANE_TEXT(33, "Parameter 2 Reset"),
    LUMIVANE_TEXT(34, "Parameter 3"),
    LUMIVANE_TEXT(35, "Parameter 3 Reset"),
    LUMIVANE_TEXT(36, "Full Deck A"),
    LUMIVANE_TEXT(37, "Full Deck B"),
    LUMIVANE_TEXT(38, "Crossfader"),
    LUMIVANE_TEXT(39, "BPM"),
    LUMIVANE_TEXT(40, "BPM Tap"),
    LUMIVANE_TEXT(41, "BMP Beat Detection"),
    LUMIVANE_TEXT(42, "Deck A Tabs"),
    LUMIVANE_TEXT(43, "Deck A previous"),
    LUMIVANE_TEXT(44, "Deck A next"),
    LUMIVANE_TEXT(45, "Deck B Tabs"),
    LUMIVANE_TEXT(46, "Deck B previous"),
    LUMIVANE_TEXT(47, "Deck B next"),
    LUMIVANE_TEXT(48, "Deck A set"),
    LUMIVANE_TEXT(49, "Deck B set"),
    LUMIVANE_TEXT(50, "Deck A activate"),
    LUMIVANE_TEXT(51, "Deck B activate"),
};

const Text decks[] = {
    LUMIVANE_TEXT(0, "Deck A"),
    LUMIVANE_TEXT(1, "Deck B"),
};

#undef LUMIVANE_TEXT

template <size_t N>
QString lookUp(const Text (&table)[N], int value, const char* otherwise) {
    for (const Text& entry : table)
        if (entry.value == value) return QCoreApplication::translate("QObject", entry.text);
    return QCoreApplication::translate("QObject", otherwise);
}

const char* const kNoMessage = QT_TRANSLATE_NOOP("QObject", "No specified message.");

}  // namespace

QString EnumTranslator::translateMessage(Message message) const { return lookUp(messages, message, kNoMessage); }

QString EnumTranslator::translateFeedbackMessage(FeedbackMessage message) const {
    return lookUp(feedbackMessages, message, kNoMessage);
}

QString EnumTranslator::translateComponent(ControlMappableComponent component) const {
    return lookUp(components, component, QT_TRANSLATE_NOOP("QObject", "Component not specified"));
}

QString EnumTranslator::translateDeck(const DeckID& deck) const {
    return lookUp(decks, deck, QT_TRANSLATE_NOOP("QObject", "Deck not specified"));
}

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
