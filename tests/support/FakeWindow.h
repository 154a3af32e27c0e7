#pragma once

#include "engine/CalcView.h"
#include "presentation/TapeRender.h"
#include "presentation/TapeText.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::testing {

// A window that records what the calculator shows, rendered by presentation as the main window
// renders it, and answers dialogs from queues.
class FakeWindow : public CalcView {
public:
    struct Message {
        quorvane::Message Id;
        std::string Text; // as the window shows it
        bool operator==(const Message&) const = default;
    };

    std::string TapeText = "0\r\n"; // the tape box's text before the first refresh
    std::size_t Caret = 0;
    std::string StatusText;
    std::string MemoryText;
    std::string MemoryTooltip;
    std::vector<Message> Messages;
    std::vector<int> MarginShown; // the margin each opening of the dialog showed
    int Refreshes = 0;            // how often the tape text was set

    // Answers of the margin dialog: a text for OK, nullopt for Cancel. When empty, OK with "".
    std::deque<std::optional<std::string>> MarginAnswers;

    int Shows = 0; // how often anything was shown

    void Show(const CalcState& state, const ShowParts& parts) override;
    void ShowMessage(quorvane::Message message) override;
    std::optional<std::string> AskMargin(int margin) override;

    // The tape text as lines, split at CR LF.
    std::vector<std::string> TapeLines() const;

private:
    quorvane::TapeText tape_;
};

} // namespace quorvane::testing
