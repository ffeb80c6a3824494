#pragma once

// The kind of one part of a control assignment.
enum MappingType : int {
    MAPPING_TYPE_KEY = 0,
    MAPPING_TYPE_MIDI = 1,
    MAPPING_TYPE_DMX = 2
};

enum MidiControl : int {
    MIDI_CONTROL_NOTE = 0,
    MIDI_CONTROL_CONTROLLER = 1,
    MIDI_CONTROL_PITCH_BEND = 2,
    MIDI_CONTROL_AFTER_TOUCH = 3
};

// 0 to 15 are MIDI channels 1 to 16; omni matches any channel.
enum MidiChannel : int {
    MIDI_CHANNEL_1 = 0,
    MIDI_CHANNEL_16 = 15,
    MIDI_CHANNEL_OMNI = 16
};

// What kind of control the user is assigning on the performance page.
enum ControlMappingMode : int {
    CONTROL_MAPPING_MODE_NONE = 0,
    CONTROL_MAPPING_MODE_KEYBOARD = 1,
    CONTROL_MAPPING_MODE_MIDI = 2,
    CONTROL_MAPPING_MODE_DMX = 3,
    CONTROL_MAPPING_MODE_OSC = 4,
    // A learn dialog opened from a control's overlay is running.
    CONTROL_MAPPING_MODE_KEYBOARD_DIALOG = 5,
    CONTROL_MAPPING_MODE_MIDI_DIALOG = 6,
    CONTROL_MAPPING_MODE_DMX_DIALOG = 7
};

// The mappable controls of the performance page; the numbers are stored in files.
enum ControlMappableComponent : int {
    CMC_NONE = 0,
    CMC_CELL = 1,
    CMC_DECK_A_STOP = 2,
    CMC_DECK_A_PAUSE = 3,
    CMC_DECK_A_PLAY = 4,
    CMC_DECK_A_PLAY_TO_LAST_FRAME = 5,
    CMC_DECK_A_LOOP = 6,
    CMC_DECK_A_MANUAL_MODE = 7,
    CMC_DECK_A_SEQUENTIAL_MODE = 8,
    CMC_DECK_A_RANDOM_MODE = 9,
    CMC_DECK_B_STOP = 10,
    CMC_DECK_B_PAUSE = 11,
    CMC_DECK_B_PLAY = 12,
    CMC_DECK_B_PLAY_TO_LAST_FRAME = 13,
    CMC_DECK_B_LOOP = 14,
    CMC_DECK_B_MANUAL_MODE = 15,
    CMC_DECK_B_SEQUENTIAL_MODE = 16,
    CMC_DECK_B_RANDOM_MODE = 17,
    CMC_BRIGHTNESS_CONTRAST_RESET = 18,
    CMC_BRIGHTNESS = 19,
    CMC_CONTRAST = 20,
    CMC_FREEZE = 21,
    CMC_BLACKOUT = 22,
    CMC_COMPONENT_23 = 23,
    CMC_STROBE_RESET = 24,
    CMC_STROBE_BPM = 25,
    CMC_EFFECT_ENABLE = 26,
    CMC_PREVIOUS_EFFECT = 27,
    CMC_NEXT_EFFECT = 28,
    CMC_RESET_EFFECTS = 29,
    CMC_PARAMETER_1 = 30,
    CMC_PARAMETER_1_RESET = 31,
    CMC_PARAMETER_2 = 32,
    CMC_PARAMETER_2_RESET = 33,
    CMC_PARAMETER_3 = 34,
    CMC_PARAMETER_3_RESET = 35,
    CMC_FULL_DECK_A = 36,
    CMC_FULL_DECK_B = 37,
    CMC_CROSSFADER = 38,
    CMC_BPM = 39,
    CMC_BPM_TAP = 40,
    CMC_BPM_BEAT_DETECTION = 41,
    CMC_DECK_A_TABS = 42,
    CMC_DECK_A_PREVIOUS = 43,
    CMC_DECK_A_NEXT = 44,
    CMC_DECK_B_TABS = 45,
    CMC_DECK_B_PREVIOUS = 46,
    CMC_DECK_B_NEXT = 47,
    CMC_DECK_A_SET = 48,
    CMC_DECK_B_SET = 49,
    CMC_DECK_A_ACTIVATE = 50,
    CMC_DECK_B_ACTIVATE = 51
};
