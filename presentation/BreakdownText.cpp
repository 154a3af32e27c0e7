/*
 * Turns a range calculation on the tape into the texts of its breakdown: item names, table cells,
 * a tab-separated table and a one-line announcement. BreakdownRows copies the calculation once
 * with CopyCalculation, which also marks names that more than one number uses, and RowOf then
 * fills each column of a row through ItemCell. Gain and share work on bounds as the tape writes
 * them, to 15 significant digits, through a small exact decimal type. DecimalOf reads a bound, Sum
 * and Negated subtract widths without rounding, and Rounded and ValueOf turn the result back into
 * a double.
 */
#include "presentation/BreakdownText.h"

#include "engine/NumberText.h"
#include "presentation/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quorvane {

// Goes through ComputedNumberText so the value shows as a computed number would, grouped by
// ShownNumber: 1234.5 becomes "1,234.5".
std::string ShownValue(double value) {
    return ShownNumber(ComputedNumberText(value));
}

CalculationCopy CopyCalculation(const std::vector<CalcEntry>& entries, RangeCalculation calc) {
    CalculationCopy copy;
    // The copy runs from the calculation's first number through its solution, the entry after the
    // "=", hence the + 1.
    copy.Entries.assign(entries.begin() + calc.Start, entries.begin() + calc.Solution() + 1);
    // The first copied entry's name is set to what NameOfEntry gives for its tape index.
    copy.Entries.front().Name = NameOfEntry(entries, static_cast<std::size_t>(calc.Start));
    copy.Calc = std::move(calc);
    std::set<std::string_view> seen;
    // Only numbers before the "=" are checked, stepping by two over the signs. A name met a second
    // time goes into SharedNames, so both "tiles" entries later show their lines.
    for (int i = copy.Calc.Start; i < copy.Calc.Equals; i += 2) {
        const std::string& name = copy.At(i).Name;
        if (!name.empty() && !seen.insert(name).second)
            copy.SharedNames.insert(name);
    }
    return copy;
}

namespace {

// The line on the tape (counting from 1) where the entry at `index` shows.
int TapeLineOf(int index) {
    // Every entry before the current one shows on one line.
    return index + 1;
}

// An entry as an item names it: its name, with its line when another number has the same
// name; its tape line without a name.
void AppendItemEntry(std::string& out, const CalculationCopy& calc, int index, bool withLine) {
    const std::string& name = calc.At(index).Name;
    // Signs sit at odd indices and always show their figure, as do unnamed numbers.
    if (name.empty() || index % 2 == 1) {
        AppendEntryFigure(out, calc.At(index), index);
        return;
    }
    out += name;
    if (withLine && calc.SharedNames.contains(name))
        out += " (line " + std::to_string(TapeLineOf(index)) + ")";
}

// The tape line of an item on its own: "Between 3 and 5", "Approximately 7 (+-10%)"; a sign
// with the number it applies to, which the next line holds: "Possibly + 2,000". A named number
// goes by its name: "tiles", "Possibly + tiles". `withLine` false: the caller shows the line.
std::string ItemText(const CalculationCopy& calc, int index, bool withLine = true) {
    std::string out;
    AppendItemEntry(out, calc, index, withLine);
    // A sign also shows the number after it, unless that index is the "=" or beyond.
    if (index % 2 == 1 && index + 1 < calc.Calc.Equals) {
        out += ' ';
        AppendItemEntry(out, calc, index + 1, withLine);
    }
    return out;
}

// An exact decimal, Digits * 10^Exponent with its sign; Digits has no leading zero.
struct Decimal {
    bool Negative = false;
    std::string Digits; // empty for zero
    int Exponent = 0;
};

// A bound as the tape writes it: its 15 significant digits, exactly.
Decimal DecimalOf(double value) {
    Decimal d;
    if (value == 0.0 || !std::isfinite(value))
        return d;
    char buffer[40];
    // Scientific form with 14 fractional digits gives 15 significant digits; for example, 1234.5
    // writes "1.23450000000000e+03".
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    std::string_view sci(buffer, static_cast<std::size_t>(end - buffer));
    d.Negative = sci.front() == '-';
    if (d.Negative)
        sci.remove_prefix(1);
    const std::size_t e = sci.find('e');
    for (char c : sci.substr(0, e))
        if (c != '.')
            d.Digits += c;
    std::string_view exponent = sci.substr(e + 1);
    if (exponent.starts_with('+'))
        exponent.remove_prefix(1);
    int power = 0;
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), power);
    // The exponent moves from the first digit to the last. For 1234.5 the digits are
    // 123450000000000 and the power is 3, so Exponent is 3 - 15 + 1 = -11.
    d.Exponent = power - static_cast<int>(d.Digits.size()) + 1;
    return d;
}

