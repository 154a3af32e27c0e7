#include "presentation/TapeReader.h"

#include "engine/CalcState.h"
#include "engine/EntryName.h"
#include "engine/Margin.h"
#include "presentation/NumberFormat.h"
#include "presentation/TapeRender.h"
#include "presentation/TapeWords.h"

#include <algorithm>
#include <array>
#include <vector>

namespace quorvane {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// [-]digits[.digits][E(+|-)digits], with a digit somewhere before the exponent, or "." alone.
bool IsNumberBody(std::string_view body) {
    if (body == ".")
        return true;
    std::size_t i = 0;
    if (i < body.size() && body[i] == '-')
        ++i;
    // Neither typing nor solving leads a number with a zero.
    if (i < body.size() && body[i] == '0')
        return false;
    bool digits = false;
    while (i < body.size() && IsDigit(body[i])) {
        ++i;
        digits = true;
    }
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && IsDigit(body[i])) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return false;
    if (i < body.size() && body[i] == 'E') {
        ++i;
        if (i >= body.size() || (body[i] != '+' && body[i] != '-'))
            return false;
        ++i;
        const std::size_t start = i;
        while (i < body.size() && IsDigit(body[i]))
            ++i;
        if (i == start)
            return false;
    }
    return i == body.size();
}

// The margin as the tape writes it: the dialog's rule, and no leading zero.
std::optional<std::int16_t> ShownMargin(std::string_view digits) {
    if (digits.starts_with('0'))
        return std::nullopt;
    return MarginOfDigits(digits);
}

// A one-line number: x, "Approximately x (+-m%)" or "Between x and y".
std::optional<CalcEntry> NumberLine(std::string_view line) {
    CalcEntry entry = FreshEntry();
    if (line.starts_with(words::Between)) {
        const std::string_view rest = line.substr(words::Between.size());
        const std::size_t and_ = rest.find(words::And);
        if (and_ == std::string_view::npos)
            return std::nullopt;
        auto x = NumberTextOf(rest.substr(0, and_));
        auto y = NumberTextOf(rest.substr(and_ + words::And.size()));
        if (!x || !y)
            return std::nullopt;
        entry.Exactly = false;
        entry.Between = true;
        entry.XText = std::move(*x);
        entry.YText = std::move(*y);
        return entry;
    }
    if (line.starts_with(words::Approximately)) {
        std::string_view rest = line.substr(words::Approximately.size());
        if (!rest.ends_with(words::MarginClose))
            return std::nullopt;
        rest.remove_suffix(words::MarginClose.size());
        const std::size_t open = rest.rfind(words::MarginOpen);
        if (open == std::string_view::npos)
            return std::nullopt;
        auto x = NumberTextOf(rest.substr(0, open));
        auto margin = ShownMargin(rest.substr(open + words::MarginOpen.size()));
        if (!x || !margin)
            return std::nullopt;
        entry.Exactly = false;
        entry.Margin = *margin;
        entry.XText = std::move(*x);
        return entry;
    }
    auto x = NumberTextOf(line);
    if (!x)
        return std::nullopt;
    entry.XText = std::move(*x);
    return entry;
}

std::optional<CalcEntry> SignLine(std::string_view line) {
    CalcEntry entry = FreshEntry();
    if (line.starts_with(words::Possibly)) {
        line.remove_prefix(words::Possibly.size());
        entry.Definitely = false;
        if (line == std::string_view(&words::Equals, 1)) // the Possibly key turns "=" into "+"
            return std::nullopt;
    }
    if (line.size() != 1 || words::Signs.find(line[0]) == std::string_view::npos)
        return std::nullopt;
    entry.Sign = line[0];
    return entry;
}

using SolutionLines = std::array<std::string_view, words::SolutionLabels.size()>;

