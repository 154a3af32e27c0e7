#include "engine/CalcEngine.h"

#include "engine/Messages.h"

namespace quorvane {

void CalcEngine::SolveCalculation() {
    if (!RoomForOneMore()) {
        // No room for the solution: take the "=" off again, as after a failed combination.
        CalcError = true;
        RemoveLastEntry();
        return;
    }

    const int start = CalculationStart(CurrentIndex - 1);
    CalcEntry accumulator = Entries[static_cast<std::size_t>(start)];
    for (int i = start + 1; i <= CurrentIndex - 2 && !CalcError; i += 2) {
        accumulator = CombineEntries(accumulator, Entries[static_cast<std::size_t>(i)],
                                     Entries[static_cast<std::size_t>(i + 1)]);
    }

    if (CalcError) {
        RemoveLastEntry(); // the "="
        return;
    }
    accumulator.Solution = true;
    const bool range = accumulator.Between;
    Entries.push_back(std::move(accumulator));
    ++CurrentIndex;
    if (range)
        EditingX = false;
}

} // namespace quorvane
