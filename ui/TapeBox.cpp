/*
 * Shows a read-only, right-aligned tape of lines in a scroll area, wrapping each line's entry at
 * the viewport width and drawing an optional name at the left of the entry's first row. The text
 * is either the box's own string, changed through ShowText, or an external source set by
 * SetSource. Every change goes through index_, which keeps each line's byte start, UTF-16 start
 * and row count; CountRows supplies the row counts and must give the same breaks as LayOut, which
 * painting and hit-testing use. Relayout has to run whenever the font, width or visibility
 * changes, because it re-measures and rewraps every line. Offsets come in two forms: shown
 * offsets, where a line break counts two units, and accessible offsets, where each break is one
 * "\n" and a named line is said name first.
 */
#include "ui/TapeBox.h"

#include "presentation/TapeWords.h"
#include "ui/Contrast.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace quorvane::ui {
namespace {

// The space around the text, as a text document leaves it.
constexpr int Margin = 4;
// What a name's tab becomes where the line is said: its length.
constexpr int SpokenMark = static_cast<int>(words::SpokenNameMark.size());

QString FromUtf8(std::string_view text) {
    // The size is passed explicitly, so the view needs no terminating null.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The length of the common start of two texts, compared a block at a time with memcmp, which
// is several times quicker over a full tape than a byte at a time.
std::size_t CommonPrefix(std::string_view a, std::string_view b) {
    // For two texts that share 600 bytes, the blocks at 0 and 256 match, the block at 512 differs,
    // and the byte loop then walks from 512 to 600.
    const std::size_t size = std::min(a.size(), b.size());
    constexpr std::size_t Block = 256;
    std::size_t i = 0;
    while (i + Block <= size && std::memcmp(a.data() + i, b.data() + i, Block) == 0)
        i += Block;
    while (i < size && a[i] == b[i])
        ++i;
    return i;
}

// A named line's entry stands before its tab and the name after it; only the entry is laid
// out and wrapped, the name fills what room its first row leaves.
std::string_view EntryPart(std::string_view line) {
    // find gives npos on a line without a name, and the min turns that into the whole line.
    return line.substr(0, std::min(line.find(words::NameMark), line.size()));
}

std::string_view NamePart(std::string_view line) {
    const std::size_t tab = line.find(words::NameMark);
    // A line without a name gives an empty view, not the whole line.
    return tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
}

} // namespace

// Greedy word wrap in UTF-16 units: words are split at spaces, a row's trailing spaces stay on it,
// and a word too wide for any row is cut. With ascii given, printable ASCII characters take their
// advance from the table and only other characters are measured. An empty line gives one row of
// length zero.
std::vector<int> TapeBox::RowLengths(const QString& line, const QFontMetricsF& metrics, qreal width,
                                     const std::array<qreal, 128>* ascii) {
    std::vector<int> rows;
    // The advances added up once, so a long line is measured in one pass.
    std::vector<qreal> before(static_cast<std::size_t>(line.size()) + 1, 0);
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t c = line.at(i).unicode();
        // A surrogate pair is measured as one character, and its second half adds no advance, so
        // the running sums never go down.
        const bool pair = line.at(i).isHighSurrogate() && i + 1 < line.size();
        const qreal advance = ascii && c >= 0x20 && c <= 0x7E
                                  ? (*ascii)[c]
                                  : metrics.horizontalAdvance(line.mid(i, pair ? 2 : 1));
        before[static_cast<std::size_t>(i) + 1] = before[static_cast<std::size_t>(i)] + advance;
        if (pair) {
            before[static_cast<std::size_t>(i) + 2] = before[static_cast<std::size_t>(i) + 1];
            ++i;
        }
    }
    // The width of characters from..to comes from the difference of two prefix sums, with no new
    // measuring.
    const auto fits = [&](int from, int to) {
        return before[static_cast<std::size_t>(to)] - before[static_cast<std::size_t>(from)] <=
               width;
    };
    int start = 0; // the current row's first character
    int end = 0;   // the end of the last whole word on the row, its spaces included
    const int size = static_cast<int>(line.size());
    // Example: "10 + 20" where "10 + " fits but the whole line does not. end moves to 3, then to
    // 5; "20" does not fit from 0, so a row of 5 is pushed and start becomes 5; "20" then fits,
    // end reaches 7, and the last row of 2 is pushed after the loop.
    while (end < size) {
        int wordEnd = end;
        while (wordEnd < size && line.at(wordEnd) != QLatin1Char(' '))
            ++wordEnd;
        int next = wordEnd;
        while (next < size && line.at(next) == QLatin1Char(' '))
            ++next;
        // Only up to the word's end is checked, so the spaces after a word may overhang the width
        // without forcing a break.
        if (fits(start, wordEnd)) {
            end = next;
            continue;
        }
        if (end > start) { // the word starts the next row
            rows.push_back(end - start);
            start = end;
            continue;
        }
        // A word too wide for a row of its own: as much of it as fits, ending at a comma.
        int cut = start + 1;
        int comma = -1;
        for (int i = start + 1; i < wordEnd && fits(start, i + 1); ++i) {
            cut = i + 1;
            if (line.at(i) == QLatin1Char(','))
                comma = i + 1;
        }
        // A cut after the last comma that fits is preferred; a long "1,234,567" breaks after a
        // comma rather than inside a group.
        if (comma > start)
            cut = comma;
        rows.push_back(cut - start);
        start = end = cut;
    }
    // Pushes the last unfinished row; rows.empty() makes an empty line count as one row.
    if (end > start || rows.empty())
        rows.push_back(end - start);
    return rows;
}

