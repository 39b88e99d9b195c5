#pragma once
// Keys by what they mean, independent of the platform. Escape is also the phone's back key.
// Names (for input scripts and settings) are the enumerator names: "Escape", "A", "Alpha1",
// "F5", "UpArrow"; digits may also be written "0".."9". Matching is case-insensitive.
#include <string>
#include <string_view>

enum class KeyCode {
    None = 0,
    Backspace, Tab, Return, Escape, Space, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, Comma, Period, Slash,
    Count
};

// KeyCode::None for a name that is not a key.
KeyCode KeyCodeFromName(std::string_view name);
std::string KeyCodeName(KeyCode key);
