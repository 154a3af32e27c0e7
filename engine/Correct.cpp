#include "engine/CalcEngine.h"

#include "engine/NumberText.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace quorvane {
namespace {

// "0" followed by the text a key could have typed or a solution written.
bool IsNumberText(const std::string& text) {
    return text == "0" || (text.size() > 1 && text[0] == '0');
}

bool IsSolutionSlot(const std::vector<CalcEntry>& entries, std::size_t index) {
    return index > 0 && CalcState::IsNumberSlot(static_cast<int>(index)) &&
           entries[index - 1].Sign == '=';
}

} // namespace

bool IsCorrectable(const CalcState& state, std::size_t index) {
    if (index >= state.Entries.size())
        return false;
    if (CalcState::IsNumberSlot(static_cast<int>(index)))
        return !IsSolutionSlot(state.Entries, index);
    return state.Entries[index].Sign != '=';
}

bool CalcEngine::Correct(std::size_t index, CalcEntry replacement) {
    if (!IsCorrectable(state_, index))
        return false;
    const bool number = CalcState::IsNumberSlot(static_cast<int>(index));
    if (number) {
        if (!IsNumberText(replacement.XText) || !IsNumberText(replacement.YText) ||
            (replacement.Between && replacement.Exactly))
            return false;
        replacement.Sign = '+';
        replacement.Definitely = true;
    } else if (std::string_view("+-*/").find(replacement.Sign) == std::string_view::npos ||
               replacement.Sign == '\0') {
        return false;
    }
    replacement.Solution = false;

    std::vector<CalcEntry>& entries = state_.Entries;
    const std::size_t last = entries.size() - 1;
    // The tape as typing the corrected calculation anew gives it: a range typed before a sign
    // is put in order by that sign, and every later solution is worked out again, the ones
    // that later calculations continue from included. Nothing before the corrected entry's
    // calculation changes, so only the tape from there on is copied.
    const auto base = static_cast<std::size_t>(CalculationStart(static_cast<int>(index)));
    std::vector<CalcEntry> tail(entries.begin() + static_cast<std::ptrdiff_t>(base), entries.end());
    const auto at = [&](std::size_t i) -> CalcEntry& { return tail[i - base]; };
    CalcEntry& corrected = at(index);
    const bool keepMarks = corrected.SpareFlag;
    corrected = std::move(replacement);
    corrected.SpareFlag = keepMarks;
    if (number && index < last && corrected.Between &&
        LeadingNumberValue(corrected.YText) < LeadingNumberValue(corrected.XText))
        std::swap(corrected.XText, corrected.YText);

    std::size_t start = base;
    for (std::size_t k = index + 1; k < last; ++k) {
        if (at(k).Sign != '=' || CalcState::IsNumberSlot(static_cast<int>(k)))
            continue;
        CombineOutcome outcome =
            FoldCalculation(static_cast<int>(k - start), [&](int j) -> const CalcEntry& {
                return at(start + static_cast<std::size_t>(j));
            });
        if (outcome.Failure != CombineFailure::None) {
            ReportFailure(outcome.Failure);
            return false;
        }
        outcome.Result.Solution = false;
        at(k + 1) = std::move(outcome.Result);
        start = k + 1;
    }
    if (std::equal(tail.begin(), tail.end(), entries.begin() + static_cast<std::ptrdiff_t>(base)))
        return true; // the same entry again: nothing to do, nothing to undo

    Step step(*this, index);
    std::move(tail.begin() + static_cast<std::ptrdiff_t>(index - base), tail.end(),
              entries.begin() + static_cast<std::ptrdiff_t>(index));
    // A solution at the end is fresh, as after "=": a range shows its five lines once, and
    // the status line speaks of continuing from it.
    const bool endsOnSolution = IsSolutionSlot(entries, last);
    if (endsOnSolution)
        entries[last].Solution = true;
    if (index == last || endsOnSolution)
        state_.EditingX = !Current().Between;
    unchangedBelow_ = std::min(unchangedBelow_, index);
    RefreshDisplay();
    return true;
}

} // namespace quorvane
