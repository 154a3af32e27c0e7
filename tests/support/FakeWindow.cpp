/*
 * Implements the recording side of FakeWindow. Show re-renders only the parts that ShowParts
 * flags: the tape through a TapeText updated from TapeFrom, plus the status line and the memory
 * indicator and tooltip. It counts every call and every tape refresh. Messages are stored with the
 * text the window would show, and margin dialogs are answered from the MarginAnswers queue.
 */
#include "support/FakeWindow.h"

#include "presentation/MemoryText.h"
#include "presentation/Messages.h"
#include "presentation/StatusText.h"

namespace quorvane::testing {

void FakeWindow::Show(const CalcState& state, const ShowParts& parts) {
    ++Shows;
    if (parts.Tape) {
        tape_.Update(state.Entries, parts.TapeFrom, parts.TapeOnly);
        TapeText = tape_.Text();
        // After each tape refresh the caret sits at the end of the text, which tests check.
        Caret = TapeText.size();
        ++Refreshes;
    }
    if (parts.Status)
        StatusText = quorvane::StatusLine(state);
    if (parts.Memory) {
        MemoryText = MemoryIndicatorText(state);
        MemoryTooltip = quorvane::MemoryTooltip(state);
    }
}

void FakeWindow::ShowMessage(quorvane::Message message) {
    Messages.push_back({message, std::string(MessageText(message))});
}

std::optional<std::string> FakeWindow::AskMargin(int margin) {
    MarginShown.push_back(margin);
    // An empty queue answers OK with an empty text, not Cancel.
    if (MarginAnswers.empty())
        return std::string();
    std::optional<std::string> answer = MarginAnswers.front();
    MarginAnswers.pop_front();
    return answer;
}

std::vector<std::string> FakeWindow::TapeLines() const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A text with no CR LF yields a single line, and a trailing CR LF yields a final empty line.
    while (true) {
        std::size_t end = TapeText.find("\r\n", start);
        lines.push_back(TapeText.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return lines;
}

} // namespace quorvane::testing