TapeBox::TapeBox(QWidget* parent) : QAbstractScrollArea(parent) {
    // TabFocus only: a click moves the caret but does not take the focus.
    setFocusPolicy(Qt::TabFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Long lines wrap at the box's width, even a number without a break in it.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    option_.setAlignment(Qt::AlignRight);
    option_.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Indexes the still empty own text at one row per line before any metrics exist; Relayout then
    // measures the font and rewraps if anything changed.
    index_.Update(own_, 0, [](std::string_view) { return 1; });
    Relayout();
}

TapeBox::~TapeBox() = default;

QString TapeBox::LineText(int line) const {
    return FromUtf8(index_.Text(ShownText(), static_cast<std::size_t>(line)));
}

QString TapeBox::EntryText(int line) const {
    return FromUtf8(EntryPart(index_.Text(ShownText(), static_cast<std::size_t>(line))));
}

QString TapeBox::NameText(int line) const {
    return FromUtf8(NamePart(index_.Text(ShownText(), static_cast<std::size_t>(line))));
}

// Example: on a named line whose entry is "12", column 5 in the name gives 2, the entry's end.
int TapeBox::EntryColumn(int line, int column) const {
    // A place in the name shows at the entry's end, where its tab stands.
    return std::min(column, static_cast<int>(EntryText(line).size()));
}

void TapeBox::SetSource(TextSource source) {
    source_ = std::move(source);
    own_.clear();
    index_.Update(ShownText(), 0, [this](std::string_view line) { return CountRows(line); });
    UpdateScrollBar();
    viewport()->update();
    PlaceCaretAtByte(ShownText().size());
}

void TapeBox::ShowText(const std::string& text, std::size_t caret) {
    // The new text is compared with own_, so the index is updated only from the first byte that
    // differs.
    const std::size_t common = CommonPrefix(own_, text);
    // Identical text only moves the caret: no reindex, no repaint and no accessibility event.
    if (common == own_.size() && common == text.size()) {
        PlaceCaretAtByte(caret);
        return;
    }
    // The removed tail is copied before replace changes own_, because ShowChange needs it to build
    // the old text for the accessibility event.
    const std::string removed = own_.substr(common);
    own_.replace(common, std::string::npos, text, common, std::string::npos);
    ShowChange(common, removed, caret);
}

void TapeBox::ShowChange(std::size_t from, std::string_view removed, std::size_t caret) {
    const std::string& text = ShownText();
    from = std::min(from, text.size());
    // Everything from the line that holds the first change is indexed anew; the lines before
    // it are as they were.
    const std::size_t line = index_.LineOfByte(from);
    // Reindexing starts at the beginning of the changed line, because a change in the middle of a
    // line can alter its row count.
    const std::size_t byte = std::min(index_.ByteStart(line), from);
    const bool tell = QAccessible::isActive();
    // Told as assistive technology reads the text: each line break one "\n", names first.
    const int at = AccessibleLineStart(static_cast<int>(line));
    const std::string_view unchanged = std::string_view(text).substr(byte, from - byte);
    // The old text from the line's start is the unchanged part of that line plus everything
    // removed; the event replaces it with the new text from the same place to the end.
    const QString before =
        tell ? AccessibleForm(std::string(unchanged) + std::string(removed)) : QString();
    // Must run before UpdateScrollBar and PlaceCaretAtByte, which read the row and line counts
    // from the index.
    index_.Update(text, line, [this](std::string_view l) { return CountRows(l); });
    if (tell) {
        const QString after = AccessibleForm(std::string_view(text).substr(byte));
        if (after != before) {
            QAccessibleTextUpdateEvent event(this, at, before, after);
            QAccessible::updateAccessibility(&event);
        }
    }
    // A tenth line, a hundredth, widens the numbers' gutter.
    if (lineNumbers_ && GutterWidth() != gutter_)
        Relayout();
    UpdateScrollBar();
    viewport()->update();
    PlaceCaretAtByte(caret);
}

void TapeBox::PlaceCaretAtByte(std::size_t caret) {
    const std::string& text = ShownText();
    // The caret is clamped to the text, and inLine to the line's length, so a byte inside a line
    // break puts the caret at that line's end.
    caret = std::min(caret, text.size());
    const std::size_t line = index_.LineOfByte(caret);
    const std::string_view lineText = index_.Text(text, line);
    const std::size_t inLine = std::min(caret - index_.ByteStart(line), lineText.size());
    // The column is in UTF-16 units, found by decoding the line's bytes up to the caret.
    PlaceCaret(line, static_cast<std::size_t>(FromUtf8(lineText.substr(0, inLine)).size()));
}

int TapeBox::CaretOffset() const {
    // A shown offset: the line's UTF-16 start plus the caret's column.
    return static_cast<int>(index_.Utf16Start(caretLine_) + caretColumn_);
}

void TapeBox::SetCaretOffset(int offset) {
    // Offsets outside the text are clamped to its start or end; PlaceCaret then clamps the column
    // to the line's length.
    const auto clamped =
        static_cast<std::size_t>(std::clamp(offset, 0, static_cast<int>(index_.Utf16Size())));
    const std::size_t line = index_.LineOfUtf16(clamped);
    PlaceCaret(line, clamped - index_.Utf16Start(line));
}

int TapeBox::LineOfOffset(int offset) const {
    return static_cast<int>(index_.LineOfUtf16(static_cast<std::size_t>(std::max(offset, 0))));
}

int TapeBox::LineStartOffset(int line) const {
    return static_cast<int>(index_.Utf16Start(static_cast<std::size_t>(line)));
}

int TapeBox::LineEndOffset(int line) const {
    const auto l = static_cast<std::size_t>(line);
    return static_cast<int>(index_.Utf16Start(l) + index_.Utf16Length(ShownText(), l));
}

// Walks from the start of the offset's line, reading the length of each UTF-8 sequence from its
// lead byte; a four-byte sequence counts as two UTF-16 units. Example: on a line "é5", offset 1
// skips the two bytes of é and gives byte 2.
std::size_t TapeBox::ByteOfOffset(std::size_t offset) const {
    offset = std::min(offset, index_.Utf16Size());
    const std::size_t line = index_.LineOfUtf16(offset);
    std::size_t byte = index_.ByteStart(line);
    std::size_t units = index_.Utf16Start(line);
    const std::string& text = ShownText();
    while (units < offset && byte < text.size()) {
        const auto lead = static_cast<unsigned char>(text[byte]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        units += lead >= 0xF0 ? 2 : 1;
        byte = std::min(byte + length, text.size());
    }
    return byte;
}

QString TapeBox::TextRange(int start, int end) const {
    const std::size_t from = ByteOfOffset(static_cast<std::size_t>(std::max(start, 0)));
    const std::size_t to = ByteOfOffset(static_cast<std::size_t>(std::max(end, 0)));
    // A negative start or end counts as 0; an end at or before the start gives an empty string.
    return to > from ? FromUtf8(std::string_view(ShownText()).substr(from, to - from)) : QString();
}

// Each LF ends a line, and a CR just before it is dropped; a line with entry E, the name mark and
// name N becomes N, the spoken mark and E.
QString TapeBox::AccessibleForm(std::string_view text) {
    // Each line break one "\n"; a named line's name first, as it is said: "tiles: Between 3
    // and 5".
    QString out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        std::string_view line = text.substr(start, lf == std::string_view::npos ? lf : lf - start);
        // A CR is dropped only when a LF follows it, so a final CR without a LF stays in the text.
        if (!line.empty() && line.back() == '\r' && lf != std::string_view::npos)
            line.remove_suffix(1);
        const std::size_t tab = line.find(words::NameMark);
        if (tab == std::string_view::npos)
            out += FromUtf8(line);
        else
            out += FromUtf8(line.substr(tab + 1)) + FromUtf8(words::SpokenNameMark) +
                   FromUtf8(line.substr(0, tab));
        if (lf == std::string_view::npos)
            return out;
        out += QLatin1Char('\n');
        start = lf + 1;
    }
}

QString TapeBox::AccessibleLine(int line) const {
    return AccessibleForm(index_.Text(ShownText(), static_cast<std::size_t>(line)));
}

int TapeBox::AccessibleLineStart(int line) const {
    const auto l = static_cast<std::size_t>(line);
    // Every earlier break is one unit shorter than its CR LF; every earlier name's tab is said
    // as the spoken mark.
    return static_cast<int>(index_.Utf16Start(l) - l) +
           static_cast<int>(index_.NamedBefore(l)) * (SpokenMark - 1);
}

int TapeBox::AccessibleLineEnd(int line) const {
    const bool named =
        index_.Text(ShownText(), static_cast<std::size_t>(line)).find(words::NameMark) !=
        std::string_view::npos;
    // A named line is longer by the spoken mark less the one unit of its tab.
    return AccessibleLineStart(line) + LineEndOffset(line) - LineStartOffset(line) +
           (named ? SpokenMark - 1 : 0);
}

int TapeBox::AccessibleCount() const {
    // Each of the LineCount() - 1 breaks counts one unit less, and each named line gains the
    // spoken mark less its tab.
    return CharacterCount() - (LineCount() - 1) +
           static_cast<int>(index_.Named()) * (SpokenMark - 1);
}

// Maps a shown offset to an accessible one. Example, with M the spoken mark's length, on a line of
// entry "12", the name mark and name "ab": column 1 in the entry gives name + M + 1 = 3 + M,
// column 3 (the name's "a") gives 0, and column 5, the line's end, gives AccessibleLineEnd.
int TapeBox::AccessibleOffset(int offset) const {
    const int line = LineOfOffset(offset);
    // Past a line's end (between its CR and LF) is its break, one character there.
    const int column = std::min(offset, LineEndOffset(line)) - LineStartOffset(line);
    const int entry = static_cast<int>(EntryText(line).size());
    if (entry == LineEndOffset(line) - LineStartOffset(line))
        return AccessibleLineStart(line) + column;
    const int length = LineEndOffset(line) - LineStartOffset(line);
    // The name's length, not counting the tab.
    const int name = length - entry - 1;
    // The name, then ": ", then the entry; the line's end is the end in either form.
    if (column == length)
        return AccessibleLineEnd(line);
    // The tab itself, column == entry, falls into the entry branch and maps to the entry's end.
    return AccessibleLineStart(line) +
           (column <= entry ? name + SpokenMark + column : column - entry - 1);
}

// Binary search for the last line whose accessible start is at or before the offset; rounding the
// middle up keeps low moving, and the search relies on the line starts rising from line to line.
int TapeBox::LineOfAccessibleOffset(int accessibleOffset) const {
    int low = 0;
    int high = LineCount() - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (AccessibleLineStart(middle) <= accessibleOffset)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

// Reverses AccessibleOffset. With a name of length 2: columns 0 and 1 fall in the name and map to
// after the tab; columns 2 to 2 + M are on the spoken mark and map to the entry's start; column 2
// + M + k maps to entry column k.
int TapeBox::ShownOffset(int accessibleOffset) const {
    const int clamped = std::clamp(accessibleOffset, 0, AccessibleCount());
    const int line = LineOfAccessibleOffset(clamped);
    const int column = std::min(clamped, AccessibleLineEnd(line)) - AccessibleLineStart(line);
    const int entry = static_cast<int>(EntryText(line).size());
    const int length = LineEndOffset(line) - LineStartOffset(line);
    int shown = column;
    if (entry != length) {
        const int name = length - entry - 1;
        // In the name, after the tab; on the spoken mark, the entry's start; in the entry, as
        // it stands.
        shown = column < name ? entry + 1 + column : std::max(column - name - SpokenMark, 0);
    }
    return LineStartOffset(line) + shown;
}

QString TapeBox::AccessibleRange(int start, int end) const {
    start = std::clamp(start, 0, AccessibleCount());
    end = std::clamp(end, start, AccessibleCount());
    if (start == end)
        return {};
    // Only the lines the range touches are put in their spoken form.
    const int first = LineOfAccessibleOffset(start);
    const int last = LineOfAccessibleOffset(end);
    QString text;
    for (int line = first; line <= last; ++line) {
        text += AccessibleLine(line);
        if (line < last)
            text += QLatin1Char('\n');
    }
    // An end exactly at a line's start brings in that whole line, and mid then trims it off again.
    return text.mid(start - AccessibleLineStart(first), end - start);
}

int TapeBox::TopOfLine(int line) const {
    // In content coordinates; callers subtract the scroll bar's value to get viewport coordinates.
    return Margin + index_.RowStart(static_cast<std::size_t>(line)) * rowHeight_;
}

int TapeBox::LineAt(QPoint viewportPos) const {
    const int y = viewportPos.y() + verticalScrollBar()->value() - Margin;
    // A point above the text counts as row 0 and a point below it as the last row, so every point
    // hits some line.
    const int row = std::clamp(y < 0 ? 0 : y / rowHeight_, 0, std::max(index_.Rows() - 1, 0));
    return static_cast<int>(index_.LineOfRow(row));
}

QRect TapeBox::LineRect(int line) const {
    return QRect(0, TopOfLine(line) - verticalScrollBar()->value(), viewport()->width(),
                 RowsOfLine(line) * rowHeight_);
}

QRect TapeBox::CharacterRect(int offset) const {
    const int line = LineOfOffset(offset);
    // The column is clamped to the line, and a place in the name maps to the entry's end.
    const int column = EntryColumn(line, std::clamp(offset - LineStartOffset(line), 0,
                                                    LineEndOffset(line) - LineStartOffset(line)));
    QTextLayout layout(EntryText(line), font(), viewport());
    LayOut(layout);
    const QTextLine row = layout.lineForTextPosition(column);
    if (!row.isValid())
        return {};
    const qreal x = row.cursorToX(column);
    // At the entry's end there is no next character, so the rectangle is one pixel wide; min and
    // abs give a positive width whichever way the text runs.
    const qreal next = column < layout.text().size() ? row.cursorToX(column + 1) : x + 1;
    const int top = TopOfLine(line) - verticalScrollBar()->value() + row.lineNumber() * rowHeight_;
    // Returned in viewport coordinates.
    return QRect(TextLeft() + static_cast<int>(std::floor(std::min(x, next))), top,
                 std::max(1, static_cast<int>(std::ceil(std::abs(next - x)))), rowHeight_);
}

int TapeBox::OffsetAt(QPoint viewportPos) const {
    const int line = LineAt(viewportPos);
    QTextLayout layout(EntryText(line), font(), viewport());
    LayOut(layout);
    // y within this line's rows, in content coordinates, used to pick the wrapped row.
    const int y = viewportPos.y() + verticalScrollBar()->value() - TopOfLine(line);
    const int row = std::clamp(y < 0 ? 0 : y / rowHeight_, 0, layout.lineCount() - 1);
    const QTextLine textLine = layout.lineAt(row);
    const qreal x = viewportPos.x() - TextLeft();
    // Left of the entry's first row, on a name: the name's start, after the tab.
    if (row == 0 && x < textLine.naturalTextRect().left() && !NameText(line).isEmpty())
        return LineStartOffset(line) + static_cast<int>(layout.text().size()) + 1;
    return LineStartOffset(line) + textLine.xToCursor(x);
}

QColor TapeBox::CaretLineColor() const {
    // A tint of the highlight over the base, so the text keeps its own colour and contrast.
    const QColor base = palette().color(QPalette::Base);
    const QColor tint = palette().color(QPalette::Highlight);
    // 30% of the way from base to highlight; a white base and a black highlight give 255 + (0 -
    // 255) * 3 / 10 = 179.
    const auto mix = [](int b, int t) { return b + (t - b) * 3 / 10; };
    return QColor(mix(base.red(), tint.red()), mix(base.green(), tint.green()),
                  mix(base.blue(), tint.blue()));
}

void TapeBox::LayOut(QTextLayout& layout) const {
    layout.setTextOption(option_);
    // Uses RowLengths rather than Qt's wrapping, so painting and hit-testing break rows where
    // CountRows counted them.
    const std::vector<int> rows =
        wrapWidth_ > 0
            ? RowLengths(layout.text(), QFontMetricsF(font(), viewport()), wrapWidth_, &advances_)
            : std::vector<int>{static_cast<int>(layout.text().size())};
    layout.beginLayout();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        QTextLine textLine = layout.createLine();
        if (!textLine.isValid())
            break;
        // setNumColumns fixes each row's characters; without wrapping a row gets a width of 1e6,
        // which no line reaches.
        textLine.setNumColumns(rows[row], wrapWidth_ > 0 ? wrapWidth_ : 1e6);
        textLine.setPosition(QPointF(0, static_cast<qreal>(row) * rowHeight_));
    }
    layout.endLayout();
}

// Must give the same row count as LayOut over EntryPart, or the index's row positions and the
// painted rows drift apart.
int TapeBox::CountRows(std::string_view line) const {
    if (wrapWidth_ <= 0)
        return 1;
    line = EntryPart(line);
    // Most tape lines are far narrower than the box: adding up their characters' advances
    // settles them without shaping the text.
    qreal sum = slack_;
    bool plain = true;
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        // A control character or any non-ASCII byte has no entry in the table, so such a line is
        // always measured in full.
        if (byte < 0x20 || byte > 0x7E) {
            plain = false;
            break;
        }
        sum += advances_[byte];
        if (sum > wrapWidth_)
            break;
    }
    if (plain && sum <= wrapWidth_)
        return 1;
    return static_cast<int>(
        RowLengths(FromUtf8(line), QFontMetricsF(font(), viewport()), wrapWidth_, &advances_)
            .size());
}

