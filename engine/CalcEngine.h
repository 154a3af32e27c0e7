#pragma once

#include "engine/CalcEntry.h"
#include "engine/CalcWindow.h"
#include "engine/RangeArithmetic.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// The calculator's state and every key operation on it. The tape, memory and flags keep the
// names the whole team uses for them. Rendering is left to a subclass (RefreshDisplay,
// ShownForm), so the engine stays free of presentation and windowing code.
class CalcEngine {
public:
    // The index of an entry is a 16-bit signed number, so the tape holds at most this many.
    static constexpr int MaxEntries = 32768;

    explicit CalcEngine(CalcWindow& window);
    virtual ~CalcEngine() = default;
    CalcEngine(const CalcEngine&) = delete;
    CalcEngine& operator=(const CalcEngine&) = delete;

    // The tape: numbers at even indices, signs at odd ones; the current entry is the last.
    std::vector<CalcEntry> Entries;
    int CurrentIndex = 0;
    bool EditingX = false; // digits go to the x number (true) or the y number (false)
    bool CalcError = false;
    CalcEntry MemoryEntry;
    std::string MemoryTip;

    static bool IsNumberSlot(int index) { return index % 2 == 0; }
    void InitEntry(int index);
    void NewTape();
    // The state the main window sets up when it loads: a new tape and the initial memory.
    void LoadState();

    // Range arithmetic with its report: on a failure the user is told why, CalcError is set,
    // and the returned entry must be discarded.
    CalcEntry CombineEntries(const CalcEntry& accumulator, const CalcEntry& sign,
                             const CalcEntry& operand);
    void SolveCalculation();

    // The keys, by the index of their key array.
    void SignKey(int index);   // 0 Definitely, 1 Possibly, 2 +, 3 -, 4 *, 5 /, 6 =
    void NumberKey(int index); // 0-9 digits, 10 ".", 11 Exactly, 12 Approx., 13 Between, 14 And
    void Backspace();
    void ClearCurrent();
    void ClearCalculation();
    void MemorySave();
    void MemoryReturn();
    void MemoryAdd();
    void MemoryClear();

    // The effect of the margin dialog's buttons on the current number.
    void MarginOk(std::string_view typed);
    void MarginCancel();

    // The margin that OK stores for the typed text: 20 for an empty or zero text.
    static std::int16_t MarginFromText(std::string_view typed);

protected:
    virtual void RefreshDisplay() = 0;
    // How a stored number text is shown to the user ("01234.5" as "1,234.5").
    virtual std::string ShownForm(const std::string& numberText) const = 0;

    CalcWindow& Window;

private:
    CalcEntry& Current() { return Entries[static_cast<std::size_t>(CurrentIndex)]; }
    // Index of the first entry of the calculation that holds `index`.
    int CalculationStart(int index) const;
    // Tells the user and answers false when the tape cannot take one more entry.
    bool RoomForOneMore();
    // Appends a defaulted entry and makes it current.
    void MoveToNewSlot();
    // Takes the current (last) entry off; the one before it becomes current.
    void RemoveLastEntry();
    void PutCurrentInOrder();
    void ReportFailure(CombineFailure failure);
    // The memory indicator's tooltip for a number; the margin part only where MS shows it.
    std::string DescribeMemory(const CalcEntry& entry, bool withMargin) const;
};

} // namespace quorvane
