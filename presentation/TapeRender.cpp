#include "presentation/TapeRender.h"

#include "engine/NumberText.h"
#include "presentation/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace quorvane {
namespace {

bool IsNumberIndex(int index) { return index % 2 == 0; }

// A computed average as the user sees it: "0" for zero, grouped otherwise.
std::string ShownAverage(const std::string& text) {
    return text == "0" ? text : FormatNumberText(text);
}

// The five lines of a fresh range solution. Returns false when its texts hold no numbers,
// so that the caller shows the plain one-line form instead.
bool AppendSolutionLines(std::string& out, const CalcEntry& entry) {
    NumberValue x = WholeTextValue(entry.XText);
    NumberValue y = WholeTextValue(entry.YText);
    if (!x.Ok() || !y.Ok())
        return false;
    double average = (x.Value + y.Value) / 2;
    if (!std::isfinite(average)) // bounds near the largest double: halve before adding
        average = x.Value / 2 + y.Value / 2;
    const std::string avgText = DoubleToText(average);
    // The side averages use the average as its text gives it.
    const double a = WholeTextValue("0" + avgText).Value;
    const std::string lowAvg = DoubleToText((x.Value + a) / 2);
    const std::string highAvg = DoubleToText((y.Value + a) / 2);

    out += "LOW: ";
    out += ShownNumber(entry.XText);
    out += LineBreak;
    out += "LOW-AVG: ";
    out += ShownAverage(lowAvg);
    out += LineBreak;
    out += "AVG: ";
    out += ShownAverage(avgText);
    out += LineBreak;
    out += "HI-AVG: ";
    out += ShownAverage(highAvg);
    out += LineBreak;
    out += "HI: ";
    out += ShownNumber(entry.YText);
    return true;
}

} // namespace

void AppendEntryText(std::string& out, const CalcEntry& entry, int index) {
    if (!IsNumberIndex(index)) {
        if (!entry.Definitely)
            out += "Possibly ";
        out += entry.Sign;
        return;
    }
    if (entry.Between) {
        if (entry.Solution && index > 0 && AppendSolutionLines(out, entry))
            return;
        out += "Between ";
        out += ShownNumber(entry.XText);
        out += " and ";
        out += ShownNumber(entry.YText);
        return;
    }
    if (entry.Exactly) {
        out += ShownNumber(entry.XText);
        return;
    }
    out += "Approximately ";
    out += ShownNumber(entry.XText);
    out += " (+-";
    out += std::to_string(entry.Margin);
    out += "%)";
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

void TapeText::Update(const std::vector<CalcEntry>& entries, std::size_t from) {
    from = std::min({from, ends_.size(), entries.size()});
    ends_.resize(from);
    text_.resize(from == 0 ? 0 : ends_.back());
    for (std::size_t i = from; i < entries.size(); ++i) {
        if (i > 0)
            text_ += LineBreak;
        AppendEntryText(text_, entries[i], static_cast<int>(i));
        ends_.push_back(text_.size());
    }
}

} // namespace quorvane