void TapeBox::Relayout() {
    const QFontMetricsF metrics(font(), viewport());
    // At least 1, so row divisions in LineAt, OffsetAt and MoveRowsByKey never divide by zero.
    const int rowHeight = std::max(1, static_cast<int>(std::ceil(metrics.height())));
    qreal widest = 0;
    std::array<qreal, 128> advances{};
    for (int c = 0x20; c <= 0x7E; ++c) {
        advances[static_cast<std::size_t>(c)] = metrics.horizontalAdvance(QChar(c));
        widest = std::max(widest, advances[static_cast<std::size_t>(c)]);
    }
    // A hidden box wraps nothing: its size is not yet the one it will be shown at.
    gutter_ = GutterWidth();
    const qreal width =
        isVisible() ? std::max<qreal>(0, viewport()->width() - 2 * Margin - gutter_) : 0;
    const bool changed = rowHeight != rowHeight_ || width != wrapWidth_ || advances != advances_;
    rowHeight_ = rowHeight;
    wrapWidth_ = width;
    advances_ = advances;
    // Kerning may widen a line a little beyond its advances; a line that near the edge is laid
    // out to be sure.
    slack_ = 2 * widest + 1;
    // Every line is rewrapped only when the row height, the width or the character advances
    // changed; otherwise the index stays as it is.
    if (changed)
        index_.Rewrap(ShownText(), [this](std::string_view line) { return CountRows(line); });
    UpdateScrollBar();
    if (changed)
        EnsureCaretVisible();
    viewport()->update();
}

