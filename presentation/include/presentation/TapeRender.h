#pragma once

#include "engine/CalcEntry.h"
#include "presentation/TapeWords.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace quorvane {

using words::LineBreak;

// The five marks of a range solution, LOW, LOW-AVG, AVG, HI-AVG and HI: their values and
// their shown texts. None when the entry's texts hold no numbers.
struct SolutionMarks {
    std::array<double, 5> Values{};
    std::array<std::string, 5> Texts;
};
std::optional<SolutionMarks> MarksOf(const CalcEntry& entry);

// Appends the one-line form of a number: "Between x and y", "Approximately x (+-m%)" (the
// margin part only when asked for) or x alone.
void AppendNumberText(std::string& out, const CalcEntry& number, bool withMargin);

// Appends the text of the entry at `index`: one line for a number or a sign, five lines
// (LOW to HI) for a range solution that has not been shown yet; a named entry's line ends
// with a tab and its name.
void AppendEntryText(std::string& out, const CalcEntry& entry, int index);
// The same without the name.
void AppendEntryFigure(std::string& out, const CalcEntry& entry, int index);

// The name the entry at `index` goes by: its own, or for a solution the name of its "=".
// Empty for none.
const std::string& NameOfEntry(const std::vector<CalcEntry>& entries, std::size_t index);

// The current entry as a screen reader says it: its name and a colon first when it has one
// ("tiles: Between 300 and 500"), then its text on the tape, the five lines of a fresh range
// solution joined by commas into one sentence.
std::string SpokenEntry(const std::vector<CalcEntry>& entries);
// An entry's text on the tape as one sentence: its lines joined by commas, a named line
// said name first ("tiles: 300").
std::string SpokenForm(std::string text);

// The whole tape, one entry a line, lines separated by CR LF, no break at the end.
std::string BuildDisplayText(const std::vector<CalcEntry>& entries);

} // namespace quorvane
