#include "presentation/TapeRender.h"

#include "engine/NumberText.h"
#include "presentation/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace quorvane {
namespace {

bool IsNumberIndex(int index) {
    return index % 2 == 0;
}

// (a + b) / 2; halved before adding when the sum would pass the largest double.
double Midpoint(double a, double b) {
    double mid = (a + b) / 2;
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
    const std::string avgText = DoubleToText(Midpoint(x.Value, y.Value));
    // The side averages use the average as its text gives it.
    const double a = WholeTextValue("0" + avgText).Value;
    const std::string lowAvg = DoubleToText(Midpoint(x.Value, a));
    const std::string highAvg = DoubleToText(Midpoint(y.Value, a));
    SolutionMarks marks;
    marks.Texts = {ShownNumber(entry.XText), ShownAverage(lowAvg), ShownAverage(avgText),
                   ShownAverage(highAvg), ShownNumber(entry.YText)};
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
    if (!IsNumberIndex(index)) {
        if (!entry.Definitely)
            out += words::Possibly;
        out += entry.Sign;
        return;
    }
    if (entry.Between && entry.Solution && index > 0 && AppendSolutionLines(out, entry))
        return;
    AppendNumberText(out, entry, true);
}

std::string SpokenEntry(const std::vector<CalcEntry>& entries) {
    if (entries.empty())
        return {};
    std::string text;
    AppendEntryText(text, entries.back(), static_cast<int>(entries.size()) - 1);
    for (std::size_t at = text.find(LineBreak); at != std::string::npos;
         at = text.find(LineBreak, at))
        text.replace(at, LineBreak.size(), ", ");
    return text;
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

void TapeText::Update(const std::vector<CalcEntry>& entries, std::size_t from,
                      const std::vector<std::size_t>* only) {
    if (only && ends_.size() == entries.size() && from < entries.size()) {
        UpdateOnly(entries, from, *only);
        return;
    }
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

void TapeText::UpdateOnly(const std::vector<CalcEntry>& entries, std::size_t from,
                          const std::vector<std::size_t>& only) {
    // The text is built anew from `from` on, copying each unchanged entry's text as it stands.
    std::string text(text_, 0, from == 0 ? 0 : ends_[from - 1]);
    text.reserve(text_.size() + 64 * (only.size() + 1));
    auto next = std::lower_bound(only.begin(), only.end(), from);
    const std::size_t lastEntry = entries.size() - 1;
    std::size_t oldEnd = from == 0 ? 0 : ends_[from - 1]; // in the old text, of entry i - 1
    for (std::size_t i = from; i < entries.size(); ++i) {
        const std::size_t oldStart = i == 0 ? 0 : oldEnd + LineBreak.size();
        oldEnd = ends_[i];
        if (i > 0)
            text += LineBreak;
        const bool listed = next != only.end() && *next == i;
        if (listed)
            ++next;
        if (listed || i == lastEntry)
            AppendEntryText(text, entries[i], static_cast<int>(i));
        else
            text.append(text_, oldStart, oldEnd - oldStart);
        ends_[i] = text.size();
    }
    text_.swap(text);
}

std::size_t TapeText::EntryOfLine(std::size_t line) const {
    std::size_t start = 0;
    for (std::size_t i = 0; i < ends_.size(); ++i) {
        const auto breaks =
            static_cast<std::size_t>(std::count(text_.begin() + static_cast<long>(start),
                                                text_.begin() + static_cast<long>(ends_[i]), '\n'));
        if (line <= breaks)
            return i;
        line -= breaks + 1;
        start = ends_[i] + LineBreak.size();
    }
    return ends_.empty() ? 0 : ends_.size() - 1;
}

std::size_t TapeText::StartOfEntry(std::size_t index) const {
    if (index >= ends_.size())
        return text_.size();
    return index == 0 ? 0 : ends_[index - 1] + LineBreak.size();
}

} // namespace quorvane
