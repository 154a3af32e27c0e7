#include "engine/CalcEngine.h"

#include "engine/Messages.h"
#include "engine/NumberText.h"

namespace quorvane {

std::string CalcEngine::DescribeMemory(const CalcEntry& entry, bool withMargin) const {
    std::string tip;
    if (entry.Between) {
        tip = "Between ";
        tip += ShownForm(entry.XText);
        tip += " and ";
        tip += ShownForm(entry.YText);
    } else if (!entry.Exactly) {
        tip = "Approximately ";
        tip += ShownForm(entry.XText);
        if (withMargin) {
            tip += " (+-";
            tip += std::to_string(entry.Margin);
            tip += "%)";
        }
    } else {
        tip = ShownForm(entry.XText);
    }
    return tip;
}

void CalcEngine::MemorySave() {
    if (!IsNumberSlot(CurrentIndex)) {
        Window.ShowMessage(messages::OnlyNumberSaved, MessageButtons::Ok);
        return;
    }
    PutCurrentInOrder();
    RefreshDisplay();
    // Copied after the refresh, which has cleared a fresh solution's mark.
    MemoryEntry = Current();
    Window.SetMemoryText("M");

    MemoryTip = DescribeMemory(Current(), true);
    Window.SetMemoryTooltip(MemoryTip);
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
    // A sum is exact or a range; the margin part is never needed here.
    MemoryTip = DescribeMemory(MemoryEntry, false);
    Window.SetMemoryTooltip(MemoryTip);
}

void CalcEngine::MemoryClear() {
    MemoryEntry.SpareText1 = "0";
    MemoryEntry.SpareText2 = "0";
    MemoryEntry.Between = false;
    MemoryEntry.Exactly = true;
    MemoryEntry.XText = "0";
    MemoryEntry.YText = "0";
    MemoryEntry.Margin = 20;
    Window.SetMemoryText("");
    Window.SetMemoryTooltip("");
}

} // namespace quorvane
