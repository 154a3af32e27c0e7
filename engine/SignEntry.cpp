#include "engine/CalcEngine.h"

#include "engine/NumberText.h"

#include <utility>

namespace quorvane {
namespace {

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

char OperatorOf(Key key) {
    switch (key) {
    case Key::Plus:
        return '+';
    case Key::Minus:
        return '-';
    case Key::Times:
        return '*';
    default:
        return '/';
    }
}

} // namespace

void CalcEngine::PutCurrentInOrder() {
    CalcEntry& entry = Current();
    if (entry.Between && LeadingNumberValue(entry.YText) < LeadingNumberValue(entry.XText))
        std::swap(entry.XText, entry.YText);
}

void CalcEngine::SignKey(Key key) {
    if (!IsSignKey(key))
        return;
    const bool onNumber = OnNumberSlot();
    if (onNumber && IsBlank(Current().XText))
        return;
    // "=" needs at least a number, a sign and a number in the current calculation.
    const int start = CalculationStart(state_.CurrentIndex);
    if (key == Key::Equals && (start == state_.CurrentIndex || start == state_.CurrentIndex - 1))
        return;
    if (onNumber && !RoomForOneMore())
        return;

    PutCurrentInOrder();
    state_.EditingX = true;
    if (onNumber)
        MoveToNewSlot();

    CalcEntry& sign = Current();
    switch (key) {
    case Key::Definitely:
        sign.Definitely = true;
        break;
    case Key::Possibly:
        sign.Definitely = false;
        if (sign.Sign == '=') {
            sign.Sign = '+';
            sign.Name.clear(); // a name on a sign belongs to its "=" alone
        }
        break;
    case Key::Equals:
        sign.Sign = '=';
        sign.Definitely = true;
        // Solving appends the solution: `sign` is not to be touched after it.
        SolveCalculation();
        state_.CalcError = false;
        break;
    default:
        sign.Sign = OperatorOf(key);
        sign.Name.clear();
        break;
    }
    RefreshDisplay();
}

} // namespace quorvane