// The five lines LOW to HI of a range solution, exactly as the tape shows them, as one range.
std::optional<CalcEntry> SolutionBlock(const SolutionLines& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].starts_with(words::SolutionLabels[i]))
            return std::nullopt;
    auto x = NumberTextOf(lines.front().substr(words::SolutionLabels.front().size()));
    auto y = NumberTextOf(lines.back().substr(words::SolutionLabels.back().size()));
    if (!x || !y)
        return std::nullopt;
    CalcEntry entry = FreshEntry();
    entry.Exactly = false;
    entry.Between = true;
    entry.XText = std::move(*x);
    entry.YText = std::move(*y);
    entry.Solution = true;
    // The averages must be the ones the tape computes for these ends.
    std::string shown;
    AppendEntryText(shown, entry, 2);
    std::string given;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            given += LineBreak;
        given += lines[i];
    }
    if (shown != given)
        return std::nullopt;
    return entry;
}

// The lines of a text one at a time, split at LF, each losing the CR before its LF; a CR
// anywhere else makes the text unreadable. Nothing is kept but the position, so a text of
// millions of short lines costs no more memory than a text of one.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool AtEnd() const { return done_; }
    // The next line, or nothing after the last line or at a misplaced CR.
    std::optional<std::string_view> Next() {
        if (done_)
            return std::nullopt;
        const std::size_t end = text_.find('\n', start_);
        std::string_view line =
            text_.substr(start_, end == std::string_view::npos ? end : end - start_);
        if (end != std::string_view::npos && line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.find('\r') != std::string_view::npos) {
            done_ = true;
            return std::nullopt;
        }
        if (end == std::string_view::npos)
            done_ = true;
        else
            start_ = end + 1;
        return line;
    }

private:
    std::string_view text_;
    std::size_t start_ = 0;
    bool done_ = false;
};

// A tape line: an entry's text, then, when the entry is named, a tab and the name.
struct NamedLine {
    std::string_view Text;
    std::string Name; // empty for none
};

// Splits a line at its first tab. The name must be exactly one that Copy writes: a name the
// engine keeps as it stands. A tab with nothing after it, a name too long or holding another
// tab makes the line unreadable, since reading it otherwise would change it unseen.
std::optional<NamedLine> SplitName(std::string_view line) {
    const std::size_t mark = line.find(words::NameMark);
    if (mark == std::string_view::npos)
        return NamedLine{line, {}};
    const std::string_view given = line.substr(mark + 1);
    std::optional<std::string> name = CleanName(given);
    if (!name || name->empty() || *name != given)
        return std::nullopt;
    return NamedLine{line.substr(0, mark), std::move(*name)};
}

std::string_view TrimSpaces(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

PasteContent Unreadable() {
    return {};
}

PasteContent OneNumber(CalcEntry entry) {
    entry.Solution = false;
    PasteContent content;
    content.Kind = PasteKind::Number;
    content.Entries.push_back(std::move(entry));
    return content;
}

} // namespace

std::optional<std::string> NumberTextOf(std::string_view shown) {
    if (shown.empty())
        return "0.0"; // "." followed by zeros shows nothing at all
    if (shown == "0")
        return "0";
    std::string text = "0";
    text.reserve(shown.size() + 1);
    for (char c : shown)
        if (c != ',')
            text += c;
    // Only what the tape itself would show for the text: groups of three, no zero parts.
    if (!IsNumberBody(std::string_view(text).substr(1)) || ShownNumber(text) != shown)
        return std::nullopt;
    return text;
}

std::optional<std::string> NumberTextFromTyped(std::string_view typed) {
    std::string body;
    for (char c : typed)
        if (c != ',' && c != ' ')
            body += c == 'e' ? 'E' : c;
    const bool negative = body.starts_with('-');
    std::size_t digits = negative ? 1 : 0;
    // Leading zeros of the whole part are not typed: "007" is "7", "0.5" is ".5", "0" is empty.
    std::size_t zeros = digits;
    while (zeros < body.size() && body[zeros] == '0')
        ++zeros;
    body.erase(digits, zeros - digits);
    if (body.empty() || body == "-")
        return negative ? std::nullopt : std::optional<std::string>("0");
    if (!IsNumberBody(body) || body == ".")
        return std::nullopt;
    return "0" + body;
}

