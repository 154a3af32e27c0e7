#pragma once

#include "ui/TapeLineIndex.h"

#include <QAbstractScrollArea>
#include <QRectF>
#include <QTextOption>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QFontMetricsF;
class QTextLayout;

namespace quorvane::ui {

// The read-only tape box. It shows a text whose lines are separated by CR LF, right-aligned and
// wrapped at its width, and keeps that text exactly, for Copy. It lays out only the lines on
// screen: a line index (TapeLineIndex) knows each line's start and rows, and is updated from
// the first changed line on, so a key on a full tape of 32,768 entries stays quick.
//
// Offsets (the caret, the accessible text) count UTF-16 units of the shown text, CR LF kept,
// which is exactly the text Copy puts on the clipboard.
class TapeBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TapeBox(QWidget* parent = nullptr);
    ~TapeBox() override;

    // Where the box reads its text, each time it needs it: in the window, the document's, so
    // the box keeps no copy of its own. Read at once, from the start.
    using TextSource = std::function<const std::string&()>;
    void SetSource(TextSource source);
    // The source's text changed from byte `from` on; `removed` is what stood there before,
    // which assistive technology is told with the change. Nothing is compared: only the lines
    // from the one that holds `from` are indexed anew. The caret goes to byte `caret`; past a
    // line's end, to the line's end. The view then scrolls to the caret.
    void ShowChange(std::size_t from, std::string_view removed, std::size_t caret);
    // A box without a source keeps the text it is given, and finds where it changed itself.
    void ShowText(const std::string& text, std::size_t caret);
    const std::string& ShownText() const { return source_ ? source_() : own_; }
    bool isReadOnly() const { return true; }

    int LineCount() const { return static_cast<int>(index_.Lines()); }
    // A line as the text holds it; a named line is its entry, a tab and the name.
    QString LineText(int line) const;
    // A line's entry, which is laid out right-aligned, and its name, shown at the left in a
    // quieter colour (empty without one).
    QString EntryText(int line) const;
    QString NameText(int line) const;
    // The name as the line shows it now: elided to the room the entry leaves, or empty.
    QString ShownName(int line) const;
    // The line holding byte `byte` of the text.
    int LineOfByte(std::size_t byte) const { return static_cast<int>(index_.LineOfByte(byte)); }
    // The caret's line, counted over the CR LF lines of the text, and its place in that line.
    int CaretLine() const { return static_cast<int>(caretLine_); }
    int CaretColumn() const { return static_cast<int>(caretColumn_); }
    int CaretOffset() const;
    void SetCaretOffset(int offset);
    // The line at a point of the viewport; the nearest line above or below the text.
    int LineAt(QPoint viewportPos) const;
    // The rows of the line in viewport coordinates, the full width.
    QRect LineRect(int line) const;

    // The shown text's length and parts, in UTF-16 units, built only for the range asked.
    int CharacterCount() const { return static_cast<int>(index_.Utf16Size()); }
    QString TextRange(int start, int end) const;
    int LineOfOffset(int offset) const;
    int LineStartOffset(int line) const;
    // The offset just past the line's text, before its line break.
    int LineEndOffset(int line) const;
    // The text as assistive technology gets it: the same lines, each break a single "\n" as
    // text widgets give it, where Copy and files keep CR LF, and a name before its entry.
    // Offsets of that text, and their counterparts in the shown text.
    int AccessibleOffset(int offset) const;
    int ShownOffset(int accessibleOffset) const;
    int AccessibleCount() const;
    // A text's lines as assistive technology gets them: each break one "\n", a named line as
    // its name, ": " and its entry ("tiles: Between 3 and 5"), as it is said.
    static QString AccessibleForm(std::string_view text);
    QString AccessibleLine(int line) const;
    // Where a line starts and ends (before its break) in the accessible text.
    int AccessibleLineStart(int line) const;
    int AccessibleLineEnd(int line) const;
    QString AccessibleRange(int start, int end) const;
    int LineOfAccessibleOffset(int accessibleOffset) const;
    // One character's box in viewport coordinates, and the offset at a viewport point.
    QRect CharacterRect(int offset) const;
    int OffsetAt(QPoint viewportPos) const;

