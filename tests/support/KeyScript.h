#pragma once

#include "presentation/Calculator.h"
#include "tests/support/FakeWindow.h"

#include <string>
#include <string_view>

namespace quorvane::testing {

// The 29 keys of the keypad.
enum class Key {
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

void Press(Calculator& calculator, Key key);

// Presses the keys of a script, tokens separated by blanks. A token of digits and points types
// them one by one ("12.5"); "A:10" answers the margin dialog with OK and "10", "A:" with OK and
// an empty box, "A:cancel" with Cancel; other tokens name keys: E A B N D P + - * / = Back CE
// C MS MR M+ MC.
void Type(Calculator& calculator, FakeWindow& window, std::string_view script);

// A calculator on a fake window, loaded as the main window loads it.
struct Rig {
    FakeWindow Window;
    Calculator Calc{Window};
    Rig() { Calc.Load(); }
    void Type(std::string_view script) { testing::Type(Calc, Window, script); }
};

} // namespace quorvane::testing
