#pragma once

#include "engine/Breakdown.h"
#include "engine/CalcEntry.h"
#include "presentation/TapeRender.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

namespace words {
inline constexpr std::string_view BreakdownTitle = "Range Breakdown";
inline constexpr std::string_view NoRangeSolution =
    "No range solution on the tape. An exact solution has no uncertain numbers or possible "
    "signs, so nothing makes it wide.";
inline constexpr std::string_view Unbounded = "unbounded";
inline constexpr std::string_view Pending = "pending";
inline constexpr std::string_view NoItems = "Every number and sign of this calculation is certain.";
} // namespace words

// A computed value as the tape shows numbers: grouped, exponent form for large and small ones.
std::string ShownValue(double value);

// A calculation's entries, copied off the tape, from its first number to its solution: what
// reads them later reads its own copy, never a tape that has changed since.
// The first number carries the name it goes by on the tape (a solution continued from, its
// "="'s).
struct CalculationCopy {
    RangeCalculation Calc;
    std::vector<CalcEntry> Entries; // tape indices Calc.Start to Calc.Solution()
    // Names that more than one number of the calculation carries: their items add their line.
    std::set<std::string, std::less<>> SharedNames;
    const CalcEntry& At(int index) const {
        return Entries[static_cast<std::size_t>(index - Calc.Start)];
    }
};
CalculationCopy CopyCalculation(const std::vector<CalcEntry>& entries, RangeCalculation calc);

// Which solution is broken down: "Line 9: Between 2,100 and 6,500".
std::string SolutionCaption(const std::vector<CalcEntry>& entries, const RangeCalculation& calc);
std::string SolutionCaption(const CalculationCopy& calc);

// The calculation's tape lines and its solution on one line, as a saved chart is titled:
// "Between 3 and 5 * Between 700 and 900 Possibly + 2,000 = Between 2,100 and 6,500". A long
// calculation keeps its first and last lines with "…" between them.
std::string CalculationTitle(const CalculationCopy& calc, std::size_t maxLines = 40);

// The table's columns, in order.
enum class BreakdownColumn { Item, Line, SwingLow, SwingHigh, Gain, Share };
inline constexpr std::string_view BreakdownColumns[] = {"Item",       "Tape line", "Swing low",
                                                        "Swing high", "Gain",      "Share"};

// One cell of an item's row, worked out when asked for: the item's tape line on its own (a sign
// with the number it applies to), or its number's name where it has one ("tiles", "Possibly +
// tiles", "tiles (line 5)" when two numbers share it); its tape line number; its swing
// ("unbounded" where so); its gain in the tape's number text and its share of the solution's
// width to one decimal ("pending" while not worked out).
std::string ItemCell(const CalculationCopy& calc, Bounds solution, const ItemFigures& item,
                     BreakdownColumn column);

// A bar's label: the item as its row names it, with its tape line: "line 4: Possibly + 2,000",
// "line 4: Possibly + tiles".
std::string ItemLabel(const CalculationCopy& calc, int entry);

// How much narrower the solution is with the item certain, as the tape writes a number: the
// decimal difference of the two widths the tape writes, to 15 significant digits.
std::string GainText(Bounds solution, Bounds narrow);

// The gain's part of the width to one decimal, "0.5%"; ">99.9%" short of all of it, "<0.1%"
// above none of it.
std::string ShareText(Bounds solution, Bounds narrow);

// Swing and gain of an item as the table and the chart show them.
struct ItemRow {
    int Entry = 0;
    std::string Item;      // the item's tape line on its own: "Possibly + 2,000" for a sign, or
                           // its name: "Possibly + tiles"
    std::string Label;     // with its tape line: "line 4: Possibly + 2,000"
    std::string Line;      // its tape line number
    std::string SwingLow;  // or "unbounded"
    std::string SwingHigh; // or "unbounded"
    std::string Gain;      // or "unbounded", or "pending" while not worked out
    std::string Share;     // "36.4%", or as Gain
};
ItemRow RowOf(const CalculationCopy& calc, Bounds solution, const ItemFigures& item);
std::vector<ItemRow> BreakdownRows(const std::vector<CalcEntry>& entries,
                                   const RangeBreakdown& breakdown);

// The table as text: a header and one row an item, cells separated by tabs, lines by CR LF.
std::string BreakdownTableText(const std::vector<ItemRow>& rows);

// What Copy writes: a heading naming the calculation broken down ("Range Breakdown: Between 3
// and 5 * ... = Between 2,100 and 6,500"), then the table as text.
std::string BreakdownCopyText(const CalculationCopy& calc, const std::vector<ItemRow>& rows);

// What a screen reader hears as the window opens: "Range Breakdown: 3 items; widest Possibly
// + 2,000, gain 2,000, 45.5%". `widest` is the first row, if any; `found` whether there is a
// range solution at all.
std::string BreakdownAnnouncement(bool found, std::size_t items, const ItemRow* widest);

} // namespace quorvane
