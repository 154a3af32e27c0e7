#pragma once

#include "engine/Key.h"

#include <array>
#include <optional>
#include <string_view>

namespace quorvane {

// The two colour families of the keypad's captions.
enum class KeyColour : std::uint8_t {
    Number, // blue: digits, "." and the number modifiers
    Other,  // red: signs, editing and memory keys
};

// Everything the program knows about one key of the keypad.
struct KeyInfo {
    Key K;
    std::string_view Name; // the control's name
    std::string_view Caption;
    int Left; // place in twips
    int Top;
    std::string_view Tooltip; // empty: no tooltip
    KeyColour Colour;
    std::string_view Typed;       // the characters that type the key; empty: none
    std::string_view Description; // what a screen reader says the key does
};

inline constexpr int KeyWidth = 855; // twips
inline constexpr int KeyHeight = 375;

namespace keytable_detail {

// A key whose tooltip says what it does; the screen reader reads the same words.
constexpr KeyInfo Described(Key k, std::string_view name, std::string_view caption, int left,
                            int top, std::string_view tooltip, std::string_view typed) {
    return {k,
            name,
            caption,
            left,
            top,
            tooltip,
            IsNumberKey(k) ? KeyColour::Number : KeyColour::Other,
            typed,
            tooltip};
}

// A key without tooltip or character, with a sentence of its own for the screen reader.
constexpr KeyInfo Silent(Key k, std::string_view name, std::string_view caption, int left, int top,
                         std::string_view description) {
    return {k, name, caption, left, top, "", KeyColour::Other, "", description};
}

} // namespace keytable_detail

// The keypad in its order of creation.
inline constexpr std::array<KeyInfo, KeyCount> KeyTable = [] {
    using namespace keytable_detail;
    return std::array<KeyInfo, KeyCount>{{
        Described(Key::Back, "cmdBackspace", "Back", 1080, 2520, "(Keyboard = Backspace)", "\b"),
        Silent(Key::CE, "cmdClearCurrent", "CE", 1980, 2520,
               "Removes the current entry of the tape"),
        Silent(Key::C, "cmdClearCalculation", "C", 2880, 2520,
               "Clears the whole calculation; the memory keeps its number"),
        Described(Key::Definitely, "cmdSign(0)", "Definitely", 3840, 2520,
                  "This sign is definitely [sign]  (Keyboard = d or D)", "dD"),
        Described(Key::Possibly, "cmdSign(1)", "Possibly", 3840, 2940,
                  "This sign is possibly [sign]  (Keyboard = p or P)", "pP"),
        Described(Key::Plus, "cmdSign(2)", "+", 4740, 2520, "(Keyboard = +)", "+"),
        Described(Key::Minus, "cmdSign(3)", "-", 4740, 2940, "(Keyboard = -)", "-"),
        Described(Key::Times, "cmdSign(4)", "*", 4740, 3360, "(Keyboard = *)", "*"),
        Described(Key::Divide, "cmdSign(5)", "/", 4740, 3780, "(Keyboard = /)", "/"),
        Described(Key::Equals, "cmdSign(6)", "=", 4740, 4260, "(Keyboard = Enter)", "\r="),
        Silent(Key::MC, "cmdMemoryClear", "MC", 120, 3000, "Empties the memory"),
        Silent(Key::MR, "cmdMemoryReturn", "MR", 120, 3420,
               "Puts the number in memory on the tape"),
        Silent(Key::MS, "cmdMemorySave", "MS", 120, 3840, "Saves the current number in memory"),
        Silent(Key::MPlus, "cmdMemoryAdd", "M+", 120, 4260,
               "Adds the current number to the number in memory"),
        Described(Key::D0, "cmdNumber(0)", "0", 1980, 4260, "(Keyboard = 0)", "0"),
        Described(Key::D1, "cmdNumber(1)", "1", 3780, 4260, "(Keyboard = 1)", "1"),
        Described(Key::D2, "cmdNumber(2)", "2", 1980, 3840, "(Keyboard = 2)", "2"),
        Described(Key::D3, "cmdNumber(3)", "3", 2880, 3840, "(Keyboard = 3)", "3"),
        Described(Key::D4, "cmdNumber(4)", "4", 3780, 3840, "(Keyboard = 4)", "4"),
        Described(Key::D5, "cmdNumber(5)", "5", 1980, 3420, "(Keyboard = 5)", "5"),
        Described(Key::D6, "cmdNumber(6)", "6", 2880, 3420, "(Keyboard = 6)", "6"),
        Described(Key::D7, "cmdNumber(7)", "7", 3780, 3420, "(Keyboard = 7)", "7"),
        Described(Key::D8, "cmdNumber(8)", "8", 1980, 3000, "(Keyboard = 8)", "8"),
        Described(Key::D9, "cmdNumber(9)", "9", 2880, 3000, "(Keyboard = 9)", "9"),
        Described(Key::Point, "cmdNumber(10)", ".", 2880, 4260, "(Keyboard = .)", "."),
        Described(Key::Exactly, "cmdNumber(11)", "Exactly", 1080, 3000,
                  "This number is exactly [x]  (Keyboard = e or E)", "eE"),
        Described(Key::Approx, "cmdNumber(12)", "Approx.", 1080, 3420,
                  "This number is approximately [x]  (Keyboard = a or A)", "aA"),
        Described(Key::Between, "cmdNumber(13)", "Between", 1080, 3840,
                  "This number is between [x]...  (Keyboard = b or B)", "bB"),
        Described(Key::And, "cmdNumber(14)", "And", 1080, 4260, "...and [y]  (Keyboard = n or N)",
                  "nN"),
    }};
}();

// The row of a key.
const KeyInfo& InfoOf(Key key);

// The keys in reading order, as the keypad shows them: row by row, left to right. The sign
// column keeps rows of its own height, so a key's row is the rank of its top among the tops of
// its own column family.
const std::array<Key, KeyCount>& ReadingOrder();

// The keyboard map: the key a typed character stands for, if any.
std::optional<Key> MapCharacter(char32_t character);

} // namespace quorvane
