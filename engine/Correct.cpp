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

bool CalcEngine::Correct(std::size_t index, CalcEntry replacement,
                         std::optional<std::string_view> name) {
    if (!IsCorrectable(state_, index))
        return false;
    std::optional<std::string> newName;
    if (name) {
        newName = CleanName(*name);
        if (!newName || (!newName->empty() && !IsNameable(state_, index)))
            return false;
    }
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
    CalcEntry corrected = std::move(replacement);
    corrected.SpareFlag = entries[index].SpareFlag;
    // A correction changes the figure, not the item, unless it is renamed too.
    corrected.Name = newName ? std::move(*newName) : entries[index].Name;
    // A range typed before a sign is put in order by that sign.
    if (number && index < last && corrected.Between &&
        LeadingNumberValue(corrected.YText) < LeadingNumberValue(corrected.XText))
        std::swap(corrected.XText, corrected.YText);

    // The tape as typing the corrected calculation anew gives it: every later solution is
    // worked out again, the ones that later calculations continue from included. Only the
    // entries that change are collected; the tape is untouched until all is worked out.
    std::vector<std::size_t> slots;
    std::vector<CalcEntry> values;
    if (!(corrected == entries[index])) {
        slots.push_back(index);
        values.push_back(corrected);
    }
    // Every solution after the entry is the worked-out one, even where the same entry comes
    // again: digits typed onto a solution that a calculation then continued from are worked
    // out anew.
    std::size_t start = static_cast<std::size_t>(CalculationStart(static_cast<int>(index)));
    const CalcEntry* startEntry = &entries[start]; // what the calculation at `start` begins with
    for (std::size_t k = index + 1; k < last; ++k) {
        if (entries[k].Sign != '=' || CalcState::IsNumberSlot(static_cast<int>(k)))
            continue;
        CombineOutcome outcome =
            FoldCalculation(static_cast<int>(k - start), [&](int j) -> const CalcEntry& {
                const std::size_t at = start + static_cast<std::size_t>(j);
                return at == index ? corrected : at == start ? *startEntry : entries[at];
            });
        if (outcome.Failure != CombineFailure::None) {
            ReportFailure(outcome.Failure);
            return false;
        }
        outcome.Result.Solution = false;
        start = k + 1;
        if (outcome.Result == entries[k + 1]) {
            startEntry = &entries[k + 1];
            continue;
        }
        slots.push_back(k + 1);
        values.push_back(std::move(outcome.Result));
        startEntry = &values.back();
    }
    if (slots.empty())
        return true; // the same entry again: nothing to do, nothing to undo

    Step step(*this, slots);
    for (std::size_t i = 0; i < slots.size(); ++i)
        entries[slots[i]] = std::move(values[i]);
    // A solution at the end is fresh, as after "=": a range shows its five lines once, and
    // the status line speaks of continuing from it.
    const bool endsOnSolution = IsSolutionSlot(entries, last);
    if (endsOnSolution)
        entries[last].Solution = true;
    if (index == last || endsOnSolution)
        state_.EditingX = !Current().Between;
    patched_ = std::move(slots);
    RefreshDisplay();
    return true;
}

} // namespace quorvane
