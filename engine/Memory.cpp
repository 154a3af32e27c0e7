#include "engine/CalcEngine.h"

#include "engine/Messages.h"

namespace quorvane {

void CalcEngine::MemorySave() {
    if (!IsNumberSlot(CurrentIndex)) {
        View.ShowMessage(messages::OnlyNumberSaved, MessageButtons::Ok);
        return;
    }
    PutCurrentInOrder();
    RefreshDisplay();
    // Copied after the refresh, which has ended a fresh solution's first showing.
    MemoryEntry = Current();
    MemoryIndicator = true;
    MemoryTip = MemoryTipForm::Saved;
    ShowMemory();
}

void CalcEngine::MemoryReturn() {
    if (!IsNumberSlot(CurrentIndex)) {
        if (!RoomForOneMore())
            return;
        MoveToNewSlot();
    }
    Current() = MemoryEntry;
    RefreshDisplay();
}

void CalcEngine::MemoryAdd() {
    CalcEntry plus;
    plus.Definitely = true;
    plus.Sign = '+';
    CalcEntry sum = CombineEntries(MemoryEntry, plus, Current());
    if (CalcError) {
        // The memory keeps its number; the message has said why nothing was added.
        CalcError = false;
        return;
    }
    MemoryEntry = std::move(sum);
    MemoryTip = MemoryTipForm::Sum;
    ShowMemory();
}

void CalcEngine::MemoryClear() {
    MemoryEntry.SpareText1 = "0";
    MemoryEntry.SpareText2 = "0";
    MemoryEntry.Between = false;
    MemoryEntry.Exactly = true;
    MemoryEntry.XText = "0";
    MemoryEntry.YText = "0";
    MemoryEntry.Margin = DefaultMargin;
    MemoryIndicator = false;
    MemoryTip = MemoryTipForm::Empty;
    ShowMemory();
}

} // namespace quorvane
