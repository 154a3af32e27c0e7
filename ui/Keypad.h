#pragma once

#include "ui/KeyCommand.h"

#include <array>

namespace quorvane::ui {

// One key of the keypad: its control name, caption, place (twips), tooltip and operation.
struct KeyDef {
    const char* Name;
    const char* Caption;
    int Left;
    int Top;
    const char* Tooltip; // empty: no tooltip
    KeyCommand Command;
    bool IsNumberKey() const { return Command.Family == KeyFamily::Number; }
};

inline constexpr int KeyWidth = 855; // twips
inline constexpr int KeyHeight = 375;

const std::array<KeyDef, 29>& Keypad();

// What a screen reader says a key does: its tooltip, or for the keys without one a short
// sentence of their own.
const char* AccessibleDescription(const KeyDef& key);

} // namespace quorvane::ui
