#include "engine/CalcEngine.h"

#include "engine/Message.h"

namespace quorvane {

void CalcEngine::MemorySave() {
    if (!OnNumberSlot()) {
        View.ShowMessage(Message::OnlyNumberSaved);
        return;
    }
    PutCurrentInOrder();
    RefreshDisplay();
    // Copied after the refresh, which has ended a fresh solution's first showing.
    state_.MemoryEntry = Current();
    state_.MemoryEntry.Name.clear(); // the memory holds a number, not an item of the estimate
    state_.MemoryIndicator = true;
    state_.MemoryTip = MemoryTipForm::Saved;
    ShowMemory();
}

void CalcEngine::MemoryReturn() {
    if (!OnNumberSlot()) {
        if (!RoomForOneMore())
            return;
        MoveToNewSlot();
    }
    Current() = state_.MemoryEntry;
    Current().Name.clear();
    RefreshDisplay();
}

void CalcEngine::MemoryAdd() {
    CalcEntry plus;
    plus.Definitely = true;
    plus.Sign = '+';
    CalcEntry sum = CombineEntries(state_.MemoryEntry, plus, Current());
    if (state_.CalcError) {
        // The memory keeps its number; the message has said why nothing was added.
        state_.CalcError = false;
        return;
    }
    // On a sign the operand is a zero: where that leaves the stored number as it was, nothing
    // changes, and there is nothing to undo.
    const CalcEntry& kept = state_.MemoryEntry;
    if (!OnNumberSlot() && sum.Exactly == kept.Exactly && sum.Between == kept.Between &&
        sum.XText == kept.XText && sum.YText == kept.YText)
        return;
    state_.MemoryEntry = std::move(sum);
    state_.MemoryTip = MemoryTipForm::Sum;
    ShowMemory();
}

void CalcEngine::MemoryClear() {
    state_.MemoryEntry.SpareText1 = "0";
    state_.MemoryEntry.SpareText2 = "0";
    state_.MemoryEntry.Between = false;
    state_.MemoryEntry.Exactly = true;
    state_.MemoryEntry.XText = "0";
    state_.MemoryEntry.YText = "0";
    state_.MemoryEntry.Margin = DefaultMargin;
    state_.MemoryIndicator = false;
    state_.MemoryTip = MemoryTipForm::Empty;
    ShowMemory();
}

} // namespace quorvane
