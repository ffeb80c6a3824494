#pragma once

#include <memory>
#include <string>

class QKeyEvent;
struct xkb_keymap;

// The keyboard's layout, read through XKB, to tell which key a key event came
// from: Shift+1 types "!" on one layout and "/" or "+" on others, but controls
// are mapped to the key, as it is learned without Shift.
class KeyboardLayout {
public:
    // The display server's keymap on X11; elsewhere the XKB defaults, which
    // honour XKB_DEFAULT_LAYOUT and the like. Built on first use and kept.
    static const KeyboardLayout& current();

    // A keymap compiled for one XKB layout name; empty takes the XKB defaults.
    explicit KeyboardLayout(const std::string& layout);
    ~KeyboardLayout();
    KeyboardLayout(const KeyboardLayout&) = delete;
    KeyboardLayout& operator=(const KeyboardLayout&) = delete;

    bool isValid() const;

    // Qt's key of the event, but with Shift held a character is read from the
    // key's unshifted level, so Shift+1 is Qt::Key_1 whatever "1" types with
    // Shift. Letters, keys that type no character and events without a native
    // key code keep Qt's key.
    int unshiftedKey(const QKeyEvent& event) const;

private:
    struct KeymapUnref {
        void operator()(xkb_keymap* keymap) const;
    };

    KeyboardLayout(xkb_keymap* keymap, bool groupInNativeModifiers);

    std::unique_ptr<xkb_keymap, KeymapUnref> keymap;
    // X11 key events carry the active layout group in their state.
    bool groupInNativeModifiers = false;
};
