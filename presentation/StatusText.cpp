/*
 * Builds the status line's hint for the current entry. For a sign, it says how to change the sign
 * and its modifier; for a number, how to change its modifier and, for a range, how to reach the
 * other bound.
 */
#include "presentation/StatusText.h"

#include "presentation/NumberFormat.h"

namespace quorvane {

std::string StatusText(const CalcEntry& current, bool isNumber, bool editingX) {
    if (!isNumber) {
        const char* modifier = current.Definitely ? "Definitely" : "Possibly";
        const char* other = current.Definitely ? "Possibly" : "Definitely";
        std::string text = "Click any sign to change (";
        text += current.Sign;
        text += "). Click ";
        text += other;
        text += " to change the sign modifier (";
        text += modifier;
        text += ").";
        return text;
    }

    std::string hint;
    const char* name = "Approximately";
    if (current.Exactly) {
        name = "Exactly";
    } else if (current.Between) {
        name = "Between x and y";
        // The hint names the bound not being edited, shown grouped.
        hint = editingX
                   ? "Click And to go to the y number (" + ShownNumber(current.YText) + "). "
                   : "Click Between to go to the x number (" + ShownNumber(current.XText) + "). ";
    } else {
        hint = "Click Approximately to set the margin the number is within. ";
    }
    return hint + "Click any number modifier to change (" + name + ").";
}

// Reads the state as Calculator::UpdateStatus does, but leaves a solution's flag set.
std::string StatusLine(const CalcState& state) {
    const CalcEntry& current = state.Current();
    if (current.Solution)
        return SolutionStatus;
    return StatusText(current, CalcState::IsNumberSlot(state.CurrentIndex), state.EditingX);
}

} // namespace quorvane
