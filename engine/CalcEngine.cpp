#include "engine/CalcEngine.h"

#include "engine/Messages.h"

namespace quorvane {

CalcEngine::CalcEngine(CalcWindow& window) : Window(window) {
    // A usable tape from the start; LoadState sets up what the window shows.
    NewTape();
    EditingX = false;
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
    Window.ShowMessage(text, MessageButtons::Ok);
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