void TapeBox::UpdateScrollBar() {
    const int height = viewport()->height();
    const int content = 2 * Margin + index_.Rows() * rowHeight_;
    QScrollBar* bar = verticalScrollBar();
    // The range lets the last row and the bottom margin reach the viewport's bottom edge.
    bar->setRange(0, std::max(0, content - height));
    bar->setSingleStep(rowHeight_);
    bar->setPageStep(std::max(1, height));
}

void TapeBox::EnsureCaretVisible() {
    int row = index_.RowStart(caretLine_);
    // A single-row line needs no layout; for a wrapped line the caret's row within it is added.
    if (index_.RowsOf(caretLine_) > 1) {
        const int line = static_cast<int>(caretLine_);
        QTextLayout layout(EntryText(line), font(), viewport());
        LayOut(layout);
        const QTextLine textLine =
            layout.lineForTextPosition(EntryColumn(line, static_cast<int>(caretColumn_)));
        row += textLine.isValid() ? textLine.lineNumber() : 0;
    }
    const int top = Margin + row * rowHeight_;
    const int bottom = top + rowHeight_;
    QScrollBar* bar = verticalScrollBar();
    // Scrolls only as far as needed to show the caret's row and a margin above or below it.
    if (top - Margin < bar->value())
        bar->setValue(top - Margin);
    else if (bottom + Margin > bar->value() + viewport()->height())
        bar->setValue(bottom + Margin - viewport()->height());
}

