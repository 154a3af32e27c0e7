/*
 * Keeps one entry per text line: where it starts in bytes and in UTF-16 units, the running count
 * of display rows through it, and the running count of lines holding a tab. Update rebuilds
 * entries from a given line to the end and keeps the ones before it, so the text before that line
 * must not have changed. Rewrap recounts only the rows. Lookups binary-search these rising totals.
 * A line ends at LF, and a CR just before that LF is left out of the line's text.
 */
#include "ui/TapeLineIndex.h"

#include <algorithm>
#include <cstring>

namespace quorvane::ui {

std::size_t TapeLineIndex::Utf16Units(std::string_view text, std::size_t offset, std::size_t end) {
    std::size_t units = 0;
    for (std::size_t i = offset; i < end; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Each character's lead byte counts one unit, and one more when it lies beyond the BMP.
        units += (byte & 0xC0) != 0x80;
        // For example, "é" (C3 A9) counts 1, and a four-byte emoji counts 2.
        units += byte >= 0xF0;
    }
    return units;
}

void TapeLineIndex::Update(std::string_view text, std::size_t from, const RowCounter& rows) {
    std::size_t byte = 0;
    std::size_t units = 0;
    int rowsBefore = 0;
    std::uint32_t named = 0;
    // A start past the last line is clamped to the last line, which is always rebuilt because its
    // text may have grown. Earlier lines' running totals seed the loop.
    from = lines_.empty() ? 0 : std::min(from, lines_.size() - 1);
    if (from > 0) {
        byte = lines_[from].Byte;
        units = lines_[from].Utf16;
        rowsBefore = lines_[from - 1].RowEnd;
        named = lines_[from - 1].NamedEnd;
    }
    lines_.resize(from);
    for (;;) {
        const void* found = std::memchr(text.data() + byte, '\n', text.size() - byte);
        const std::size_t lf =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data())
                  : text.size();
        // The `lf > byte` test keeps an empty line from reading the byte before its start.
        const std::size_t end = found && lf > byte && text[lf - 1] == '\r' ? lf - 1 : lf;
        const std::string_view line = text.substr(byte, end - byte);
        rowsBefore += rows(line);
        named += line.find('\t') != std::string_view::npos;
        lines_.push_back({static_cast<std::uint32_t>(byte), static_cast<std::uint32_t>(units),
                          static_cast<std::int32_t>(rowsBefore), named});
        if (!found) {
            // The last line has no LF, so its units run to the text's end and give the total size.
            units += Utf16Units(text, byte, text.size());
            break;
        }
        // The break's own units are counted too, so the next line's offset starts after the LF.
        units += Utf16Units(text, byte, lf + 1);
        byte = lf + 1;
    }
    utf16Size_ = units;
}

void TapeLineIndex::Rewrap(std::string_view text, const RowCounter& rows) {
    int total = 0;
    for (std::size_t line = 0; line < lines_.size(); ++line) {
        total += rows(Text(text, line));
        lines_[line].RowEnd = static_cast<std::int32_t>(total);
    }
}

std::size_t TapeLineIndex::LineOfByte(std::size_t offset) const {
    const auto it = std::upper_bound(lines_.begin(), lines_.end(), offset,
                                     [](std::size_t o, const Line& l) { return o < l.Byte; });
    return it == lines_.begin() ? 0 : static_cast<std::size_t>(it - lines_.begin()) - 1;
}

std::size_t TapeLineIndex::LineOfUtf16(std::size_t offset) const {
    const auto it = std::upper_bound(lines_.begin(), lines_.end(), offset,
                                     [](std::size_t o, const Line& l) { return o < l.Utf16; });
    return it == lines_.begin() ? 0 : static_cast<std::size_t>(it - lines_.begin()) - 1;
}

std::size_t TapeLineIndex::LineOfRow(int row) const {
    const auto it = std::upper_bound(lines_.begin(), lines_.end(), row,
                                     [](int r, const Line& l) { return r < l.RowEnd; });
    // A row at or past the final RowEnd belongs to the last line; an empty index gives 0.
    if (it == lines_.end())
        return lines_.empty() ? 0 : lines_.size() - 1;
    return static_cast<std::size_t>(it - lines_.begin());
}

std::string_view TapeLineIndex::Text(std::string_view text, std::size_t line) const {
    const std::size_t start = lines_[line].Byte;
    if (line + 1 == lines_.size())
        return text.substr(start);
    std::size_t end = lines_[line + 1].Byte - 1; // the LF
    if (end > start && text[end - 1] == '\r')
        --end;
    return text.substr(start, end - start);
}

std::size_t TapeLineIndex::Utf16Length(std::string_view text, std::size_t line) const {
    if (line + 1 == lines_.size())
        return utf16Size_ - lines_[line].Utf16;
    const std::size_t lf = lines_[line + 1].Byte - 1;
    const std::size_t breakUnits = lf > lines_[line].Byte && text[lf - 1] == '\r' ? 2 : 1;
    return lines_[line + 1].Utf16 - breakUnits - lines_[line].Utf16;
}

} // namespace quorvane::ui
