#include "ui/TapeAccessible.h"

#include "ui/TapeBox.h"

#include <QWidget>

#include <algorithm>

namespace quorvane::ui {
namespace {

// A stretch of the tape's text on its own, so that Qt's own word, sentence and paragraph rules
// run over a few lines instead of the whole tape.
class Stretch : public QAccessibleTextInterface {
public:
    explicit Stretch(QString text) : text_(std::move(text)) {}
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return text_.mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(text_.size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = *end = 0;
        return {};
    }

private:
    QString text_;
};

} // namespace

TapeAccessible::TapeAccessible(TapeBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

TapeBox* TapeAccessible::Box() const {
    return static_cast<TapeBox*>(widget());
}

void* TapeAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TapeAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.editable = false;
    s.multiLine = true;
    s.selectableText = true;
    s.focusable = true;
    return s;
}

QString TapeAccessible::text(QAccessible::Text t) const {
    // The value would be the whole tape; the text interface gives it line by line.
    if (t == QAccessible::Value)
        return {};
    return QAccessibleWidget::text(t);
}

void TapeAccessible::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
}

// Offsets here are those of the text with "\n" line breaks (AccessibleRange); the box's own
// count each CR LF as two.
int TapeAccessible::cursorPosition() const {
    return Box()->AccessibleOffset(Box()->CaretOffset());
}

void TapeAccessible::setCursorPosition(int position) {
    Box()->SetCaretOffset(Box()->ShownOffset(position));
}

QString TapeAccessible::text(int startOffset, int endOffset) const {
    return Box()->AccessibleRange(startOffset, endOffset);
}

int TapeAccessible::characterCount() const {
    return Box()->AccessibleCount();
}

QRect TapeAccessible::characterRect(int offset) const {
    const QRect inViewport = Box()->CharacterRect(Box()->ShownOffset(offset));
    if (inViewport.isNull())
        return {};
    return QRect(Box()->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
}

int TapeAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint inViewport = Box()->viewport()->mapFromGlobal(point);
    if (!Box()->viewport()->rect().contains(inViewport))
        return -1;
    return Box()->AccessibleOffset(Box()->OffsetAt(inViewport));
}

void TapeAccessible::scrollToSubstring(int startIndex, int) {
    Box()->SetCaretOffset(Box()->ShownOffset(startIndex));
}

QString TapeAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // One style over the whole text.
    *startOffset = 0;
    *endOffset = std::max(Box()->AccessibleCount(), offset);
    return {};
}

QString TapeAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    return TextBy(Side::Before, offset, boundaryType, startOffset, endOffset);
}

QString TapeAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
    return TextBy(Side::After, offset, boundaryType, startOffset, endOffset);
}

QString TapeAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                     int* startOffset, int* endOffset) const {
    return TextBy(Side::At, offset, boundaryType, startOffset, endOffset);
}

QString TapeAccessible::TextBy(Side side, int offset, QAccessible::TextBoundaryType boundaryType,
                               int* startOffset, int* endOffset) const {
    const TapeBox& box = *Box();
    const int count = box.AccessibleCount();
    *startOffset = *endOffset = -1;
    if (offset < 0 || offset > count)
        return {};
    if (boundaryType == QAccessible::NoBoundary) {
        if (side != Side::At)
            return {};
        *startOffset = 0;
        *endOffset = count;
        return box.AccessibleRange(0, count);
    }
    const int lines = box.LineCount();
    if (boundaryType == QAccessible::LineBoundary) {
        // A tape line without its line break, as a text box reports its lines: the screen
        // reader says the entry and nothing else.
        int line = box.LineOfAccessibleOffset(offset);
        line += side == Side::Before ? -1 : side == Side::After ? 1 : 0;
        if (line < 0 || line >= lines)
            return {};
        *startOffset = box.AccessibleLineStart(line);
        *endOffset = box.AccessibleLineEnd(line);
        return box.AccessibleRange(*startOffset, *endOffset);
    }
    if (boundaryType == QAccessible::CharBoundary) {
        const int at = offset + (side == Side::Before ? -1 : side == Side::After ? 1 : 0);
        if (at < 0 || at >= count)
            return {};
        *startOffset = at;
        *endOffset = at + 1;
        return box.AccessibleRange(at, at + 1);
    }
    // Words, sentences and paragraphs by Qt's own rules, over the line and its neighbours. At
    // the very end of the text Qt's rules never return for the item there: the caret at the end
    // is on the last item.
    if (side == Side::At && offset == count && count > 0)
        --offset;
    const int line = box.LineOfAccessibleOffset(offset);
    const int above = std::max(line - 1, 0);
    const int first = box.AccessibleLineStart(above);
    const int next = std::min(line + 2, lines - 1);
    const int last = next > line + 1 ? box.AccessibleLineStart(next) : count;
    const Stretch stretch(box.AccessibleRange(first, last));
    int start = -1;
    int end = -1;
    QString found;
    switch (side) {
    case Side::Before:
        found = stretch.textBeforeOffset(offset - first, boundaryType, &start, &end);
        break;
    case Side::At:
        found = stretch.textAtOffset(offset - first, boundaryType, &start, &end);
        break;
    case Side::After:
        found = stretch.textAfterOffset(offset - first, boundaryType, &start, &end);
        break;
    }
    if (start >= 0) {
        *startOffset = start + first;
        *endOffset = end + first;
    }
    return found;
}

} // namespace quorvane::ui
