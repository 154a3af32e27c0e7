#pragma once

#include <QPlainTextEdit>

#include <string>

namespace quorvane::ui {

// The read-only tape box. It shows a text whose lines are separated by CR LF and keeps that
// text exactly, for Copy. Setting a new text changes only the lines from the first one that
// differs, so a key on a full tape of 32,768 entries stays quick; the caret then goes to the end.
class TapeBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TapeBox(QWidget* parent = nullptr);

    // Shows `text` and puts the caret at `caret`, counted in characters of `text`.
    void ShowText(const std::string& text, std::size_t caret);
    const std::string& ShownText() const { return shown_; }

private:
    void PlaceCaret(std::size_t caret);

    std::string shown_;
    std::size_t lineBreaks_ = 0; // number of line breaks in shown_
};

} // namespace quorvane::ui
