#pragma once

#include "engine/CalcEngine.h"
#include "engine/Key.h"
#include "support/FakeWindow.h"

#include <string>
#include <string_view>

namespace quorvane::testing {

using quorvane::Key;
using quorvane::KeyCount;

inline void Press(CalcEngine& calculator, Key key) {
    calculator.Press(key);
}

// The script token of a key: the capital letter that types a modifier ("E" for Exactly, "A" for
// Approx.), the caption of any other key ("7", "+", "Back", "CE", "M+").
std::string TokenOf(Key key);

// Presses the keys of a script, tokens separated by blanks. A token of digits and points types
// them one by one ("12.5"); "A:10" answers the margin dialog with OK and "10", "A:" with OK and
// an empty box, "A:cancel" with Cancel; any other token is a key's caption ("Back", "CE", "C",
// "MS", "MR", "M+", "MC", "+", "=") or a character of the keyboard map ("E", "A", "B", "N",
// "D", "P"); "Undo" and "Redo" undo and redo; "Paste" pastes the tape's own copy and
// "Paste~N" that copy damaged with seed N; "Correct~N" makes the random correction of seed N.
void Type(CalcEngine& calculator, FakeWindow& window, std::string_view script);

// A calculator on a fake window, loaded as the main window loads it.
struct Rig {
    FakeWindow Window;
    CalcEngine Calc;
    explicit Rig(std::size_t historyBudget = History::DefaultBudget) : Calc(Window, historyBudget) {
        Calc.Load();
    }
    const CalcState& State() const { return Calc.State(); }
    void Type(std::string_view script) { testing::Type(Calc, Window, script); }
    // Pastes a text as the main window pastes the clipboard's.
    void Paste(std::string_view text);
};

} // namespace quorvane::testing
