/*
 * Solves the calculation that ends in the "=" at the cursor. The entries from the calculation's
 * start up to the one before the "=" are folded into one result, which is appended after the "="
 * as a solution. When there is no room or the fold fails, CalcError is set and the "=" is removed.
 */
#include "engine/CalcEngine.h"

#include "engine/Message.h"

namespace quorvane {

void CalcEngine::SolveCalculation() {
    if (!RoomForOneMore()) {
        // No room for the solution: take the "=" off again, as after a failed combination.
        state_.CalcError = true;
        RemoveLastEntry();
        return;
    }

    const int start = CalculationStart(state_.CurrentIndex - 1);
    CombineOutcome outcome = FoldCalculation(
        state_.CurrentIndex - start,
        [&](int k) -> const CalcEntry& { return state_.Entries[static_cast<std::size_t>(start + k)]; });
    if (outcome.Failure != CombineFailure::None) {
        ReportFailure(outcome.Failure);
        state_.CalcError = true;
        RemoveLastEntry(); // the "="
        return;
    }
    CalcEntry accumulator = std::move(outcome.Result);
    accumulator.Solution = true;
    // The flag is read before the move; a range solution puts the cursor's typing on its y number.
    const bool range = accumulator.Between;
    state_.Entries.push_back(std::move(accumulator));
    ++state_.CurrentIndex;
    if (range)
        state_.EditingX = false;
}

} // namespace quorvane
