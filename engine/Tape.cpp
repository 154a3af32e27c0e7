#include "engine/CalcEngine.h"

#include "engine/Messages.h"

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

void CalcEngine::InitEntry(int index) {
    CalcEntry& entry = Entries[static_cast<std::size_t>(index)];
    // The two marks stay as they were.
    const bool spareFlag = entry.SpareFlag;
    const bool solution = entry.Solution;
    entry = FreshEntry();
    entry.SpareFlag = spareFlag;
    entry.Solution = solution;
    EditingX = true;
}

void CalcEngine::NewTape() {
    CurrentIndex = 0;
    Entries.assign(1, CalcEntry{});
    InitEntry(0);
}

int CalcEngine::CalculationStart(int index) const {
    for (int i = index; i >= 0; --i)
        if (Entries[static_cast<std::size_t>(i)].Sign == '=')
            return i + 1;
    return 0;
}

bool CalcEngine::RoomForOneMore() {
    if (static_cast<int>(Entries.size()) < MaxEntries)
        return true;
    View.ShowMessage(messages::TapeFull, MessageButtons::Ok);
    return false;
}

void CalcEngine::MoveToNewSlot() {
    ++CurrentIndex;
    Entries.emplace_back();
    InitEntry(CurrentIndex);
}

void CalcEngine::RemoveLastEntry() {
    Entries.pop_back();
    --CurrentIndex;
}

} // namespace quorvane
