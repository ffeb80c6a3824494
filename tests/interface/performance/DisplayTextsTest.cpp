/*
 * Checks, through tables of cases, the short texts that KeyMapperValueConverter gives for key,
 * MIDI and DMX mappings, the same texts the overlays show on their labels.
 */
#include <gtest/gtest.h>

#include <Qt>

#include "common/KeyMapperValueConverter.h"
#include "model/MappingDmx.h"
#include "model/MappingKey.h"
#include "model/MappingMidi.h"

namespace {

struct KeyCase {
    const char* name;
    int key;
    int modifiers;
    QString text;
};

struct MidiCase {
    const char* name;
    MappingMidi midi;
    QString text;
};

// Takes the channel first and passes a trailing 0 to MappingMidi.
MappingMidi midi(MidiChannel channel, MidiControl control, int index) { return MappingMidi(control, channel, index, 0); }

class DisplayTextsTest : public ::testing::Test {
protected:
    KeyMapperValueConverter converter;
};

TEST_F(DisplayTextsTest, KeyTexts) {
    // The expected modifier prefixes are single characters. When several apply, the table expects
    // them in the order keypad "#", meta, alt, then the control sign, before the key; Shift adds
    // no sign.
    const QString command(QChar(0x2318));
    const QString alt(QChar(0x2202));
    const QString meta(QChar(0x2303));
    const KeyCase cases[] = {
        {"unmapped", -1, -1, ""},
        {"F1", Qt::Key_F1, 0, "F1"},
        {"F12", Qt::Key_F12, 0, "F12"},
        {"home", Qt::Key_Home, 0, "HOME"},
        {"end", Qt::Key_End, 0, "END"},
        {"page up", Qt::Key_PageUp, 0, "PGUP"},
        {"page down", Qt::Key_PageDown, 0, "PGDN"},
        {"insert", Qt::Key_Insert, 0, "INS"},
        {"backspace", Qt::Key_Backspace, 0, QString(QChar(0x2563))},
        {"return", Qt::Key_Return, 0, QString(QChar(0x25A0))},
        {"delete", Qt::Key_Delete, 0, QString(QChar(0x2206))},
        {"letter", Qt::Key_A, 0, "A"},
        {"space", Qt::Key_Space, 0, " "},
        {"F1 with control and alt", Qt::Key_F1, Qt::ControlModifier | Qt::AltModifier, alt + command + "F1"},
        {"A with meta", Qt::Key_A, Qt::MetaModifier, meta + "A"},
        {"control shift S", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, command + "S"},
        {"keypad 5", Qt::Key_5, Qt::KeypadModifier, "#5"},
        {"every sign", Qt::Key_B, Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier,
         "#" + meta + alt + command + "B"},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(converter.keyText(MappingKey(c.key, c.modifiers)).toStdString(), c.text.toStdString()) << c.name;
}

// Channels that are not omni get a one-based "n/" prefix. Note names put note 0 at C-2, so 60 is
// C3 and 127 is G8. Controllers read "cc" plus the number, while pitch bend and after touch drop
// the index.
TEST_F(DisplayTextsTest, MidiTexts) {
    const MidiCase cases[] = {
        {"unmapped", MappingMidi(), ""},
        {"channel 1 note 61", midi(MIDI_CHANNEL_1, MIDI_CONTROL_NOTE, 61), "1/C#3"},
        {"omni controller 7", midi(MIDI_CHANNEL_OMNI, MIDI_CONTROL_CONTROLLER, 7), "cc7"},
        {"channel 10 pitch bend", midi(static_cast<MidiChannel>(9), MIDI_CONTROL_PITCH_BEND, 0), "10/pb"},
        {"after touch", midi(MIDI_CHANNEL_OMNI, MIDI_CONTROL_AFTER_TOUCH, 3), "cat"},
        {"omni note 0", midi(MIDI_CHANNEL_OMNI, MIDI_CONTROL_NOTE, 0), "C-2"},
        {"note 12", midi(MIDI_CHANNEL_OMNI, MIDI_CONTROL_NOTE, 12), "C-1"},
        {"note 60", midi(MIDI_CHANNEL_OMNI, MIDI_CONTROL_NOTE, 60), "C3"},
        {"note 127", midi(MIDI_CHANNEL_OMNI, MIDI_CONTROL_NOTE, 127), "G8"},
        {"controller on channel 16", midi(MIDI_CHANNEL_16, MIDI_CONTROL_CONTROLLER, 21), "16/cc21"},
        // Notes exist from 0 to 127 only.
        {"note 128", midi(MIDI_CHANNEL_OMNI, MIDI_CONTROL_NOTE, 128), ""},
        {"note -5 on channel 2", midi(static_cast<MidiChannel>(1), MIDI_CONTROL_NOTE, -5), "2/"},
        {"unknown kind", midi(MIDI_CHANNEL_OMNI, static_cast<MidiControl>(9), 4), ""},
    };
    for (const MidiCase& c : cases) EXPECT_EQ(converter.midiText(c.midi).toStdString(), c.text.toStdString()) << c.name;
}

// The DMX text is the channel number alone, even for a default mapping, which gives "-1".
TEST_F(DisplayTextsTest, DmxTextsShowTheChannelEvenUnmapped) {
    EXPECT_EQ(converter.dmxText(MappingDmx(12, 200, 0)).toStdString(), "12");
    EXPECT_EQ(converter.dmxText(MappingDmx(512, 0, 3)).toStdString(), "512");
    EXPECT_EQ(converter.dmxText(MappingDmx()).toStdString(), "-1");
}

}  // namespace
