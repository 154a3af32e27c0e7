#pragma once

#include "engine/CalcState.h"

#include <cstddef>
#include <optional>
#include <string>

namespace quorvane {

enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

// What to bring up to date on the screen after the state changed.
struct ShowParts {
    bool Tape = false;        // the tape box, caret at the end
    std::size_t TapeFrom = 0; // entries below this are as they were at the last tape update
    bool Status = false;      // the status line
    bool Memory = false;      // the memory indicator and its tooltip
};

// The one way out of the engine: the main window implements it, the tests fake it. The engine
// calls Show when its state is ready to be seen; the view renders it through presentation and
// never writes it back. Texts are UTF-8; line breaks in them are carriage return and line feed.
class CalcView {
public:
    virtual ~CalcView() = default;

    virtual void Show(const CalcState& state, const ShowParts& parts) = 0;
    // A modal message box titled "Quorvane", without icon.
    virtual MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons) = 0;
    // The modal margin dialog, opened showing `margin`: the typed text on OK, nothing on Cancel.
    virtual std::optional<std::string> AskMargin(int margin) = 0;
};

} // namespace quorvane