// Magnitudes of a and b written out to the same exponent, most significant digit first.
std::pair<std::string, std::string> Aligned(const Decimal& a, const Decimal& b, int exponent) {
    // exponent is at most each operand's Exponent, so no zero count is negative. Left padding to
    // one width lets string comparison order magnitudes: 12 and 5 at -1 give "120" and "005".
    std::string x = a.Digits + std::string(static_cast<std::size_t>(a.Exponent - exponent), '0');
    std::string y = b.Digits + std::string(static_cast<std::size_t>(b.Exponent - exponent), '0');
    const std::size_t width = std::max(x.size(), y.size());
    x.insert(0, width - x.size(), '0');
    y.insert(0, width - y.size(), '0');
    return {x, y};
}

Decimal Normalized(bool negative, std::string digits, int exponent) {
    // All zeros is zero, an empty Digits. Otherwise leading zeros go and trailing zeros move into
    // the exponent: "0120" at -1 becomes 12 at 0.
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return {};
    digits.erase(0, first);
    while (digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    return {negative, std::move(digits), exponent};
}

// a + b, exactly.
Decimal Sum(const Decimal& a, const Decimal& b) {
    // A zero operand gives the other one unchanged, trailing zeros included.
    if (a.Digits.empty())
        return b;
    if (b.Digits.empty())
        return a;
    const int exponent = std::min(a.Exponent, b.Exponent);
    auto [x, y] = Aligned(a, b, exponent);
    std::string out(x.size() + 1, '0');
    bool negative = a.Negative;
    if (a.Negative == b.Negative) {
        int carry = 0;
        for (std::size_t i = x.size(); i-- > 0;) {
            const int s = (x[i] - '0') + (y[i] - '0') + carry;
            out[i + 1] = static_cast<char>('0' + s % 10);
            carry = s / 10;
        }
        out[0] = static_cast<char>('0' + carry);
    } else {
        if (x < y) {
            std::swap(x, y);
            negative = b.Negative;
        }
        int borrow = 0;
        for (std::size_t i = x.size(); i-- > 0;) {
            int s = (x[i] - '0') - (y[i] - '0') - borrow;
            borrow = s < 0;
            out[i + 1] = static_cast<char>('0' + s + 10 * borrow);
        }
    }
    return Normalized(negative, std::move(out), exponent);
}

Decimal Negated(Decimal d) {
    // Zero stays non-negative, so a negated zero never tests as negative.
    d.Negative = !d.Negative && !d.Digits.empty();
    return d;
}

// The decimal as the nearest double, through its text; it is read back to 15 digits.
double ValueOf(const Decimal& d) {
    if (d.Digits.empty())
        return 0.0;
    std::string text = d.Negative ? "-" : "";
    // Seventeen significant digits are kept and the dropped ones raise the exponent instead. For
    // example, "12345" at -2 reads as "12345e-2", which is 123.45.
    text += d.Digits.substr(0, 17);
    const int exponent = d.Exponent + static_cast<int>(d.Digits.size()) -
                         static_cast<int>(std::min<std::size_t>(d.Digits.size(), 17));
    text += 'e';
    text += std::to_string(exponent);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The width of a range as the tape writes its bounds, exactly.
Decimal WidthOf(Bounds b) {
    return Sum(DecimalOf(b.High), Negated(DecimalOf(b.Low)));
}

// Rounds to 15 significant digits, half away from zero.
Decimal Rounded(Decimal d) {
    if (d.Digits.size() <= 15)
        return d;
    // The 16th digit decides. A carry runs through trailing 9s, and fifteen 9s become a 1 followed
    // by zeros, which Normalized folds into the exponent.
    const bool up = d.Digits[15] >= '5';
    const int dropped = static_cast<int>(d.Digits.size()) - 15;
    std::string digits = d.Digits.substr(0, 15);
    if (up) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(0, "1");
        else
            ++digits[i - 1];
    }
    return Normalized(d.Negative, std::move(digits), d.Exponent + dropped);
}

} // namespace

