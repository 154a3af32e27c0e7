/*
 * Renders the engine's tape and status line into the window. RefreshDisplay re-renders only from
 * the first entry that may have changed, and UpdateStatus shows a fresh solution's status once,
 * then clears its flag.
 */
#include "presentation/Calculator.h"

#include "presentation/NumberFormat.h"
#include "presentation/StatusText.h"

#include <algorithm>

namespace quorvane {

Calculator::Calculator(CalcWindow& window) : CalcEngine(window) {}

void Calculator::Load() {
    LoadState();
    renderedUpTo_ = 0;
    UpdateStatus();
}

void Calculator::RefreshDisplay() {
    const std::size_t current = static_cast<std::size_t>(CurrentIndex);
    // The current entry may have changed or gone, so rendering restarts at it or earlier.
    tapeText_.Update(Entries, std::min(renderedUpTo_, current));
    renderedUpTo_ = current;
    Window.SetTapeText(tapeText_.Text(), tapeText_.Text().size());
    UpdateStatus();
}

void Calculator::UpdateStatus() {
    CalcEntry& current = Entries[static_cast<std::size_t>(CurrentIndex)];
    if (current.Solution) {
        current.Solution = false;
        Window.SetStatusText(SolutionStatus);
        return;
    }
    Window.SetStatusText(StatusText(current, IsNumberSlot(CurrentIndex), EditingX));
}

std::string Calculator::ShownForm(const std::string& numberText) const {
    return ShownNumber(numberText);
}

} // namespace quorvane
