#pragma once

#include "engine/CalcEntry.h"

#include <vector>

namespace quorvane {

// What the memory indicator's tooltip describes: nothing, the number MS saved (with an
// approximate number's margin) or the sum M+ formed (without it).
enum class MemoryTipForm : std::uint8_t { Empty, Saved, Sum };

// Everything the calculator knows. The engine is the only one to change it; presentation
// renders it and the window shows what presentation makes of it.
struct CalcState {
    // The index of an entry is a 16-bit signed number, so the tape holds at most this many.
    static constexpr int MaxEntries = 32768;

    // The tape: numbers at even indices, signs at odd ones; the current entry is the last.
    std::vector<CalcEntry> Entries;
    int CurrentIndex = 0;
    bool EditingX = false; // digits go to the x number (true) or the y number (false)
    bool CalcError = false;
    CalcEntry MemoryEntry;
    bool MemoryIndicator = false; // the indicator shows "M"
    MemoryTipForm MemoryTip = MemoryTipForm::Empty;

    static bool IsNumberSlot(int index) { return index % 2 == 0; }
    // Index of the first entry of the calculation that holds `index`: the one after the "="
    // before it, or 0.
    static int CalculationStart(const std::vector<CalcEntry>& entries, int index) {
        for (int i = index; i >= 0; --i)
            if (entries[static_cast<std::size_t>(i)].Sign == '=')
                return i + 1;
        return 0;
    }
    const CalcEntry& Current() const { return Entries[static_cast<std::size_t>(CurrentIndex)]; }

    bool operator==(const CalcState&) const = default;
};

} // namespace quorvane
