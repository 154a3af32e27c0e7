/*
 * Handles the number keys on the current entry. After a sign it first moves to a new slot, then
 * either changes the entry's kind (exact, approximate by a percent margin, or between two
 * numbers), switches typing to the y number, or appends a digit or point to the text being typed.
 * A margin from the dialog is one or two digits from 1 to 99; anything else gives DefaultMargin.
 */
#include "engine/CalcEngine.h"
#include "engine/Margin.h"

#include <optional>

namespace quorvane {

void CalcEngine::NumberKey(Key key) {
    if (!IsNumberKey(key))
        return;
    if (!OnNumberSlot()) {
        // A sign without an operator takes no number after it.
        const char sign = Current().Sign;
        if (sign == ' ' || sign == '\0')
            return;
        // A full tape ignores the key, with nothing redrawn.
        if (!RoomForOneMore())
            return;
        MoveToNewSlot();
    }

    CalcEntry& entry = Current();
    switch (key) {
    case Key::Exactly:
        entry.Exactly = true;
        entry.Between = false;
        entry.Margin = DefaultMargin;
        entry.YText = "0";
        state_.EditingX = true; // the y number is gone: digits must not go there unseen
        break;
    case Key::Approx: {
        // No text means the dialog was cancelled, and the entry falls back to exact.
        std::optional<std::string> typed = View.AskMargin(entry.Margin);
        if (typed)
            MarginOk(*typed);
        else
            MarginCancel();
        break;
    }
    case Key::Between:
        entry.Exactly = false;
        entry.Between = true;
        state_.EditingX = true;
        entry.Margin = DefaultMargin;
        break;
    case Key::And:
        // Outside a range there is no y number to type, so the key does nothing.
        if (entry.Between)
            state_.EditingX = false;
        break;
    default: {
        std::string& target = state_.EditingX ? entry.XText : entry.YText;
        if (key == Key::Point) {
            if (target.find('.') == std::string::npos)
                target += '.';
        } else if (key == Key::D0) {
            // A text of one character has no digits yet past its first, so a leading zero is not
            // typed: "0" stays "0", while "0." becomes "0.0".
            if (target.size() > 1)
                target += '0';
        } else {
            target += static_cast<char>('0' + DigitOf(key));
        }
        break;
    }
    }
    RefreshDisplay();
}

std::optional<std::int16_t> MarginOfDigits(std::string_view digits) {
    // Examples: "7" gives 7 and "05" gives 5, while "100", "0", "00" and "a" give nothing.
    if (digits.empty() || digits.size() > 2)
        return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value == 0)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

std::int16_t MarginFromText(std::string_view typed) {
    return MarginOfDigits(typed).value_or(DefaultMargin);
}

void CalcEngine::MarginOk(std::string_view typed) {
    CalcEntry& entry = Current();
    entry.Exactly = false;
    entry.Between = false;
    // A margin that cannot be read becomes DefaultMargin, and the entry stays approximate.
    entry.Margin = MarginFromText(typed);
    entry.YText = "0";
    state_.EditingX = true;
}

void CalcEngine::MarginCancel() {
    CalcEntry& entry = Current();
    // The margin and the y text are left as they were; being exact, the entry no longer reads
    // them.
    entry.Exactly = true;
    entry.Between = false;
    state_.EditingX = true;
}

} // namespace quorvane