void TapeBox::PlaceCaret(std::size_t line, std::size_t column, bool keepGoal) {
    // Relies on the index always holding at least one line, as the constructor's first Update
    // provides.
    line = std::min(line, index_.Lines() - 1);
    column = std::min(column, index_.Utf16Length(ShownText(), line));
    const bool moved = line != caretLine_ || column != caretColumn_;
    caretLine_ = line;
    caretColumn_ = column;
    // Up and Down pass keepGoal, so a run of vertical moves keeps the x where it started; every
    // other move forgets it.
    if (!keepGoal)
        goalX_.reset();
    EnsureCaretVisible();
    // No repaint or accessibility event when the caret stays where it was.
    if (moved) {
        viewport()->update();
        if (QAccessible::isActive()) {
            QAccessibleTextCursorEvent event(this, AccessibleOffset(CaretOffset()));
            QAccessible::updateAccessibility(&event);
        }
    }
}

void TapeBox::MoveRows(int rows) {
    const int column = EntryColumn(static_cast<int>(caretLine_), static_cast<int>(caretColumn_));
    QTextLayout layout(EntryText(static_cast<int>(caretLine_)), font(), viewport());
    LayOut(layout);
    const QTextLine here = layout.lineForTextPosition(column);
    // An invalid row counts as row 0 and its goal x as 0.
    const int rowInLine = here.isValid() ? here.lineNumber() : 0;
    if (!goalX_)
        goalX_ = here.isValid() ? here.cursorToX(column) : 0;
    // The target is a row of the whole tape, clamped to the first and last rows, so a move can
    // cross into another line.
    const int target =
        std::clamp(index_.RowStart(caretLine_) + rowInLine + rows, 0, index_.Rows() - 1);
    const std::size_t line = index_.LineOfRow(target);
    QTextLayout there(EntryText(static_cast<int>(line)), font(), viewport());
    LayOut(there);
    // Clamped to the target line's own row count, in case its layout has fewer rows than the index
    // gives it.
    const int row = std::min(target - index_.RowStart(line), there.lineCount() - 1);
    PlaceCaret(line, static_cast<std::size_t>(there.lineAt(row).xToCursor(*goalX_)), true);
}

