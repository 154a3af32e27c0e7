/*
 * Writes the tape as CSV text: a header, then one row per entry with its line, name, kind, shown
 * text and, for numbers with readable bounds, the low and high bound. Fields are quoted only when
 * they hold a comma, quote or line break. Text that a spreadsheet could take as a formula gets an
 * apostrophe in front.
 */
#include "presentation/TapeCsv.h"

#include "engine/RangeArithmetic.h"
#include "presentation/TapeRender.h"
#include "presentation/TapeWords.h"

#include <array>
#include <charconv>

namespace quorvane {

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string field = "\"";
    // A quote inside the field is doubled.
    for (char c : text) {
        if (c == '"')
            field += '"';
        field += c;
    }
    field += '"';
    return field;
}

bool StartsLikeFormula(std::string_view text) {
    // These first characters can start a formula in a spreadsheet.
    return !text.empty() &&
           std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

std::string CsvTextField(std::string_view text) {
    if (!StartsLikeFormula(text))
        return CsvField(text);
    std::string guarded = "'";
    guarded += text;
    return CsvField(guarded);
}

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number as the tape writes one and a spreadsheet reads it: an optional "-", digits grouped
// by commas in threes or not at all, an optional fraction, an optional exponent; at least one
// digit before the exponent.
bool ReadsAsNumber(std::string_view text) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        return i - from;
    };
    if (i < text.size() && text[i] == '-')
        ++i;
    // Comma groups of three count only after a first group of one to three digits: "1,234.5" reads
    // as a number, "12,34" and "1234,567" do not.
    std::size_t mantissa = digits();
    if (mantissa > 0 && mantissa <= 3) {
        while (i < text.size() && text[i] == ',') {
            ++i;
            if (digits() != 3)
                return false;
        }
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // A lone "." or "-" has no digit and is rejected.
    if (mantissa == 0)
        return false;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == text.size();
}

} // namespace

std::string CsvEntryField(std::string_view shown) {
    // One-character texts, such as a sign, and numbers pass without the apostrophe, so "-5" stays
    // a number. Any other shown text starting with "-" is guarded.
    if (shown.size() == 1 || ReadsAsNumber(shown))
        return CsvField(shown);
    return CsvTextField(shown);
}

std::string CsvNumber(double value) {
    // Writes 15 significant digits in the general form, so 0.1 + 0.2 writes "0.3". Zero, negative
    // zero included, is written "0".
    if (value == 0)
        return "0"; // never "-0"
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 15);
    return std::string(buffer.data(), result.ptr);
}

std::string TapeCsv(const std::vector<CalcEntry>& entries) {
    std::string csv(CsvHeader);
    csv += words::LineBreak;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CalcEntry& entry = entries[i];
        const bool number = i % 2 == 0;
        // A solution is a number right after an "=" sign.
        const bool solution = number && i > 0 && entries[i - 1].Sign == words::Equals;
        std::string shown;
        if (number)
            AppendNumberText(shown, entry, true); // one line, a fresh solution too
        else
            AppendEntryFigure(shown, entry, static_cast<int>(i));

        csv += std::to_string(i + 1);
        csv += ',';
        csv += CsvTextField(NameOfEntry(entries, i)); // a solution goes by its "="'s name
        csv += ',';
        csv += solution ? "solution" : number ? "number" : "sign";
        csv += ',';
        csv += CsvEntryField(shown);
        csv += ',';
        Bounds bounds;
        if (number && EntryBounds(entry, bounds) == CombineFailure::None) {
            csv += CsvNumber(bounds.Low);
            csv += ',';
            csv += CsvNumber(bounds.High);
        } else {
            // Without bounds, one comma leaves both bound fields empty.
            csv += ',';
        }
        csv += words::LineBreak;
    }
    return csv;
}

} // namespace quorvane
