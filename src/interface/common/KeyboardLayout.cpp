/*
 * Compiles XKB keymaps, from the X server's core keyboard on xcb or from layout names otherwise,
 * and uses them to turn a shifted key event back into the key of its unshifted character. current
 * builds the process-wide instance once. unshiftedKey reads the level-0 symbol of the event's scan
 * code in its layout group and converts that character into a Qt key code.
 */
#include "common/KeyboardLayout.h"

#include <QChar>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QtGui/qguiapplication_platform.h>

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include "core/Trace.h"

namespace {

struct ContextUnref {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
using Context = std::unique_ptr<xkb_context, ContextUnref>;

// The keymap holds its own reference to the context.
Context newContext() { return Context(xkb_context_new(XKB_CONTEXT_NO_FLAGS)); }

// Zeroed rule names leave every field to XKB's defaults; only the layout is filled in when given.
// Returns null if the context or the compilation fails.
xkb_keymap* keymapForLayout(const std::string& layout) {
    Context context = newContext();
    if (!context) return nullptr;
    xkb_rule_names names{};
    if (!layout.empty()) names.layout = layout.c_str();
    return xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
}

// Null unless the platform is xcb, the X connection exists, the XKB extension can be set up and a
// core keyboard device is found.
xkb_keymap* keymapOfXServer() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    Context context = newContext();
    if (!connection || !context ||
        !xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return nullptr;
    const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0) return nullptr;
    return xkb_x11_keymap_new_from_device(context.get(), connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
}

// Qt's key for a typed character: its upper case, except for the Latin-1
// letters whose upper case lies outside Latin-1 (µ, ÿ), and the digit value
// for a digit of any script.
int qtKeyOfCharacter(char32_t character) {
    // For example, a gives Key_A, Arabic-Indic three gives Key_3, and µ stays 0xB5 because its
    // upper case lies above 0xFF.
    if (QChar::isDigit(character)) return Qt::Key_0 + QChar::digitValue(character);
    const char32_t upper = QChar::toUpper(character);
    return static_cast<int>(character <= 0xff && upper > 0xff ? character : upper);
}

// Range-checked first, because Qt's codes for non-character keys lie above the last code point.
bool isLetter(int key) {
    return key >= 0 && key <= static_cast<int>(QChar::LastValidCodePoint) && QChar::isLetter(char32_t(key));
}

}  // namespace

void KeyboardLayout::KeymapUnref::operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }

KeyboardLayout::KeyboardLayout(const std::string& layout) : keymap(keymapForLayout(layout)) {}

KeyboardLayout::KeyboardLayout(xkb_keymap* keymap, bool groupInNativeModifiers)
    : keymap(keymap), groupInNativeModifiers(groupInNativeModifiers) {}

KeyboardLayout::~KeyboardLayout() = default;

const KeyboardLayout& KeyboardLayout::current() {
    // Built once as a function-local static. Only a server keymap reads the group from native
    // modifiers; the fallback always uses group 0.
    static const KeyboardLayout layout = [] {
        xkb_keymap* server = keymapOfXServer();
        xkb_keymap* keymap = server ? server : keymapForLayout(std::string());
        if (!keymap)
            T_StaticSingleton<Trace>::Instance().UserError(
                "KeyboardLayout: no keyboard map could be read; keys held with Shift are taken as the characters "
                "they type");
        return KeyboardLayout(keymap, server != nullptr);
    }();
    return layout;
}

bool KeyboardLayout::isValid() const { return keymap != nullptr; }

int KeyboardLayout::unshiftedKey(const QKeyEvent& event) const {
    const int key = event.key();
    const xkb_keycode_t code = event.nativeScanCode();
    // Without Shift, or for a letter, Qt's key is kept as it is; a null keymap or a zero scan code
    // leaves nothing to look up.
    if (!keymap || !(event.modifiers() & Qt::ShiftModifier) || code == 0 || isLetter(key)) return key;
    // Zero as well for a key code the keymap does not have.
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap.get(), code);
    if (layouts == 0) return key;
    // XKB wraps a group the key does not have.
    const xkb_layout_index_t group = groupInNativeModifiers ? (event.nativeModifiers() >> 13) & 3 : 0;
    const xkb_keysym_t* symbols = nullptr;
    // Level 0 is the unshifted level; a key with no symbol or several symbols there keeps Qt's
    // key.
    if (xkb_keymap_key_get_syms_by_level(keymap.get(), code, group % layouts, 0, &symbols) != 1) return key;
    const char32_t character = xkb_keysym_to_utf32(symbols[0]);
    if (character == 0 || !QChar::isPrint(character)) return key;
    // Shift+1 on a layout where it types !: Qt gives Key_Exclam, level 0 holds 1, so Key_1 comes
    // back.
    return qtKeyOfCharacter(character);
}
