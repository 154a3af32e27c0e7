#include "ui/TapeBox.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

namespace quorvane::ui {
namespace {

QString WithoutCarriageReturns(std::string_view text) {
    QString out = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    out.remove(QLatin1Char('\r'));
    return out;
}

} // namespace

TapeBox::TapeBox(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Long lines wrap at the box's width, even a number without a break in it.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(Qt::AlignRight);
    document()->setDefaultTextOption(option);
}

void TapeBox::ShowText(const std::string& text, std::size_t caret) {
    const auto [oldIt, newIt] =
        std::mismatch(shown_.begin(), shown_.end(), text.begin(), text.end());
    if (oldIt == shown_.end() && newIt == text.end()) {
        PlaceCaret(caret);
        return;
    }
    // Replace from the start of the line that holds the first difference.
    std::size_t common = static_cast<std::size_t>(oldIt - shown_.begin());
    std::size_t lineStart = common == 0 ? std::string::npos : shown_.rfind('\n', common - 1);
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    const std::size_t breaksAfter =
        static_cast<std::size_t>(std::count(shown_.begin() + lineStart, shown_.end(), '\n'));
    const int block = static_cast<int>(lineBreaks_ - breaksAfter);

    QTextCursor cursor(document());
    cursor.setPosition(document()->findBlockByNumber(block).position());
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.insertText(WithoutCarriageReturns(std::string_view(text).substr(lineStart)));

    lineBreaks_ = lineBreaks_ - breaksAfter +
                  static_cast<std::size_t>(std::count(text.begin() + lineStart, text.end(), '\n'));
    shown_ = text;
    PlaceCaret(caret);
}

void TapeBox::PlaceCaret(std::size_t caret) {
    if (caret >= shown_.size()) {
        moveCursor(QTextCursor::End);
        ensureCursorVisible();
        return;
    }
    // The document holds no carriage returns.
    const auto returns =
        std::count(shown_.begin(), shown_.begin() + static_cast<long>(caret), '\r');
    QTextCursor cursor = textCursor();
    cursor.setPosition(static_cast<int>(caret - static_cast<std::size_t>(returns)));
    setTextCursor(cursor);
}

} // namespace quorvane::ui
