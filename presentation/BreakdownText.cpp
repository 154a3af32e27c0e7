#include "presentation/BreakdownText.h"

#include "engine/NumberText.h"
#include "presentation/NumberFormat.h"
#include "presentation/TapeRender.h"

#include <cmath>

namespace quorvane {

std::string ShownValue(double value) {
    return ShownNumber(ComputedNumberText(value));
}

namespace {

// The tape line of an item on its own: "Between 3 and 5", "Approximately 7 (+-10%)",
// "Possibly +".
std::string ItemText(const std::vector<CalcEntry>& entries, int index) {
    std::string out;
    AppendEntryText(out, entries[static_cast<std::size_t>(index)], index);
    return out;
}

// An item with its step of the calculation, as a bar is labelled: a number after its sign
// ("* Between 3 and 5"), a sign before its number ("Possibly + 2,000"), the first number alone.
std::string ItemLabel(const std::vector<CalcEntry>& entries, const RangeCalculation& calc,
                      int index) {
    const bool sign = (index - calc.Start) % 2 == 1;
    if (!sign && index == calc.Start)
        return ItemText(entries, index);
    const int signAt = sign ? index : index - 1;
    return ItemText(entries, signAt) + " " + ItemText(entries, signAt + 1);
}

// The line on the tape (counting from 1) where the entry at `index` shows.
int TapeLineOf(int index) {
    // Every entry before the current one shows on one line.
    return index + 1;
}

} // namespace

std::string SolutionCaption(const std::vector<CalcEntry>& entries, const RangeCalculation& calc) {
    std::string out = "Line " + std::to_string(TapeLineOf(calc.Solution())) + ": ";
    AppendNumberText(out, entries[static_cast<std::size_t>(calc.Solution())], true);
    return out;
}

namespace {

// A share in percent to one decimal, in the tape's number text.
std::string PercentText(double share) {
    const double tenths = std::round(share * 1000.0) / 10.0;
    return ShownNumber(ComputedNumberText(tenths)) + "%";
}

} // namespace

std::vector<ItemRow> BreakdownRows(const std::vector<CalcEntry>& entries,
                                   const RangeBreakdown& breakdown) {
    std::vector<ItemRow> rows;
    rows.reserve(breakdown.Items().size());
    const Bounds solution = breakdown.Solution();
    const double width = solution.High - solution.Low;
    for (const ItemFigures& item : breakdown.Items()) {
        ItemRow row;
        row.Entry = item.Entry;
        row.Item = ItemText(entries, item.Entry);
        row.Label = ItemLabel(entries, breakdown.Calculation(), item.Entry);
        row.Line = std::to_string(TapeLineOf(item.Entry));
        if (item.Unbounded) {
            row.SwingLow = row.SwingHigh = row.Gain = row.Share = std::string(words::Unbounded);
        } else {
            row.SwingLow = ShownValue(item.Swing.Low);
            row.SwingHigh = ShownValue(item.Swing.High);
            if (item.Settled) {
                row.Gain = ShownValue(item.Gain);
                row.Share = PercentText(width > 0.0 ? item.Gain / width : 0.0);
            } else {
                row.Gain = row.Share = std::string(words::Pending);
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string BreakdownTableText(const std::vector<ItemRow>& rows) {
    std::string out;
    for (std::size_t i = 0; i < std::size(BreakdownColumns); ++i) {
        if (i > 0)
            out += '\t';
        out += BreakdownColumns[i];
    }
    for (const ItemRow& row : rows) {
        out += words::LineBreak;
        for (const std::string* cell :
             {&row.Item, &row.Line, &row.SwingLow, &row.SwingHigh, &row.Gain, &row.Share}) {
            if (cell != &row.Item)
                out += '\t';
            out += *cell;
        }
    }
    return out;
}

} // namespace quorvane
