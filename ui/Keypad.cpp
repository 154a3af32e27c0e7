/*
 * A fixed table of the 29 keypad keys. Each entry holds an object name, a caption, two placement
 * numbers, a tooltip and the `KeyCommand` the key runs. `Keypad()` hands out the table, and
 * `AccessibleDescription` gives each key a description, falling back to a wording by family where
 * the tooltip is empty.
 */
#include "ui/Keypad.h"

namespace quorvane::ui {
namespace {

constexpr KeyCommand Number(int i) {
    return {KeyFamily::Number, i};
}
constexpr KeyCommand Sign(int i) {
    return {KeyFamily::Sign, i};
}

// The number in each object name's parentheses equals the command's index, and each tooltip's
// keyboard hint agrees with `MapCharacter`. For example, d or D gives `Sign(0)`, the "Definitely"
// key.
constexpr std::array<KeyDef, 29> Keys = {{
    {"cmdBackspace", "Back", 1080, 2520, "(Keyboard = Backspace)", {KeyFamily::Back}},
    {"cmdClearCurrent", "CE", 1980, 2520, "", {KeyFamily::ClearCurrent}},
    {"cmdClearCalculation", "C", 2880, 2520, "", {KeyFamily::ClearCalculation}},
    {"cmdSign(0)", "Definitely", 3840, 2520, "This sign is definitely [sign]  (Keyboard = d or D)",
     Sign(0)},
    {"cmdSign(1)", "Possibly", 3840, 2940, "This sign is possibly [sign]  (Keyboard = p or P)",
     Sign(1)},
    {"cmdSign(2)", "+", 4740, 2520, "(Keyboard = +)", Sign(2)},
    {"cmdSign(3)", "-", 4740, 2940, "(Keyboard = -)", Sign(3)},
    {"cmdSign(4)", "*", 4740, 3360, "(Keyboard = *)", Sign(4)},
    {"cmdSign(5)", "/", 4740, 3780, "(Keyboard = /)", Sign(5)},
    {"cmdSign(6)", "=", 4740, 4260, "(Keyboard = Enter)", Sign(6)},
    {"cmdMemoryClear", "MC", 120, 3000, "", {KeyFamily::MemoryClear}},
    {"cmdMemoryReturn", "MR", 120, 3420, "", {KeyFamily::MemoryReturn}},
    {"cmdMemorySave", "MS", 120, 3840, "", {KeyFamily::MemorySave}},
    {"cmdMemoryAdd", "M+", 120, 4260, "", {KeyFamily::MemoryAdd}},
    {"cmdNumber(0)", "0", 1980, 4260, "(Keyboard = 0)", Number(0)},
    {"cmdNumber(1)", "1", 3780, 4260, "(Keyboard = 1)", Number(1)},
    {"cmdNumber(2)", "2", 1980, 3840, "(Keyboard = 2)", Number(2)},
    {"cmdNumber(3)", "3", 2880, 3840, "(Keyboard = 3)", Number(3)},
    {"cmdNumber(4)", "4", 3780, 3840, "(Keyboard = 4)", Number(4)},
    {"cmdNumber(5)", "5", 1980, 3420, "(Keyboard = 5)", Number(5)},
    {"cmdNumber(6)", "6", 2880, 3420, "(Keyboard = 6)", Number(6)},
    {"cmdNumber(7)", "7", 3780, 3420, "(Keyboard = 7)", Number(7)},
    {"cmdNumber(8)", "8", 1980, 3000, "(Keyboard = 8)", Number(8)},
    {"cmdNumber(9)", "9", 2880, 3000, "(Keyboard = 9)", Number(9)},
    {"cmdNumber(10)", ".", 2880, 4260, "(Keyboard = .)", Number(10)},
    {"cmdNumber(11)", "Exactly", 1080, 3000, "This number is exactly [x]  (Keyboard = e or E)",
     Number(11)},
    {"cmdNumber(12)", "Approx.", 1080, 3420,
     "This number is approximately [x]  (Keyboard = a or A)", Number(12)},
    {"cmdNumber(13)", "Between", 1080, 3840, "This number is between [x]...  (Keyboard = b or B)",
     Number(13)},
    {"cmdNumber(14)", "And", 1080, 4260, "...and [y]  (Keyboard = n or N)", Number(14)},
}};

} // namespace

const char* AccessibleDescription(const KeyDef& key) {
    // A non-empty tooltip serves as the description. Only the CE, C and four memory keys have
    // empty tooltips, and each of their families has a case below, so no table entry reaches the
    // default.
    if (*key.Tooltip)
        return key.Tooltip;
    switch (key.Command.Family) {
    case KeyFamily::ClearCurrent:
        return "Removes the current entry of the tape";
    case KeyFamily::ClearCalculation:
        return "Clears the whole calculation; the memory keeps its number";
    case KeyFamily::MemorySave:
        return "Saves the current number in memory";
    case KeyFamily::MemoryReturn:
        return "Puts the number in memory on the tape";
    case KeyFamily::MemoryAdd:
        return "Adds the current number to the number in memory";
    case KeyFamily::MemoryClear:
        return "Empties the memory";
    default:
        return "";
    }
}

const std::array<KeyDef, 29>& Keypad() {
    // The table has static storage, so the returned reference stays valid for the whole run.
    return Keys;
}

} // namespace quorvane::ui
