/*
 * Reads feedback definition XML files into the device table. A path is resolved against the
 * installation's feedback folder, checked for kind and size, read once, screened by
 * xmlBeyondLimits and then parsed with tinyxml2. Only a file that passes every check changes the
 * table. Its slot is then cleared and filled with names, greeting and note conditions, in that
 * order, and the device is set to clear its notes on close. The small values inside the file
 * (integers, index ranges, state words and hex bytes) are parsed by hand here.
 */
#include "FeedbackLoader.h"

#include <dlfcn.h>
#include <strings.h>
#include <sys/stat.h>
#include <tinyxml2.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "MidiLog.h"
#include "support/XmlFileText.h"
#include "support/XmlNesting.h"

namespace {

// Definition files are small; anything larger is not one.
constexpr off_t kMaxFileBytes = 1 << 20;
// Line bounds handed to midiLog: the larger one for messages that carry a file path, the smaller
// one for the rest.
constexpr size_t kPathLineBytes = 1023;
constexpr size_t kLineBytes = 255;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Cuts a name to kFeedbackNameBytes - 1 bytes without splitting a UTF-8 character.
void copyName(char (&to)[kFeedbackNameBytes], const char* from, size_t length) {
    // When the name is too long, the cut moves back past UTF-8 continuation bytes (10xxxxxx) until
    // it lands before a lead byte. That way a character is never split in half.
    if (length > kFeedbackNameBytes - 1) {
        length = kFeedbackNameBytes - 1;
        while (length > 0 && (static_cast<unsigned char>(from[length]) & 0xC0) == 0x80) --length;
    }
    std::memcpy(to, from, length);
    to[length] = '\0';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Any character that is not a hex digit answers -1, which the greeting scanner treats as the
    // end of a number.
    return -1;
}

// A whole decimal int, blanks around it allowed.
bool parseInt(const char* text, int& value) {
    if (!text) return false;
    errno = 0;
    char* end = nullptr;
    // strtol skips leading blanks itself, and the loop below allows trailing ones. So " 7 " parses
    // as 7, while "7x" and "" are refused.
    const long parsed = std::strtol(text, &end, 10);
    // The check on long matters where long is wider than int: 3000000000 is then refused instead
    // of being truncated.
    if (end == text || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
    while (isBlank(*end)) ++end;
    if (*end != '\0') return false;
    value = static_cast<int>(parsed);
    return true;
}

// "n" or "first-last".
bool parseIndex(const char* text, int& first, int& last) {
    // "3-10" gives 3 and 10, and "5" gives 5 and 5. "-5" has an empty head and is refused, so a
    // single number can never be negative.
    const char* dash = std::strchr(text, '-');
    if (!dash) {
        if (!parseInt(text, first)) return false;
        last = first;
        return true;
    }
    const std::string head(text, dash);
    return parseInt(head.c_str(), first) && parseInt(dash + 1, last);
}

// The value word of an attribute, compared without case; 0 (any) otherwise.
int32_t valueOf(const char* text, const char* one, const char* two) {
    // Words are compared without case, so "stateon" gives 2. A missing or unknown word gives 0,
    // meaning any.
    if (!text) return 0;
    if (strcasecmp(text, one) == 0) return 1;
    if (strcasecmp(text, two) == 0) return 2;
    return 0;
}

std::string resolve(const char* path) {
    if (path[0] == '/') return path;
    // The folder ends with a separator, so the two are simply joined. If the folder could not be
    // found it is empty, and the path stays relative to the working directory.
    return std::string(MidiFeedbackFolder()) + path;
}

}  // namespace

const char* MidiFeedbackFolder() {
    // Worked out once, on the first call; the static's initialisation is thread-safe under C++11.
    static const std::string folder = [] {
        Dl_info info{};
        // dladdr on a function of this library gives the library's own file, whichever program
        // loaded it.
        if (!dladdr(reinterpret_cast<void*>(&MidiFeedbackFolder), &info) || !info.dli_fname) return std::string();
        std::filesystem::path library(info.dli_fname);
        std::error_code ignored;
        const std::filesystem::path absolute = std::filesystem::absolute(library, ignored);
        // lexically_normal folds the ".." steps, and the trailing slash is kept, so callers can
        // append a file name directly.
        return (absolute.parent_path() / "../../../share/lumivane/MidiFeedback/").lexically_normal().string();
    }();
    return folder.c_str();
}

int LoadMIDIFeedbackDefinitionFile(midi_feedback_devices& devices, const char* path, EffectCommunicator* communicator) {
    if (devices.count >= kFeedbackDeviceCount) return -1;
    // The next free slot; the slot overload raises count only when the file loads.
    const int slot = devices.count;
    return LoadMIDIFeedbackDefinitionFile(devices, slot, path, communicator) ? slot : -1;
}

bool LoadMIDIFeedbackDefinitionFile(midi_feedback_devices& devices, int slot, const char* path,
                                    EffectCommunicator* communicator) {
    if (slot < 0 || slot >= kFeedbackDeviceCount || !path || !*path) return false;
    const std::string file = resolve(path);
    // Each check below only sets refused and does not return; the single log and return false
    // further down report whichever check failed first.
    midiLog(communicator, kPathLineBytes, "Loading MIDI feedback for %s\n", file.c_str());

    struct stat info {};
    const char* refused = nullptr;
    if (::stat(file.c_str(), &info) != 0)
        refused = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        refused = "not a file";
    else if (info.st_size > kMaxFileBytes)
        refused = "larger than a definition file can be";
    // Read once, scanned, then parsed from the same bytes.
    std::vector<char> text;
    size_t length = 0;
    if (!refused) {
        switch (readXmlFileText(file, static_cast<size_t>(kMaxFileBytes), text, length)) {
        case XmlFileRead::Read:
            // xmlBeyondLimits answers a reason string when the text goes past what the file is
            // allowed to hold, and null otherwise.
            refused = xmlBeyondLimits(text.data(), length);
            break;
        case XmlFileRead::NotOpened:
            refused = std::strerror(errno);
            break;
        case XmlFileRead::Unreadable:
            refused = "unreadable";
            break;
        case XmlFileRead::TooLarge:
            refused = "larger than a definition file can be";
            break;
        }
    }
    // The first argument asks tinyxml2 to process entities. Whitespace is preserved, so the
    // greeting text reaches the hex scanner exactly as written.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLElement* root = nullptr;
    if (!refused) {
        // Parse gets an explicit length, so the buffer does not need to end in a NUL.
        if (document.Parse(text.data(), length) != tinyxml2::XML_SUCCESS)
            refused = document.ErrorStr();
        else if (!(root = document.FirstChildElement("MIDI_Feedback")))
            refused = "no MIDI_Feedback element";
    }
    if (refused) {
        midiLog(communicator, kPathLineBytes, "MIDI feedback file %s not loaded: %s\n", file.c_str(), refused);
        return false;
    }

    // The slot is cleared only now, so a refused file leaves whatever device the slot already
    // held.
    std::memset(&devices.devices[slot], 0, sizeof devices.devices[slot]);
    if (slot >= devices.count) devices.count = slot + 1;
    // Names come first because the greeting and condition loaders put name[0] in their log
    // messages.
    LoadMIDINames(devices, slot, root->Attribute("midi_name"));
    LoadSysExMessage(devices, slot, root->FirstChildElement("sys_ex_message"), communicator);
    LoadNoteConditions(devices, slot, root->FirstChildElement("note_conditions"), communicator);
    // Every device read from a file switches its notes off when MIDI stops.
    DeviceSetClearNotesOnClose(devices, slot, 1);
    return true;
}

void LoadMIDINames(midi_feedback_devices& devices, int slot, const char* text) {
    if (slot < 0 || slot >= kFeedbackDeviceCount || !text) return;
    feedback_device& device = devices.devices[slot];
    int names = 0;
    const char* start = text;
    // At most kFeedbackNames names are taken; anything after that is ignored.
    while (names < kFeedbackNames) {
        const char* end = std::strchr(start, ',');
        if (!end) end = start + std::strlen(start);
        // Blanks around a name are not part of it.
        const char* first = start;
        const char* last = end;
        while (first < last && isBlank(*first)) ++first;
        while (last > first && isBlank(last[-1])) --last;
        // Empty entries take no index, so "A, ,B" stores "A" in name[0] and "B" in name[1].
        if (last > first) copyName(device.name[names++], first, static_cast<size_t>(last - first));
        if (*end == '\0') break;
        start = end + 1;
    }
}

void LoadSysExMessage(midi_feedback_devices& devices, int slot, const tinyxml2::XMLElement* element,
                      EffectCommunicator* communicator) {
    if (slot < 0 || slot >= kFeedbackDeviceCount || !element || !element->GetText()) return;
    feedback_device& device = devices.devices[slot];
    // The old greeting is cleared first, so a refused greeting leaves the device with none.
    std::memset(device.greeting, 0, sizeof device.greeting);
    device.greetingLength = 0;
    uint8_t bytes[kGreetingBytes];
    int count = 0;
    bool tooLong = false;
    for (const char* p = element->GetText(); *p;) {
        // A byte is "0x" (lower-case x) followed by at least two hex digits. Any other characters,
        // commas or blanks included, are simply skipped.
        if (p[0] == '0' && p[1] == 'x' && hexDigit(p[2]) >= 0 && hexDigit(p[3]) >= 0) {
            unsigned value = 0;
            // Every further hex digit is taken in and only the low 8 bits are kept, so "0x1F7"
            // gives 0xF7.
            for (p += 2; hexDigit(*p) >= 0; ++p) value = ((value << 4) | static_cast<unsigned>(hexDigit(*p))) & 0xFF;
            if (count < kGreetingBytes)
                bytes[count++] = static_cast<uint8_t>(value);
            else
                tooLong = true;
        } else {
            ++p;
        }
    }
    const char* name = device.name[0];
    if (count == 0) {
        midiLog(communicator, kLineBytes, "MIDI feedback for %s: the greeting is empty; none is sent\n", name);
        return;
    }
    // GreetingLength must cover every byte read: F0 first, 7-bit data, and F7 only at the end.
    // "0xF0 0x47 0xF7" gives 3 of 3 and is accepted; a byte after the F7 makes the lengths differ,
    // and the whole greeting is refused.
    if (tooLong || GreetingLength(bytes, count) != count) {
        midiLog(communicator, kLineBytes,
                "MIDI feedback for %s: the greeting is not F0, 7-bit data and F7 in at most %d bytes; none is sent\n",
                name, kGreetingBytes);
        return;
    }
    std::memcpy(device.greeting, bytes, count);
    device.greetingLength = count;
}

void LoadNoteConditions(midi_feedback_devices& devices, int slot, const tinyxml2::XMLElement* element,
                        EffectCommunicator* communicator) {
    if (slot < 0 || slot >= kFeedbackDeviceCount || !element) return;
    for (const tinyxml2::XMLElement* condition = element->FirstChildElement("condition"); condition;
         condition = condition->NextSiblingElement("condition")) {
        const char* index = condition->Attribute("index");
        int first = 0, last = 0, value = 0;
        // A condition needs both index and feedback_value as integers, with first in
        // 0..kFeedbackNotes-1 and no greater than last. Anything else skips just that condition.
        if (!index || !parseIndex(index, first, last) || !parseInt(condition->Attribute("feedback_value"), value) ||
            first < 0 || last > kFeedbackNotes - 1 || first > last) {
            midiLogLimited(communicator, "MIDI feedback for %s: condition on line %d skipped\n",
                           devices.devices[slot].name[0], condition->GetLineNum());
            continue;
        }
        // A missing or unknown state word gives 0, which matches any cell value when feedback is
        // looked up.
        const int32_t state = valueOf(condition->Attribute("state"), "StateOff", "StateOn");
        const int32_t playState = valueOf(condition->Attribute("play_state"), "PlayStateRun", "PlayStatePause");
        const int32_t content = valueOf(condition->Attribute("content"), "ContentEmpty", "ContentOccupied");
        const int32_t contentType =
            valueOf(condition->Attribute("content_type"), "ContentTypeVideo", "ContentTypeParameter");
        // Each note in the range gets its own copy, in the next free condition slot of that note.
        for (int note = first; note <= last; ++note)
            AddDeviceNoteCondition(devices, slot, note, value, state, playState, content, contentType);
        // This repeats the 0..127 clamp that AddDeviceNoteCondition applies, so the log shows the
        // velocity actually stored.
        const int velocity = value < 0 ? 0 : value > 127 ? 127 : value;
        midiLog(communicator, kLineBytes,
                "Added note condition index %d - %d feedback_value %d state %s play_state %s content %s content_type "
                "%s\n",
                first, last, velocity, CellState2String(state), CellPlayState2String(playState),
                CellContent2String(content), CellContentType2String(contentType));
    }
}