namespace {

// A range solution's five lines as one range: the first one given when already read, the rest
// from the reader.
std::optional<CalcEntry> ReadSolution(LineReader& reader,
                                      std::optional<std::string_view> first = std::nullopt) {
    SolutionLines lines;
    std::size_t i = 0;
    if (first)
        lines[i++] = *first;
    for (; i < lines.size(); ++i) {
        const auto next = reader.Next();
        if (!next)
            return std::nullopt;
        lines[i] = *next;
    }
    return SolutionBlock(lines);
}

PasteContent ReadLines(std::string_view text) {
    const std::size_t lineCount =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    LineReader reader(text);

    // One number alone.
    if (lineCount == 1) {
        const auto line = reader.Next();
        const auto named = line ? SplitName(*line) : std::nullopt;
        if (!named || TrimSpaces(named->Text).empty())
            return Unreadable();
        if (auto entry = NumberLine(TrimSpaces(named->Text))) {
            entry->Name = named->Name;
            return OneNumber(std::move(*entry));
        }
        return Unreadable();
    }
    // The five lines of a range solution alone.
    if (lineCount == words::SolutionLabels.size() &&
        text.starts_with(words::SolutionLabels.front())) {
        if (auto entry = ReadSolution(reader))
            return OneNumber(std::move(*entry));
        return Unreadable();
    }

    // A tape. Past the limit the lines are still checked, but no longer kept; the first line
    // that cannot be read ends the reading.
    PasteContent content;
    content.Kind = PasteKind::Tape;
    std::size_t count = 0;
    std::size_t linesRead = 0;
    char lastSign = '\0';
    for (; !reader.AtEnd(); ++count) {
        const auto line = reader.Next();
        if (!line)
            return Unreadable();
        ++linesRead;
        std::optional<CalcEntry> entry;
        if (!CalcState::IsNumberSlot(static_cast<int>(count % 2))) {
            // Of the signs only "=" is named, for its solution.
            const auto named = SplitName(*line);
            if (named && (entry = SignLine(named->Text))) {
                if (!named->Name.empty() && entry->Sign != words::Equals)
                    return Unreadable();
                entry->Name = named->Name;
                lastSign = entry->Sign;
            }
        } else if (line->starts_with(words::SolutionLabels.front())) {
            // A range solution shows as five lines only right after its "=", at the tape's end.
            if (count == 0 || lastSign != words::Equals ||
                linesRead + words::SolutionLabels.size() - 1 != lineCount)
                return Unreadable();
            entry = ReadSolution(reader, *line);
        } else {
            // A solution goes by the name of its "=".
            const auto named = SplitName(*line);
            if (named && (entry = NumberLine(named->Text))) {
                if (!named->Name.empty() && lastSign == words::Equals)
                    return Unreadable();
                entry->Name = named->Name;
            }
        }
        if (!entry)
            return Unreadable();
        if (count < static_cast<std::size_t>(CalcState::MaxEntries))
            content.Entries.push_back(std::move(*entry));
    }
    if (count > static_cast<std::size_t>(CalcState::MaxEntries))
        return {PasteKind::TooLong, {}};
    return content;
}

} // namespace

PasteContent ReadPastedText(std::string_view text) {
    if (text.empty() || text.size() > MaxPastedBytes)
        return Unreadable();
    // Copy ends without a line break, so a last empty line is a number that shows as nothing
    // (". 0"); only when that reading fails is the break taken as one added after the copy.
    PasteContent content = ReadLines(text);
    if (content.Kind == PasteKind::Unreadable && text.ends_with('\n')) {
        text.remove_suffix(text.ends_with("\r\n") ? 2 : 1);
        content = ReadLines(text);
    }
    return content;
}

} // namespace quorvane
