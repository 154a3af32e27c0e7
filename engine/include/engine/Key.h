#pragma once

#include <cstdint>

namespace quorvane {

// The 29 keys of the keypad. The number keys come first in the order of their key array
// (digits, ".", then the four number modifiers), then the sign keys in theirs.
enum class Key : std::uint8_t {
    D0,
    D1,
    D2,
    D3,
    D4,
    D5,
    D6,
    D7,
    D8,
    D9,
    Point,
    Exactly,
    Approx,
    Between,
    And,
    Definitely,
    Possibly,
    Plus,
    Minus,
    Times,
    Divide,
    Equals,
    Back,
    CE,
    C,
    MS,
    MR,
    MPlus,
    MC,
};
inline constexpr int KeyCount = 29;

constexpr bool IsDigit(Key key) {
    return key <= Key::D9;
}
constexpr int DigitOf(Key key) {
    return static_cast<int>(key);
}
constexpr Key DigitKey(int digit) {
    return static_cast<Key>(digit);
}
constexpr bool IsNumberKey(Key key) {
    return key <= Key::And;
}
constexpr bool IsSignKey(Key key) {
    return key >= Key::Definitely && key <= Key::Equals;
}

} // namespace quorvane
