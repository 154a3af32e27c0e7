#pragma once

#include <optional>

namespace quorvane {
class CalcEngine;
}

namespace quorvane::ui {

// What a key of the keypad or a typed character stands for: a key family and, for the two key
// arrays, the index in its array.
enum class KeyFamily {
    Number,
    Sign,
    Back,
    ClearCurrent,
    ClearCalculation,
    MemorySave,
    MemoryReturn,
    MemoryAdd,
    MemoryClear
};

struct KeyCommand {
    KeyFamily Family;
    int Index = 0;
    bool operator==(const KeyCommand&) const = default;
};

// Runs the key's operation, exactly as a click on it does.
void Run(CalcEngine& calculator, KeyCommand command);

// The keyboard map: the key a typed character stands for, if any.
std::optional<KeyCommand> MapCharacter(char32_t character);

} // namespace quorvane::ui
