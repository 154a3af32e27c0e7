#pragma once

#include <QAccessibleWidget>

namespace quorvane::ui {

class TapeBox;

// What assistive technology sees of the tape box: read-only multi-line text whose text is the
// tape as Copy gives it, CR LF lines kept, with the caret. A screen reader reads it a line at
// a time; each answer is built from the lines it needs, never from the whole text unless the
// whole text is asked for.
class TapeAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TapeAccessible(TapeBox* box);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    // QAccessibleTextInterface. There is no selection.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    TapeBox* Box() const;
    enum class Side { Before, At, After };
    QString TextBy(Side side, int offset, QAccessible::TextBoundaryType boundaryType,
                   int* startOffset, int* endOffset) const;
};

} // namespace quorvane::ui
