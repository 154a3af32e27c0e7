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
// (LOW to HI) for a range solution that has not been shown yet.
void AppendEntryText(std::string& out, const CalcEntry& entry, int index);

// The current entry as a screen reader says it: its text on the tape, the five lines of a fresh
// range solution joined by commas into one sentence.
std::string SpokenEntry(const std::vector<CalcEntry>& entries);

// The whole tape, one entry a line, lines separated by CR LF, no break at the end.
std::string BuildDisplayText(const std::vector<CalcEntry>& entries);

// Keeps the display text of a tape and rebuilds only from the first entry that may have
// changed: the keys change the tape only at its end, and a 32,768-entry tape must still
// answer a key within a frame. The text is always what BuildDisplayText gives.
class TapeText {
public:
    // Renders the tape anew from entry `from` on; earlier entries must be unchanged since the
    // last call. With `only`, of the entries from `from` on only those (ascending) and the last
    // one changed, and the tape's length did not: the text of every other entry is kept as it
    // was, without rendering it again.
    void Update(const std::vector<CalcEntry>& entries, std::size_t from,
                const std::vector<std::size_t>* only = nullptr);
    const std::string& Text() const { return text_; }
    // The entry whose text holds line `line` (counted from 0), or the last entry past the end.
    std::size_t EntryOfLine(std::size_t line) const;
    // Where the text of the entry at `index` begins, in bytes; the text's end past the last.
    std::size_t StartOfEntry(std::size_t index) const;

private:
    void UpdateOnly(const std::vector<CalcEntry>& entries, std::size_t from,
                    const std::vector<std::size_t>& only);

    std::string text_;
    std::vector<std::size_t> ends_; // end offset in text_ of each entry's text
};

} // namespace quorvane
