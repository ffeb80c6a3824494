// Which key a key event held with Shift came from, read from XKB keymaps
// compiled for named layouts (evdev key codes: 10 is the "1" key, 16 "7",
// 20 the key right of "0", 23 Tab, 38 "a", 67 F1, 87 keypad 1).

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include <QKeyEvent>

#include "common/KeyboardLayout.h"

namespace {

const Qt::KeyboardModifiers Shift = Qt::ShiftModifier;

// Keeps one KeyboardLayout per name for the whole process, built on first request, so each keymap
// is compiled only once however many cases use it. The returned reference stays valid because the
// map holds each layout through a unique_ptr.
const KeyboardLayout& layoutNamed(const std::string& name) {
    static std::map<std::string, std::unique_ptr<KeyboardLayout>> layouts;
    auto& layout = layouts[name];
    if (!layout) layout = std::make_unique<KeyboardLayout>(name);
    return *layout;
}

TEST(KeyboardLayoutTest, ShiftedCharactersAreReadAsTheirKeys) {
    // Each row gives the event Qt reports, its native scan code, and the key expected back. Shift
    // on a printable key expects that layout's unshifted key; a missing scan code, one the keymap
    // lacks, or no Shift leaves Qt's key unchanged.
    const struct {
        const char* what;
        const char* layout;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;
        int expected;
    } cases[] = {
        {"Shift+1 types !", "us", Qt::Key_Exclam, Shift, 10, Qt::Key_1},
        {"a letter", "us", Qt::Key_A, Shift, 38, Qt::Key_A},
        {"a function key", "us", Qt::Key_F1, Shift, 67, Qt::Key_F1},
        {"Shift+Tab", "us", Qt::Key_Backtab, Shift, 23, Qt::Key_Backtab},
        {"keypad navigation", "us", Qt::Key_End, Shift | Qt::KeypadModifier, 87, Qt::Key_End},
        {"no native key code", "us", Qt::Key_Exclam, Shift, 0, Qt::Key_Exclam},
        {"a key code the keymap lacks", "us", Qt::Key_Exclam, Shift, 5000, Qt::Key_Exclam},
        {"without Shift", "us", Qt::Key_Exclam, Qt::NoModifier, 10, Qt::Key_Exclam},
        {"Shift+7 types /", "de", Qt::Key_Slash, Shift, 16, Qt::Key_7},
        {"Shift+ß types ?", "de", Qt::Key_Question, Shift, 20, Qt::Key_ssharp},
        {"the & key types 1 with Shift", "fr", Qt::Key_1, Shift, 10, Qt::Key_Ampersand},
        {"Qt's Latin letter for a Control shortcut", "ru", Qt::Key_A, Shift | Qt::ControlModifier, 38, Qt::Key_A},
    };
    for (const auto& c : cases) {
        const KeyboardLayout& layout = layoutNamed(c.layout);
        ASSERT_TRUE(layout.isValid()) << c.layout;
        // Press and release events built from the same data must give the same answer.
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            // Arguments are the type, the Qt key, the modifiers and the native scan code, followed
            // by zero for the native virtual key and the native modifiers.
            QKeyEvent event(type, c.qtKey, c.modifiers, c.scanCode, 0, 0);
            EXPECT_EQ(layout.unshiftedKey(event), c.expected)
                << c.what << " (" << c.layout << ", " << (type == QEvent::KeyPress ? "press" : "release") << ")";
        }
    }
}

TEST(KeyboardLayoutTest, WithoutAKeymapQtsKeyStays) {
    // A name with no keymap gives an invalid layout. unshiftedKey must then return Qt's key, even
    // though the event carries a real scan code, virtual key and text.
    const KeyboardLayout layout("no-such-layout");
    EXPECT_FALSE(layout.isValid());
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier, 10, 0x21, 1, "!");
    EXPECT_EQ(layout.unshiftedKey(event), Qt::Key_Exclam);
}

}  // namespace