// The gain is the solution's width less the narrowed width, both exact at the tape's 15 digits,
// then rounded to 15 digits.
std::string GainText(Bounds solution, Bounds narrow) {
    const Decimal gain = Rounded(Sum(WidthOf(solution), Negated(WidthOf(narrow))));
    // Range arithmetic is inclusion-monotone: only a rounding step could make it negative.
    return ShownValue(gain.Negative ? 0.0 : ValueOf(gain));
}

// The gain as a share of the solution's width, in tenths of a percent: width 10 and gain 2.5 give
// tenths 250, "25.0%". A zero or negative width or gain gives "0.0%", and a narrowed range of no
// width gives "100.0%". A share rounding to 100% or 0% without being either shows ">99.9%" or
// "<0.1%".
std::string ShareText(Bounds solution, Bounds narrow) {
    const Decimal width = WidthOf(solution);
    const Decimal gain = Sum(width, Negated(WidthOf(narrow)));
    if (width.Digits.empty() || width.Negative || gain.Digits.empty() || gain.Negative)
        return "0.0%";
    if (narrow.High == narrow.Low)
        return "100.0%";
    const double share = ValueOf(gain) / ValueOf(width);
    const long long tenths = std::llround(share * 1000.0);
    if (tenths >= 1000)
        return ">99.9%";
    if (tenths <= 0)
        return "<0.1%";
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%";
}

// The solution's tape line and its number, written with the flag the CSV export passes for its
// one-line form.
std::string SolutionCaption(const CalculationCopy& calc) {
    std::string out = "Line " + std::to_string(TapeLineOf(calc.Calc.Solution())) + ": ";
    AppendNumberText(out, calc.At(calc.Calc.Solution()), true);
    return out;
}

// The same caption read straight from the tape's entries, without a CalculationCopy.
std::string SolutionCaption(const std::vector<CalcEntry>& entries, const RangeCalculation& calc) {
    std::string out = "Line " + std::to_string(TapeLineOf(calc.Solution())) + ": ";
    AppendNumberText(out, entries[static_cast<std::size_t>(calc.Solution())], true);
    return out;
}

// Past maxLines, the title keeps the first maxLines / 2 lines, an ellipsis, then the last lines up
// to the "=". For Start 0, Equals 20 and maxLines 8, head is 4; i then jumps to 16, and the loop's
// increment shows 17 to 20.
std::string CalculationTitle(const CalculationCopy& calc, std::size_t maxLines) {
    const int first = calc.Calc.Start;
    const int last = calc.Calc.Equals; // the "=" line; the solution follows
    const auto lines = static_cast<std::size_t>(last - first + 1);
    const std::size_t head = lines > maxLines ? maxLines / 2 : lines;
    std::string out;
    for (int i = first; i <= last; ++i) {
        const auto k = static_cast<std::size_t>(i - first);
        if (k == head && lines > maxLines) {
            out += " \u2026";
            i = last - static_cast<int>(maxLines - head);
            continue;
        }
        if (!out.empty())
            out += ' ';
        AppendEntryFigure(out, calc.At(i), i);
    }
    out += ' ';
    AppendNumberText(out, calc.At(calc.Calc.Solution()), false);
    return out;
}

std::string ItemLabel(const CalculationCopy& calc, int entry) {
    // The label leaves out the "(line n)" mark, since it begins with the line itself.
    return "line " + std::to_string(TapeLineOf(entry)) + ": " + ItemText(calc, entry, false);
}

