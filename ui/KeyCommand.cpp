/*
 * `Run` sends a `KeyCommand` to the matching `CalcEngine` method, passing the index for the number
 * and sign families. `MapCharacter` turns a typed character into the same commands, so typing and
 * clicking take one path through `Run`.
 */
#include "ui/KeyCommand.h"

#include "engine/CalcEngine.h"

namespace quorvane::ui {

void Run(CalcEngine& calculator, KeyCommand command) {
    switch (command.Family) {
    case KeyFamily::Number:
        calculator.NumberKey(command.Index);
        break;
    case KeyFamily::Sign:
        calculator.SignKey(command.Index);
        break;
    case KeyFamily::Back:
        calculator.Backspace();
        break;
    case KeyFamily::ClearCurrent:
        calculator.ClearCurrent();
        break;
    case KeyFamily::ClearCalculation:
        calculator.ClearCalculation();
        break;
    case KeyFamily::MemorySave:
        calculator.MemorySave();
        break;
    case KeyFamily::MemoryReturn:
        calculator.MemoryReturn();
        break;
    case KeyFamily::MemoryAdd:
        calculator.MemoryAdd();
        break;
    case KeyFamily::MemoryClear:
        calculator.MemoryClear();
        break;
    }
}

std::optional<KeyCommand> MapCharacter(char32_t c) {
    // Digits map straight to number keys 0 to 9 by their distance from `'0'`.
    if (c >= U'0' && c <= U'9')
        return KeyCommand{KeyFamily::Number, static_cast<int>(c - U'0')};
    // Lowercase letters are folded to uppercase by subtracting the case distance; for example,
    // `'e'` becomes `'E'`, and so maps to number key 11.
    if (c >= U'a' && c <= U'z')
        c -= U'a' - U'A'; // letters map alike in both cases
    switch (c) {
    // Character code 8 is the backspace control character.
    case 8:
        return KeyCommand{KeyFamily::Back};
    // Code 13 is the carriage return that Enter produces, so Enter and `'='` both press sign key
    // 6.
    case 13:
    case U'=':
        return KeyCommand{KeyFamily::Sign, 6};
    case U'*':
        return KeyCommand{KeyFamily::Sign, 4};
    case U'+':
        return KeyCommand{KeyFamily::Sign, 2};
    case U'-':
        return KeyCommand{KeyFamily::Sign, 3};
    // Each index here matches the `Keypad` table's entry for the key named in its tooltip; for
    // example, `'.'` is number key 10 there.
    case U'.':
        return KeyCommand{KeyFamily::Number, 10};
    case U'/':
        return KeyCommand{KeyFamily::Sign, 5};
    case U'A':
        return KeyCommand{KeyFamily::Number, 12};
    case U'B':
        return KeyCommand{KeyFamily::Number, 13};
    case U'D':
        return KeyCommand{KeyFamily::Sign, 0};
    case U'E':
        return KeyCommand{KeyFamily::Number, 11};
    case U'N':
        return KeyCommand{KeyFamily::Number, 14};
    case U'P':
        return KeyCommand{KeyFamily::Sign, 1};
    // Any other character, including C and the letters of the memory keys, has no keyboard
    // mapping.
    default:
        return std::nullopt;
    }
}

} // namespace quorvane::ui
