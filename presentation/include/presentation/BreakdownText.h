#pragma once

#include "engine/Breakdown.h"
#include "engine/CalcEntry.h"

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

// Which solution is broken down: "Line 9: Between 2,100 and 6,500".
std::string SolutionCaption(const std::vector<CalcEntry>& entries, const RangeCalculation& calc);

// Swing and gain of an item as the table and the chart show them.
struct ItemRow {
    int Entry = 0;
    std::string Item;      // the item's tape line on its own
    std::string Label;     // with its step: "* Between 3 and 5", "Possibly + 2,000"
    std::string Line;      // its tape line number
    std::string SwingLow;  // or "unbounded"
    std::string SwingHigh; // or "unbounded"
    std::string Gain;      // or "unbounded", or "pending" while not worked out
    std::string Share;     // "36.4%", or as Gain
};
std::vector<ItemRow> BreakdownRows(const std::vector<CalcEntry>& entries,
                                   const RangeBreakdown& breakdown);

// The table as text: a header and one row an item, cells separated by tabs, lines by CR LF.
std::string BreakdownTableText(const std::vector<ItemRow>& rows);

// The table's column headers.
inline constexpr std::string_view BreakdownColumns[] = {"Item",       "Tape line", "Swing low",
                                                        "Swing high", "Gain",      "Share"};

} // namespace quorvane
