#include "engine/CalcEngine.h"

#include "engine/Messages.h"

#include <algorithm>

namespace quorvane {

CalcEngine::CalcEngine(CalcView& view) : View(view) {
    // A usable tape from the start; Load sets up what the window shows.
    NewTape();
    EditingX = false;
}

void CalcEngine::Load() {
    NewTape();
    MemoryEntry = CalcEntry{};
    MemoryEntry.Exactly = true;
    MemoryEntry.XText = "0";
    MemoryEntry.YText = "0";
    MemoryIndicator = false;
    MemoryTip = MemoryTipForm::Empty;
    unchangedBelow_ = 0;
    UpdateStatus();
}

void CalcEngine::Press(Key key) {
    BeginStep();
    RunKey(key);
    EndStep();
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
    const std::size_t current = static_cast<std::size_t>(CurrentIndex);
    ShowParts parts;
    parts.Tape = true;
    parts.TapeFrom = std::min(unchangedBelow_, current);
    parts.Status = true;
    parts.Memory = memoryToo;
    View.Show(*this, parts);
    unchangedBelow_ = current;
    ClearSolutionMark();
}

void CalcEngine::UpdateStatus() {
    ShowParts parts;
    parts.Status = true;
    View.Show(*this, parts);
    ClearSolutionMark();
}

void CalcEngine::ShowMemory() {
    ShowParts parts;
    parts.Memory = true;
    View.Show(*this, parts);
}

void CalcEngine::ReportFailure(CombineFailure failure) {
    const char* text = nullptr;
    switch (failure) {
    case CombineFailure::None:
        return;
    case CombineFailure::DivisionByZero:
        text = messages::DivisionByZero;
        break;
    case CombineFailure::NoDigits:
        text = messages::NoDigits;
        break;
    case CombineFailure::OutOfRange:
        text = messages::TooLarge;
        break;
    }
    View.ShowMessage(text, MessageButtons::Ok);
}

CalcEntry CalcEngine::CombineEntries(const CalcEntry& accumulator, const CalcEntry& sign,
                                     const CalcEntry& operand) {
    CombineOutcome outcome = CombineRanges(accumulator, sign, operand);
    if (outcome.Failure != CombineFailure::None) {
        ReportFailure(outcome.Failure);
        CalcError = true;
    }
    return std::move(outcome.Result);
}

} // namespace quorvane
