#include "presentation/TapeReader.h"

#include "engine/CalcState.h"
#include "presentation/NumberFormat.h"
#include "presentation/TapeRender.h"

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

std::optional<std::int16_t> MarginOf(std::string_view digits) {
    // The dialog gives margins of one or two digits, never zero.
    if (digits.empty() || digits.size() > 2 || digits[0] == '0')
        return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (!IsDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return static_cast<std::int16_t>(value);
}

// A one-line number: x, "Approximately x (+-m%)" or "Between x and y".
std::optional<CalcEntry> NumberLine(std::string_view line) {
    CalcEntry entry = FreshEntry();
    if (line.starts_with("Between ")) {
        const std::string_view rest = line.substr(8);
        const std::size_t and_ = rest.find(" and ");
        if (and_ == std::string_view::npos)
            return std::nullopt;
        auto x = NumberTextOf(rest.substr(0, and_));
        auto y = NumberTextOf(rest.substr(and_ + 5));
        if (!x || !y)
            return std::nullopt;
        entry.Exactly = false;
        entry.Between = true;
        entry.XText = std::move(*x);
        entry.YText = std::move(*y);
        return entry;
    }
    if (line.starts_with("Approximately ")) {
        std::string_view rest = line.substr(14);
        const std::size_t open = rest.rfind(" (+-");
        if (open == std::string_view::npos || !rest.ends_with("%)"))
            return std::nullopt;
        auto x = NumberTextOf(rest.substr(0, open));
        auto margin = MarginOf(rest.substr(open + 4, rest.size() - open - 6));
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
    if (line.starts_with("Possibly ")) {
        line.remove_prefix(9);
        entry.Definitely = false;
        if (line == "=") // the Possibly key turns "=" into "+"
            return std::nullopt;
    }
    if (line.size() != 1 || std::string_view("+-*/=").find(line[0]) == std::string_view::npos)
        return std::nullopt;
    entry.Sign = line[0];
    return entry;
}

constexpr std::array<std::string_view, 5> BlockLabels = {
    "LOW: ", "LOW-AVG: ", "AVG: ", "HI-AVG: ", "HI: "};

// The five lines LOW to HI of a range solution, exactly as the tape shows them, as one range.
std::optional<CalcEntry> SolutionBlock(const std::vector<std::string_view>& lines,
                                       std::size_t first) {
    if (first + 5 > lines.size())
        return std::nullopt;
    for (std::size_t i = 0; i < 5; ++i)
        if (!lines[first + i].starts_with(BlockLabels[i]))
            return std::nullopt;
    auto x = NumberTextOf(lines[first].substr(BlockLabels[0].size()));
    auto y = NumberTextOf(lines[first + 4].substr(BlockLabels[4].size()));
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
    for (std::size_t i = 0; i < 5; ++i) {
        if (i > 0)
            given += LineBreak;
        given += lines[first + i];
    }
    if (shown != given)
        return std::nullopt;
    return entry;
}

// Splits at LF, each line losing the CR before its LF; a CR anywhere else fails.
std::optional<std::vector<std::string_view>> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        if (end != std::string_view::npos && line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.find('\r') != std::string_view::npos)
            return std::nullopt;
        lines.push_back(line);
        if (end == std::string_view::npos)
            return lines;
        start = end + 1;
    }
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

namespace {

PasteContent ReadLines(std::string_view text) {
    std::optional<std::vector<std::string_view>> split = Lines(text);
    if (!split)
        return Unreadable();
    std::vector<std::string_view>& lines = *split;

    // One number alone.
    if (lines.size() == 1) {
        const std::string_view line = TrimSpaces(lines[0]);
        if (line.empty())
            return Unreadable();
        if (auto entry = NumberLine(line))
            return OneNumber(std::move(*entry));
        return Unreadable();
    }
    if (lines.size() == 5 && lines[0].starts_with(BlockLabels[0])) {
        if (auto entry = SolutionBlock(lines, 0))
            return OneNumber(std::move(*entry));
        return Unreadable();
    }

    // A tape. Past the limit the lines are still checked, but no longer kept.
    PasteContent content;
    content.Kind = PasteKind::Tape;
    std::size_t count = 0;
    char lastSign = '\0';
    for (std::size_t i = 0; i < lines.size(); ++count) {
        std::optional<CalcEntry> entry;
        if (!CalcState::IsNumberSlot(static_cast<int>(count % 2))) {
            entry = SignLine(lines[i]);
            if (entry)
                lastSign = entry->Sign;
            ++i;
        } else if (lines[i].starts_with(BlockLabels[0])) {
            // A range solution shows as five lines only right after its "=", at the tape's end.
            if (count == 0 || lastSign != '=' || i + 5 != lines.size())
                return Unreadable();
            entry = SolutionBlock(lines, i);
            i += 5;
        } else {
            entry = NumberLine(lines[i]);
            ++i;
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
