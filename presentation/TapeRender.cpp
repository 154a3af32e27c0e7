/*
 * Turns tape entries into text, with even indices holding numbers and odd ones signs. Each entry
 * becomes one line, or five for a range solution, with its name after a name mark.
 * BuildDisplayText joins every entry with LineBreak. SpokenEntry renders only the last entry and
 * passes it through SpokenForm, which puts each line's name first and joins lines with commas.
 */
#include "presentation/TapeRender.h"

#include "engine/NumberText.h"
#include "presentation/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace quorvane {
namespace {

// Entries alternate number, sign, number, starting with a number at index 0.
bool IsNumberIndex(int index) {
    return index % 2 == 0;
}

// (a + b) / 2; halved before adding when the sum would pass the largest double.
double Midpoint(double a, double b) {
    double mid = (a + b) / 2;
    // With a and b both the largest double, a + b is infinite, so each is halved first and the
    // result is the largest double.
    return std::isfinite(mid) ? mid : a / 2 + b / 2;
}

// A computed average as the user sees it: "0" for zero, grouped otherwise.
std::string ShownAverage(const std::string& text) {
    return text == "0" ? text : FormatNumberText(text);
}

// The five lines of a fresh range solution. Returns false when its texts hold no numbers,
// so that the caller shows the plain one-line form instead.
bool AppendSolutionLines(std::string& out, const CalcEntry& entry) {
    std::optional<SolutionMarks> marks = MarksOf(entry);
    if (!marks)
        return false;
    for (std::size_t i = 0; i < words::SolutionLabels.size(); ++i) {
        if (i > 0)
            out += LineBreak;
        out += words::SolutionLabels[i];
        out += marks->Texts[i];
    }
    return true;
}

} // namespace

std::optional<SolutionMarks> MarksOf(const CalcEntry& entry) {
    NumberValue x = WholeTextValue(entry.XText);
    NumberValue y = WholeTextValue(entry.YText);
    if (!x.Ok() || !y.Ok())
        return std::nullopt;
    // Example: x 2,100 and y 6,500 give average 4,300, then side averages 3,200 and 5,400. The
    // marks run 2,100, 3,200, 4,300, 5,400, 6,500.
    const std::string avgText = DoubleToText(Midpoint(x.Value, y.Value));
    // The side averages use the average as its text gives it.
    const double a = WholeTextValue("0" + avgText).Value;
    const std::string lowAvg = DoubleToText(Midpoint(x.Value, a));
    const std::string highAvg = DoubleToText(Midpoint(y.Value, a));
    SolutionMarks marks;
    marks.Texts = {ShownNumber(entry.XText), ShownAverage(lowAvg), ShownAverage(avgText),
                   ShownAverage(highAvg), ShownNumber(entry.YText)};
    // Each value is read back from the text its line shows, so values and shown marks agree.
    marks.Values = {x.Value, WholeTextValue("0" + lowAvg).Value, a,
                    WholeTextValue("0" + highAvg).Value, y.Value};
    return marks;
}

void AppendNumberText(std::string& out, const CalcEntry& number, bool withMargin) {
    if (number.Between) {
        out += words::Between;
        out += ShownNumber(number.XText);
        out += words::And;
        out += ShownNumber(number.YText);
        return;
    }
    if (number.Exactly) {
        out += ShownNumber(number.XText);
        return;
    }
    out += words::Approximately;
    out += ShownNumber(number.XText);
    if (withMargin) {
        out += words::MarginOpen;
        out += std::to_string(number.Margin);
        out += words::MarginClose;
    }
}

void AppendEntryText(std::string& out, const CalcEntry& entry, int index) {
    AppendEntryFigure(out, entry, index);
    if (!entry.Name.empty()) {
        out += words::NameMark;
        out += entry.Name;
    }
}

void AppendEntryFigure(std::string& out, const CalcEntry& entry, int index) {
    if (!IsNumberIndex(index)) {
        if (!entry.Definitely)
            out += words::Possibly;
        out += entry.Sign;
        return;
    }
    // A solution at index 0, or one whose texts hold no numbers, falls back to the one-line
    // Between form.
    if (entry.Between && entry.Solution && index > 0 && AppendSolutionLines(out, entry))
        return;
    AppendNumberText(out, entry, true);
}

const std::string& NameOfEntry(const std::vector<CalcEntry>& entries, std::size_t index) {
    // A number right after an "=" sign is that sign's solution, and its name is read from the "="
    // entry.
    if (IsNumberIndex(static_cast<int>(index)) && index > 0 &&
        entries[index - 1].Sign == words::Equals)
        return entries[index - 1].Name;
    return entries[index].Name;
}

std::string SpokenEntry(const std::vector<CalcEntry>& entries) {
    if (entries.empty())
        return {};
    const std::size_t last = entries.size() - 1;
    std::string text;
    const std::string& name = NameOfEntry(entries, last);
    if (!name.empty()) {
        text += name;
        text += words::SpokenNameMark;
    }
    // Only the last entry is spoken, its name first, then its figure without a name mark.
    AppendEntryFigure(text, entries.back(), static_cast<int>(last));
    return SpokenForm(std::move(text));
}

std::string SpokenForm(std::string text) {
    std::string spoken;
    spoken.reserve(text.size());
    std::string_view rest = text;
    while (true) {
        const std::size_t end = rest.find(LineBreak);
        std::string_view line = rest.substr(0, end);
        const std::size_t mark = line.find(words::NameMark);
        if (mark != std::string_view::npos) {
            // The text after the mark is moved to the front of the line and followed by
            // SpokenNameMark, then the part before the mark.
            spoken += line.substr(mark + 1);
            spoken += words::SpokenNameMark;
            line = line.substr(0, mark);
        }
        spoken += line;
        if (end == std::string_view::npos)
            break;
        // The lines of a five-line solution become one comma-separated sentence.
        spoken += ", ";
        rest.remove_prefix(end + LineBreak.size());
    }
    return spoken;
}

std::string BuildDisplayText(const std::vector<CalcEntry>& entries) {
    std::string text;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0)
            text += LineBreak;
        AppendEntryText(text, entries[i], static_cast<int>(i));
    }
    return text;
}

} // namespace quorvane
