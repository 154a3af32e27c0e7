#include "engine/CalcEngine.h"

#include "engine/NumberText.h"

#include <utility>

namespace quorvane {
namespace {

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

constexpr char Operators[] = {'+', '-', '*', '/'};

} // namespace

void CalcEngine::PutCurrentInOrder() {
    CalcEntry& entry = Current();
    if (entry.Between && LeadingNumberValue(entry.YText) < LeadingNumberValue(entry.XText))
        std::swap(entry.XText, entry.YText);
}

void CalcEngine::SignKey(int index) {
    if (index < 0 || index > 6)
        return;
    const bool onNumber = IsNumberSlot(CurrentIndex);
    if (onNumber && IsBlank(Current().XText))
        return;
    // "=" needs at least a number, a sign and a number in the current calculation.
    const int start = CalculationStart(CurrentIndex);
    if (index == 6 && (start == CurrentIndex || start == CurrentIndex - 1))
        return;
    if (onNumber && !RoomForOneMore())
        return;

    PutCurrentInOrder();
    EditingX = true;
    if (onNumber)
        MoveToNewSlot();

    CalcEntry& sign = Current();
    switch (index) {
    case 0:
        sign.Definitely = true;
        break;
    case 1:
        sign.Definitely = false;
        if (sign.Sign == '=')
            sign.Sign = '+';
        break;
    case 6:
        sign.Sign = '=';
        sign.Definitely = true;
        SolveCalculation();
        CalcError = false;
        break;
    default:
        sign.Sign = Operators[index - 2];
        break;
    }
    RefreshDisplay();
}

} // namespace quorvane
