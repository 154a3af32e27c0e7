/*
 * Keeps the tape of calculation entries. A fresh entry is a certain, exact zero with a "+" sign,
 * and a reset keeps its SpareFlag and Solution marks. NewTape leaves one such entry. MoveToNewSlot
 * appends a fresh entry and makes it current, and RemoveLastEntry drops it again. RoomForOneMore
 * shows a message once MaxEntries is reached.
 */
#include "engine/CalcEngine.h"

#include "engine/Message.h"

namespace quorvane {

CalcEntry FreshEntry() {
    CalcEntry entry;
    entry.Definitely = true;
    entry.Sign = '+';
    entry.Exactly = true;
    entry.Margin = DefaultMargin;
    entry.XText = "0";
    entry.YText = "0";
    entry.Between = false;
    entry.SpareText1 = "0";
    entry.SpareText2 = "0";
    return entry;
}

void ResetEntry(CalcEntry& entry) {
    // The two marks stay as they were.
    const bool spareFlag = entry.SpareFlag;
    const bool solution = entry.Solution;
    entry = FreshEntry();
    entry.SpareFlag = spareFlag;
    entry.Solution = solution;
}

void CalcEngine::InitEntry(int index) {
    ResetEntry(state_.Entries[static_cast<std::size_t>(index)]);
    state_.EditingX = true;
}

void CalcEngine::NewTape() {
    state_.CurrentIndex = 0;
    // The slot exists before InitEntry resets it by index and sets EditingX.
    state_.Entries.assign(1, CalcEntry{});
    InitEntry(0);
}

int CalcEngine::CalculationStart(int index) const {
    return CalcState::CalculationStart(state_.Entries, index);
}

bool CalcEngine::RoomForOneMore() {
    if (static_cast<int>(state_.Entries.size()) < CalcState::MaxEntries)
        return true;
    View.ShowMessage(Message::TapeFull);
    return false;
}

void CalcEngine::MoveToNewSlot() {
    ++state_.CurrentIndex;
    state_.Entries.emplace_back();
    InitEntry(state_.CurrentIndex);
}

void CalcEngine::RemoveLastEntry() {
    state_.Entries.pop_back();
    --state_.CurrentIndex;
}

} // namespace quorvane