    // The layout: the width lines wrap at, the rows each line takes, the height of a row.
    qreal WrapWidth() const { return wrapWidth_; }
    int RowsOfLine(int line) const { return index_.RowsOf(static_cast<std::size_t>(line)); }
    int RowCount() const { return index_.Rows(); }
    int RowHeight() const { return rowHeight_; }
    const QTextOption& TextOption() const { return option_; }
    // The lengths, in UTF-16 units, of a line's rows at `width`. Words stay whole on a row
    // wherever they fit on one; only a word wider than a whole row (a long number) is broken,
    // after the last group comma that fits, or after the last character that fits where no
    // comma does. `ascii`, when given, holds the advances of the printable ASCII characters.
    static std::vector<int> RowLengths(const QString& line, const QFontMetricsF& metrics,
                                       qreal width, const std::array<qreal, 128>* ascii = nullptr);
    // The background of the caret's line while the box has the focus or a line is pointed at.
    QColor CaretLineColor() const;
    // A line picked by a click (or by the arrows at the window) shows as the current line even
    // while the focus stays elsewhere; a change that puts the caret at the end lets it go.
    void SetPointed(bool pointed);
    bool Pointed() const { return pointed_; }
    // Whether the caret's line is shown highlighted now.
    bool CurrentLineShown() const { return hasFocus() || pointed_; }
    // A gutter at the left with the lines' numbers, counted from 1 as the breakdown counts
    // them; off at first. Only the first `count` lines are numbered: the lines after a range
    // solution's first are the same entry's.
    void SetLineNumbers(bool shown);
    bool LineNumbers() const { return lineNumbers_; }
    void SetNumberedLines(int count);
    int NumberedLines() const { return numberedLines_; }
    // The colour of names and line numbers on `background`: quieter than the text, still
    // reading at 4.5:1 or better.
    QColor QuietColor(const QColor& background) const;
    // Up, Down, Page Up and Page Down, Ctrl+Home and Ctrl+End move the caret's line; true
    // when the key is one of them.
    bool MoveByKey(const QKeyEvent& event);

Q_SIGNALS:
    // A double-click on a line.
    void LineActivated(int line);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Lays out one line at the wrap width, its rows one row height apart.
    void LayOut(QTextLayout& layout) const;
    int CountRows(std::string_view line) const;
    // Measures the font and the width again and recounts every line's rows when they changed.
    void Relayout();
    void UpdateScrollBar();
    void EnsureCaretVisible();
    void PlaceCaret(std::size_t line, std::size_t column, bool keepGoal = false);
    // Moves the caret by `rows` wrapped rows, keeping its horizontal place.
    void MoveRows(int rows);
    // Up, Down, Page Up and Page Down; false for any other key.
    bool MoveRowsByKey(int key);
    int TopOfLine(int line) const; // in content pixels
    int GutterWidth() const;
    // Where a line's name is drawn, in content pixels, and the name as it fits there.
    QRectF NameRect(int line, const QTextLayout& entry) const;
    QString ElidedName(int line, const QRectF& rect) const;
    int TextLeft() const; // where the text's column starts
    // A column of a line's text as it shows in the laid-out entry.
    int EntryColumn(int line, int column) const;
    std::size_t ByteOfOffset(std::size_t offset) const;
    void PlaceCaretAtByte(std::size_t caret);

    TextSource source_;
    std::string own_; // the text of a box without a source
    TapeLineIndex index_;
    std::size_t caretLine_ = 0;
    std::size_t caretColumn_ = 0;
    std::optional<qreal> goalX_; // where Up and Down keep the caret
    bool pointed_ = false;
    bool lineNumbers_ = false;
    int numberedLines_ = 0;
    int gutter_ = 0;
    QTextOption option_;
    qreal wrapWidth_ = 0; // 0 while the box is hidden: every line is one row
    int rowHeight_ = 1;
    // The advance of each printable ASCII character, and a margin for kerning: a line whose
    // advances add up to well within the width takes one row without being laid out.
    std::array<qreal, 128> advances_{};
    qreal slack_ = 0;
};

} // namespace quorvane::ui