void TapeBox::SetPointed(bool pointed) {
    if (pointed == pointed_)
        return;
    pointed_ = pointed;
    viewport()->update();
}

bool TapeBox::MoveRowsByKey(int key) {
    // A page is the number of visible rows less one, at least 1; a 200-pixel viewport with
    // 20-pixel rows gives 9.
    const int page = std::max(1, viewport()->height() / rowHeight_ - 1);
    switch (key) {
    case Qt::Key_Up:
        MoveRows(-1);
        return true;
    case Qt::Key_Down:
        MoveRows(1);
        return true;
    case Qt::Key_PageUp:
        MoveRows(-page);
        return true;
    case Qt::Key_PageDown:
        MoveRows(page);
        return true;
    default:
        return false;
    }
}

// Home and End count here only with Control, and Control+End puts the caret at the start of the
// last line, column 0, where keyPressEvent puts it at the line's end.
bool TapeBox::MoveByKey(const QKeyEvent& event) {
    const bool control = event.modifiers() & Qt::ControlModifier;
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        MoveRowsByKey(event.key());
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (!control)
            return false;
        PlaceCaret(event.key() == Qt::Key_Home ? 0 : index_.Lines() - 1, 0);
        break;
    default:
        return false;
    }
    // A handled key marks the caret's line as pointed; an unhandled one returns false before this.
    SetPointed(true);
    return true;
}

