/*
 * Sets up and resets the engine's state, dispatches each key to its operation, and sends the tape,
 * status and memory to the view. ShowTape tracks which entries changed since the last showing, so
 * only those are redrawn.
 */
#include "engine/CalcEngine.h"

#include "engine/Message.h"

#include <algorithm>

namespace quorvane {

CalcEngine::CalcEngine(CalcView& view, std::size_t historyBudget, DocumentHandle document)
    : View(view), history_(historyBudget), document_(std::move(document)) {
    // A usable tape from the start; Load sets up what the window shows.
    NewTape();
    state_.EditingX = false;
}

void CalcEngine::Load() {
    // Memory is reset to an exact zero with no indicator. unchangedBelow_ 0 makes the next tape
    // showing redraw from the first entry.
    NewTape();
    state_.MemoryEntry = CalcEntry{};
    state_.MemoryEntry.Exactly = true;
    state_.MemoryEntry.XText = "0";
    state_.MemoryEntry.YText = "0";
    state_.MemoryIndicator = false;
    state_.MemoryTip = MemoryTipForm::Empty;
    unchangedBelow_ = 0;
    UpdateStatus();
}

void CalcEngine::Press(Key key) {
    // The Step is constructed before the key runs and destroyed after it, so it brackets the whole
    // operation. Keys that match no case do nothing.
    Step step(*this);
    RunKey(key);
}

void CalcEngine::RunKey(Key key) {
    if (IsNumberKey(key)) {
        NumberKey(key);
        return;
    }
    if (IsSignKey(key)) {
        SignKey(key);
        return;
    }
    switch (key) {
    case Key::Back:
        Backspace();
        break;
    case Key::CE:
        ClearCurrent();
        break;
    case Key::C:
        ClearCalculation();
        break;
    case Key::MS:
        MemorySave();
        break;
    case Key::MR:
        MemoryReturn();
        break;
    case Key::MPlus:
        MemoryAdd();
        break;
    case Key::MC:
        MemoryClear();
        break;
    default:
        break;
    }
}

void CalcEngine::RefreshDisplay() {
    ShowTape(false);
}

void CalcEngine::ShowTape(bool memoryToo) {
    const std::size_t current = static_cast<std::size_t>(state_.CurrentIndex);
    ShowParts parts;
    parts.Tape = true;
    // Redraws from the first entry that may have changed. With unchangedBelow_ 10, current 12 and
    // patched {4, 8}, the tape is drawn from 4, and not only the patched entries, because 10 < 12.
    parts.TapeFrom = std::min(unchangedBelow_, current);
    if (!patched_.empty()) {
        // Only these and the current entry changed, unless more has since the last showing.
        if (unchangedBelow_ >= current)
            parts.TapeOnly = &patched_;
        parts.TapeFrom = std::min(parts.TapeFrom, patched_.front());
        parts.Corrected = patched_.front();
    }
    parts.Status = true;
    parts.Memory = memoryToo;
    View.Show(state_, parts);
    // This is cleared only after Show, because TapeOnly points into it.
    patched_.clear();
    unchangedBelow_ = current;
    shownFresh_ = Current().Solution;
    ClearSolutionMark();
}

void CalcEngine::UpdateStatus() {
    ShowParts parts;
    parts.Status = true;
    View.Show(state_, parts);
    ClearSolutionMark();
}

void CalcEngine::ShowMemory() {
    ShowParts parts;
    parts.Memory = true;
    View.Show(state_, parts);
}

// OutOfRange is reported as TooLarge. None shows nothing.
void CalcEngine::ReportFailure(CombineFailure failure) {
    switch (failure) {
    case CombineFailure::None:
        return;
    case CombineFailure::DivisionByZero:
        View.ShowMessage(Message::DivisionByZero);
        return;
    case CombineFailure::NoDigits:
        View.ShowMessage(Message::NoDigits);
        return;
    case CombineFailure::OutOfRange:
        View.ShowMessage(Message::TooLarge);
        return;
    }
}

CalcEntry CalcEngine::CombineEntries(const CalcEntry& accumulator, const CalcEntry& sign,
                                     const CalcEntry& operand) {
    // The result is returned even after a failure. The caller checks CalcError before using it.
    CombineOutcome outcome = CombineRanges(accumulator, sign, operand);
    if (outcome.Failure != CombineFailure::None) {
        ReportFailure(outcome.Failure);
        state_.CalcError = true;
    }
    return std::move(outcome.Result);
}

} // namespace quorvane
