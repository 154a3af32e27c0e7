#include "engine/CalcEngine.h"

#include <optional>

namespace quorvane {

void CalcEngine::NumberKey(Key key) {
    if (!IsNumberKey(key))
        return;
    if (!IsNumberSlot(CurrentIndex)) {
        // A sign without an operator takes no number after it.
        const char sign = Current().Sign;
        if (sign == ' ' || sign == '\0')
            return;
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
        EditingX = true; // the y number is gone: digits must not go there unseen
        break;
    case Key::Approx: {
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
        EditingX = true;
        entry.Margin = DefaultMargin;
        break;
    case Key::And:
        if (entry.Between)
            EditingX = false;
        break;
    default: {
        std::string& target = EditingX ? entry.XText : entry.YText;
        if (key == Key::Point) {
            if (target.find('.') == std::string::npos)
                target += '.';
        } else if (key == Key::D0) {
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

std::int16_t CalcEngine::MarginFromText(std::string_view typed) {
    // The dialog lets only one or two digits through; anything else counts as no margin.
    if (typed.empty() || typed.size() > 2)
        return DefaultMargin;
    int value = 0;
    for (char c : typed) {
        if (c < '0' || c > '9')
            return DefaultMargin;
        value = value * 10 + (c - '0');
    }
    return static_cast<std::int16_t>(value == 0 ? DefaultMargin : value);
}

void CalcEngine::MarginOk(std::string_view typed) {
    CalcEntry& entry = Current();
    entry.Exactly = false;
    entry.Between = false;
    entry.Margin = MarginFromText(typed);
    entry.YText = "0";
    EditingX = true;
}

void CalcEngine::MarginCancel() {
    CalcEntry& entry = Current();
    entry.Exactly = true;
    entry.Between = false;
    EditingX = true;
}

} // namespace quorvane