void TapeBox::keyPressEvent(QKeyEvent* event) {
    if (MoveRowsByKey(event->key())) {
        event->accept();
        return;
    }
    const bool control = event->modifiers() & Qt::ControlModifier;
    const std::size_t last = index_.Lines() - 1;
    switch (event->key()) {
    case Qt::Key_Home:
        PlaceCaret(control ? 0 : caretLine_, 0);
        break;
    case Qt::Key_End:
        PlaceCaret(control ? last : caretLine_,
                   index_.Utf16Length(ShownText(), control ? last : caretLine_));
        break;
    case Qt::Key_Left:
        // At a line's start, Left goes to the end of the line before, skipping both units of the
        // break rather than stopping between CR and LF.
        SetCaretOffset(CaretOffset() - (caretColumn_ == 0 && caretLine_ > 0
                                            ? CaretOffset() - LineEndOffset(CaretLine() - 1)
                                            : 1));
        break;
    case Qt::Key_Right:
        // At a line's end, Right goes to the start of the next line, likewise skipping the break.
        SetCaretOffset(caretColumn_ == index_.Utf16Length(ShownText(), caretLine_) &&
                               caretLine_ < last
                           ? LineStartOffset(CaretLine() + 1)
                           : CaretOffset() + 1);
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

void TapeBox::mousePressEvent(QMouseEvent* event) {
    // The caret goes where the click is and its line shows as the current one; the focus stays
    // where it was, so typing still reaches the calculator.
    if (event->button() == Qt::LeftButton) {
        SetCaretOffset(OffsetAt(event->position().toPoint()));
        SetPointed(true);
    }
    event->accept();
}

void TapeBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Q_EMIT LineActivated(LineAt(event->position().toPoint()));
    event->accept();
}

void TapeBox::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The current line is in view whenever the box has the focus.
    EnsureCaretVisible();
    viewport()->update();
}

void TapeBox::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void TapeBox::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // A new font or style changes the metrics, so every line is remeasured and rewrapped.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        Relayout();
    else if (event->type() == QEvent::PaletteChange)
        viewport()->update();
}

void TapeBox::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    // While hidden the box does not wrap, so showing it sets the real wrap width and rewraps.
    Relayout();
}

void TapeBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    Relayout();
}

