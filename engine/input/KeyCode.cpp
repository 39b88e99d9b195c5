/*
 * Converts between KeyCode values and their names through one table indexed by the enumerator's
 * value. Reading a name tries a single digit first, then the table, then two aliases; writing one
 * is a bounds-checked lookup. A name written for a valid key reads back as that same key.
 */
#include "engine/input/KeyCode.h"

#include <cctype>

namespace {
const char* const kNames[] = {
    "None", "Backspace", "Tab", "Return", "Escape", "Space", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Minus", "Equals", "Comma", "Period", "Slash",
};
// This catches a missing or extra name but not two swapped ones, so the table's order must be kept
// in step with the enum by hand.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(KeyCode::Count));

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // std::tolower is undefined for negative values other than EOF, hence the casts to unsigned
    // char.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}
} // namespace

KeyCode KeyCodeFromName(std::string_view name) {
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i)
        if (SameText(name, kNames[i])) return static_cast<KeyCode>(i);
    // The aliases are for reading only: KeyCodeName gives "Return" and "Escape" for these keys.
    if (SameText(name, "Enter")) return KeyCode::Return;
    if (SameText(name, "Back")) return KeyCode::Escape;
    return KeyCode::None;
}

std::string KeyCodeName(KeyCode key) {
    int i = static_cast<int>(key);
    if (i < 0 || i >= static_cast<int>(KeyCode::Count)) return "None";
    return kNames[i];
}
