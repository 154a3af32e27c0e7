#include "engine/CalcEngine.h"

#include "engine/Messages.h"
#include "engine/NumberText.h"

namespace quorvane {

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

    const CalcEntry& entry = Current();
    if (entry.Between)
        MemoryTip = "Between " + ShownForm(entry.XText) + " and " + ShownForm(entry.YText);
    else if (!entry.Exactly)
        MemoryTip = "Approximately " + ShownForm(entry.XText) + " (+-" +
                    std::to_string(entry.Margin) + "%)";
    else
        MemoryTip = ShownForm(entry.XText);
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
    if (MemoryEntry.Between)
        MemoryTip =
            "Between " + ShownForm(MemoryEntry.XText) + " and " + ShownForm(MemoryEntry.YText);
    else if (!MemoryEntry.Exactly)
        MemoryTip = "Approximately " + ShownForm(MemoryEntry.XText);
    else
        MemoryTip = ShownForm(MemoryEntry.XText);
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