// Returned in content coordinates; paintEvent shifts it by the scroll value.
QRectF TapeBox::NameRect(int line, const QTextLayout& entry) const {
    // At the left of the entry's first row, in what room the entry leaves, two spaces apart.
    if (entry.lineCount() == 0 || NameText(line).isEmpty())
        return {};
    const QFontMetricsF metrics(font(), viewport());
    const qreal room =
        entry.lineAt(0).naturalTextRect().left() - metrics.horizontalAdvance(QStringLiteral("  "));
    return room > 0 ? QRectF(TextLeft(), TopOfLine(line), room, rowHeight_) : QRectF();
}

QString TapeBox::ElidedName(int line, const QRectF& rect) const {
    // Too narrow, the name gives way, never the number.
    if (rect.isEmpty())
        return {};
    // Elided at the right to fit the room the entry leaves.
    return QFontMetricsF(font(), viewport())
        .elidedText(NameText(line), Qt::ElideRight, rect.width());
}

QString TapeBox::ShownName(int line) const {
    QTextLayout layout(EntryText(line), font(), viewport());
    LayOut(layout);
    return ElidedName(line, NameRect(line, layout));
}

int TapeBox::TextLeft() const {
    return Margin + gutter_;
}

int TapeBox::GutterWidth() const {
    if (!lineNumbers_)
        return 0;
    // Room for the highest number and a gap before the text.
    const int digits =
        static_cast<int>(std::to_string(std::max<std::size_t>(index_.Lines(), 1)).size());
    return static_cast<int>(std::ceil(QFontMetricsF(font(), viewport())
                                          .horizontalAdvance(QString(digits, QLatin1Char('0'))))) +
           2 * Margin;
}

void TapeBox::SetLineNumbers(bool shown) {
    if (shown == lineNumbers_)
        return;
    lineNumbers_ = shown;
    Relayout();
}

void TapeBox::SetNumberedLines(int count) {
    if (count == numberedLines_)
        return;
    numberedLines_ = count;
    // Only the first count lines are numbered; the numbers are only drawn when line numbers are
    // shown.
    if (lineNumbers_)
        viewport()->update();
}

QColor TapeBox::QuietColor(const QColor& background) const {
    // Half-way from the text to its background, then as near to that as reads at 4.5:1.
    const QColor text = palette().color(QPalette::Text);
    const QColor base = palette().color(QPalette::Base);
    // The midpoint of text and base, channel by channel.
    const QColor half((text.red() + base.red()) / 2, (text.green() + base.green()) / 2,
                      (text.blue() + base.blue()) / 2);
    return ReadableOn(half, background);
}

void TapeBox::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const int scroll = verticalScrollBar()->value();
    const int height = viewport()->height();
    const bool focused = hasFocus();
    const bool current = CurrentLineShown();
    const QColor base = palette().color(QPalette::Base);
    // Names and line numbers are drawn quieter than the entries, on the base or on the current
    // line's tint.
    const QColor quietOnBase = QuietColor(base);
    const int left = TextLeft();
    // Starts at the line that holds the first visible row and stops at the first line whose top is
    // below the viewport.
    const int firstRow = std::max(0, (scroll - Margin) / rowHeight_);
    for (std::size_t line = index_.LineOfRow(firstRow); line < index_.Lines(); ++line) {
        const int l = static_cast<int>(line);
        const int top = TopOfLine(l) - scroll;
        if (top >= height)
            break;
        const bool caretHere = current && line == caretLine_;
        const QColor background = caretHere ? CaretLineColor() : base;
        // The tint covers all of the line's wrapped rows across the full viewport width.
        if (caretHere)
            painter.fillRect(QRect(0, top, viewport()->width(), RowsOfLine(l) * rowHeight_),
                             background);
        QTextLayout layout(EntryText(l), font(), viewport());
        LayOut(layout);
        painter.setPen(palette().color(QPalette::Text));
        layout.draw(&painter, QPointF(left, top));
        // The caret is drawn only while the box has the focus; the tinted line shows without it.
        if (caretHere && focused)
            layout.drawCursor(&painter, QPointF(left, top),
                              EntryColumn(l, static_cast<int>(caretColumn_)));
        const QColor quiet = caretHere ? QuietColor(background) : quietOnBase;
        const QRectF nameRect = NameRect(l, layout);
        const QString name = ElidedName(l, nameRect);
        if (!name.isEmpty()) {
            painter.setPen(quiet);
            // The name's rectangle is in content coordinates and is moved into the viewport here.
            painter.drawText(nameRect.translated(0, -scroll),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
        }
        if (lineNumbers_ && l < numberedLines_) {
            painter.setPen(quiet);
            painter.drawText(QRect(0, top, gutter_ - Margin, rowHeight_),
                             Qt::AlignRight | Qt::AlignVCenter, QString::number(l + 1));
        }
    }
}

} // namespace quorvane::ui
