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
    CalcEntry accumulator = state_.Entries[static_cast<std::size_t>(start)];
    for (int i = start + 1; i <= state_.CurrentIndex - 2 && !state_.CalcError; i += 2) {
        accumulator = CombineEntries(accumulator, state_.Entries[static_cast<std::size_t>(i)],
                                     state_.Entries[static_cast<std::size_t>(i + 1)]);
    }

    if (state_.CalcError) {
        RemoveLastEntry(); // the "="
        return;
    }
    accumulator.Solution = true;
    const bool range = accumulator.Between;
    state_.Entries.push_back(std::move(accumulator));
    ++state_.CurrentIndex;
    if (range)
        state_.EditingX = false;
}

} // namespace quorvane
