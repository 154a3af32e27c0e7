#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace quorvane::ui {

// Where each line of a text starts, in bytes of its UTF-8 and in UTF-16 units (the offsets a
// screen reader counts in), and how many rows it wraps to, as a running total so that a scroll
// position finds its line by a binary search. Lines end at LF; a CR before the LF belongs to
// the line break, not to the line. The text itself is not copied: each line lives once, in the
// text the caller keeps.
class TapeLineIndex {
public:
    // The rows one line takes, given its text without the line break.
    using RowCounter = std::function<int(std::string_view line)>;

    // Indexes `text` anew from line `from` on. Every line before `from` must be unchanged since
    // the last call, its line break included.
    void Update(std::string_view text, std::size_t from, const RowCounter& rows);
    // Counts the rows of every line again, for a new wrap width or font.
    void Rewrap(std::string_view text, const RowCounter& rows);

    std::size_t Lines() const { return lines_.size(); }
    // The line holding byte `offset` of the text; a byte of a line break belongs to its line.
    std::size_t LineOfByte(std::size_t offset) const;
    std::size_t LineOfUtf16(std::size_t offset) const;
    std::size_t LineOfRow(int row) const;

    std::size_t ByteStart(std::size_t line) const { return lines_[line].Byte; }
    std::size_t Utf16Start(std::size_t line) const { return lines_[line].Utf16; }
    // The line's text without its line break.
    std::string_view Text(std::string_view text, std::size_t line) const;
    // The line's length in UTF-16 units, without its line break.
    std::size_t Utf16Length(std::string_view text, std::size_t line) const;
    // The whole text's length in UTF-16 units.
    std::size_t Utf16Size() const { return utf16Size_; }

    // How many lines before `line` hold a tab: named entries, which assistive technology reads
    // with the name first.
    std::size_t NamedBefore(std::size_t line) const {
        return line == 0 ? 0 : lines_[line - 1].NamedEnd;
    }
    std::size_t Named() const { return lines_.empty() ? 0 : lines_.back().NamedEnd; }

    int RowStart(std::size_t line) const { return line == 0 ? 0 : lines_[line - 1].RowEnd; }
    int RowsOf(std::size_t line) const { return lines_[line].RowEnd - RowStart(line); }
    int Rows() const { return lines_.empty() ? 0 : lines_.back().RowEnd; }

private:
    struct Line {
        std::uint32_t Byte;     // first byte of the line
        std::uint32_t Utf16;    // its first UTF-16 unit
        std::int32_t RowEnd;    // rows of this line and every line before it
        std::uint32_t NamedEnd; // named lines among this one and every line before it
    };
    // The UTF-16 units from `offset` up to `end` (a line break's CR and LF count one each).
    static std::size_t Utf16Units(std::string_view text, std::size_t offset, std::size_t end);

    std::vector<Line> lines_;
    std::size_t utf16Size_ = 0;
};

} // namespace quorvane::ui
