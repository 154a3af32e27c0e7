/*
 * Editing keys on the current entry: Backspace removes one character, and CE and C remove the
 * entry or the tape. Each ends by redrawing.
 */
#include "engine/CalcEngine.h"

namespace quorvane {
namespace {

// "0" alone is an empty number: nothing left to delete.
bool HasCharactersToDelete(const std::string& text) {
    return text.size() > 1;
}

// A one-digit negative number loses its minus sign with its digit.
void DeleteFromText(std::string& text) {
    // "0-5" becomes "0" rather than "0-"; "012" becomes "01".
    if (text.size() == 3 && text.starts_with("0-"))
        text.erase(1);
    else
        text.pop_back();
}

} // namespace

void CalcEngine::Backspace() {
    if (!OnNumberSlot()) {
        ClearCurrent();
        return;
    }
    CalcEntry& entry = Current();
    const bool x = HasCharactersToDelete(entry.XText);
    const bool y = HasCharactersToDelete(entry.YText);
    // In a range, the side being typed loses a character first. Otherwise x loses one and becomes
    // the side being edited, and only then y.
    if (entry.Between && (x || y)) {
        if (!state_.EditingX && y) {
            DeleteFromText(entry.YText);
        } else if (x) {
            state_.EditingX = true;
            DeleteFromText(entry.XText);
        } else {
            state_.EditingX = false;
            DeleteFromText(entry.YText);
        }
    } else if (!entry.Between && x) {
        DeleteFromText(entry.XText);
    } else {
        // With nothing left to delete, Backspace removes the entry as CE would.
        ClearCurrent();
        return;
    }
    RefreshDisplay();
}

void CalcEngine::ClearCurrent() {
    if (state_.CurrentIndex == 0) {
        InitEntry(0);
    } else {
        RemoveLastEntry();
        // Going back onto a range resumes typing on its y side.
        state_.EditingX = !Current().Between;
    }
    RefreshDisplay();
}

void CalcEngine::ClearCalculation() {
    ReplaceTape({});
    NewTape();
    RefreshDisplay();
}

} // namespace quorvane