std::string ItemCell(const CalculationCopy& calc, Bounds solution, const ItemFigures& item,
                     BreakdownColumn column) {
    // Item and Line are filled even for an unbounded item; every figure column then reads
    // Unbounded. Gain and share read Pending until the item is Settled.
    switch (column) {
    case BreakdownColumn::Item:
        return ItemText(calc, item.Entry);
    case BreakdownColumn::Line:
        return std::to_string(TapeLineOf(item.Entry));
    default:
        break;
    }
    if (item.Unbounded)
        return std::string(words::Unbounded);
    switch (column) {
    case BreakdownColumn::SwingLow:
        return ShownValue(item.Swing.Low);
    case BreakdownColumn::SwingHigh:
        return ShownValue(item.Swing.High);
    case BreakdownColumn::Gain:
        return item.Settled ? GainText(solution, item.Narrow) : std::string(words::Pending);
    default:
        return item.Settled ? ShareText(solution, item.Narrow) : std::string(words::Pending);
    }
}

ItemRow RowOf(const CalculationCopy& calc, Bounds solution, const ItemFigures& item) {
    ItemRow row;
    row.Entry = item.Entry;
    row.Item = ItemCell(calc, solution, item, BreakdownColumn::Item);
    row.Label = ItemLabel(calc, item.Entry);
    row.Line = ItemCell(calc, solution, item, BreakdownColumn::Line);
    row.SwingLow = ItemCell(calc, solution, item, BreakdownColumn::SwingLow);
    row.SwingHigh = ItemCell(calc, solution, item, BreakdownColumn::SwingHigh);
    row.Gain = ItemCell(calc, solution, item, BreakdownColumn::Gain);
    row.Share = ItemCell(calc, solution, item, BreakdownColumn::Share);
    return row;
}

std::vector<ItemRow> BreakdownRows(const std::vector<CalcEntry>& entries,
                                   const RangeBreakdown& breakdown) {
    // One copy serves every row, so names and shared-name marks are worked out once.
    const CalculationCopy calc = CopyCalculation(entries, breakdown.Calculation());
    std::vector<ItemRow> rows;
    rows.reserve(breakdown.Items().size());
    for (const ItemFigures& item : breakdown.Items())
        rows.push_back(RowOf(calc, breakdown.Solution(), item));
    return rows;
}

std::string BreakdownTableText(const std::vector<ItemRow>& rows) {
    std::string out;
    // A header row of column names, then one line per row; cells are tab-separated and the text
    // ends without a line break.
    for (std::size_t i = 0; i < std::size(BreakdownColumns); ++i) {
        if (i > 0)
            out += '\t';
        out += BreakdownColumns[i];
    }
    for (const ItemRow& row : rows) {
        out += words::LineBreak;
        // Cells in column order; Entry and Label are not part of the table.
        for (const std::string* cell :
             {&row.Item, &row.Line, &row.SwingLow, &row.SwingHigh, &row.Gain, &row.Share}) {
            if (cell != &row.Item)
                out += '\t';
            out += *cell;
        }
    }
    return out;
}

std::string BreakdownCopyText(const CalculationCopy& calc, const std::vector<ItemRow>& rows) {
    std::string out(words::BreakdownTitle);
    out += ": ";
    out += CalculationTitle(calc);
    out += words::LineBreak;
    out += BreakdownTableText(rows);
    return out;
}

// Sums up the breakdown on one line: 3 items, with widest "tiles" at gain 2 and share 25.0%, give
// the title, then ": 3 items; widest tiles, gain 2, 25.0%". Without a widest row only the count
// follows. An unbounded widest row says so, and a pending share is left out.
std::string BreakdownAnnouncement(bool found, std::size_t items, const ItemRow* widest) {
    std::string out(words::BreakdownTitle);
    if (!found)
        return out + ": no range solution on the tape";
    out += ": " + std::to_string(items) + (items == 1 ? " item" : " items");
    if (!widest)
        return out;
    out += "; widest " + widest->Item;
    if (widest->Gain == words::Unbounded)
        return out + ", unbounded";
    return out + ", gain " + widest->Gain +
           (widest->Share == words::Pending ? std::string() : ", " + widest->Share);
}

} // namespace quorvane
