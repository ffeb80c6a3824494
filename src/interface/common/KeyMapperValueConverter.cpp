/*
 * Formats mapped controls as short texts from fixed pieces. A key becomes its modifier signs, then
 * an F-key number, a name for a few navigation keys, a sign, or the key's own character. A MIDI
 * mapping becomes an optional one-based channel prefix plus a note name with octave or a control
 * tag. A DMX mapping becomes its control index.
 */
#include "common/KeyMapperValueConverter.h"

#include <Qt>

#include "model/MappingDmx.h"
#include "model/MappingKey.h"
#include "model/MappingMidi.h"

namespace {

const char* const kNoteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
const int kHighestNote = 127;

QString baseKeyText(int key) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return QString("F%1").arg(key - Qt::Key_F1 + 1);
    switch (key) {
    case Qt::Key_Home:
        return "HOME";
    case Qt::Key_End:
        return "END";
    case Qt::Key_PageUp:
        return "PGUP";
    case Qt::Key_PageDown:
        return "PGDN";
    case Qt::Key_Insert:
        return "INS";
    case Qt::Key_Backspace:
        return QString(QChar(0x2563));
    case Qt::Key_Return:
        return QString(QChar(0x25A0));
    case Qt::Key_Delete:
        return QString(QChar(0x2206));
    default:
        // Any other key shows as the character in the key code's low 16 bits, so Qt::Key_A shows
        // as A.
        return QString(QChar(static_cast<char16_t>(key & 0xFFFF)));
    }
}

}  // namespace

QString KeyMapperValueConverter::keyText(const MappingKey& key) const {
    if (!key.mapped()) return QString();
    QString text = baseKeyText(key.getKey());
    const int modifiers = key.getModifiers();
    // Each sign goes in front, so the last one inserted reads first.
    if (modifiers & Qt::ControlModifier) text.insert(0, QChar(0x2318));
    if (modifiers & Qt::AltModifier) text.insert(0, QChar(0x2202));
    if (modifiers & Qt::MetaModifier) text.insert(0, QChar(0x2303));
    if (modifiers & Qt::KeypadModifier) text.insert(0, QChar('#'));
    // Alt+Control+F1: F1, then the Control sign in front, then the Alt sign in front of that.
    return text;
}

QString KeyMapperValueConverter::midiText(const MappingMidi& midi) const {
    if (!midi.mapped()) return QString();
    QString text;
    // Channel 0 shows as "1/"; omni gets no prefix, and an unknown control leaves only the prefix.
    if (midi.getChannel() != MIDI_CHANNEL_OMNI) text = QString("%1/").arg(static_cast<int>(midi.getChannel()) + 1);
    const int index = midi.getControlIndex();
    switch (midi.getControl()) {
    // Octaves count from -2. Index 61 is C# (61 % 12 = 1) in octave 61 / 12 - 2 = 3, so C#3; 0 is
    // C-2 and 127 is G8.
    case MIDI_CONTROL_NOTE:
        // A note outside the MIDI range has no name.
        if (index >= 0 && index <= kHighestNote) text += QString("%1%2").arg(kNoteNames[index % 12]).arg(index / 12 - 2);
        break;
    case MIDI_CONTROL_CONTROLLER:
        text += QString("cc%1").arg(index);
        break;
    case MIDI_CONTROL_PITCH_BEND:
        text += "pb";
        break;
    case MIDI_CONTROL_AFTER_TOUCH:
        text += "cat";
        break;
    default:
        break;
    }
    return text;
}

QString KeyMapperValueConverter::dmxText(const MappingDmx& dmx) const {
    // No mapped check here: the control index is printed as it is.
    return QString::asprintf("%d", dmx.getControlIndex());
}
