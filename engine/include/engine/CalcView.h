#pragma once

#include "engine/CalcState.h"
#include "engine/Message.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quorvane {

// What to bring up to date on the screen after the state changed.
struct ShowParts {
    bool Tape = false;        // the tape box, caret at the end
    std::size_t TapeFrom = 0; // entries below this are as they were at the last tape update
    // When set: of the entries from TapeFrom on, only these (ascending) and the last one may
    // have changed, and the tape's length has not.
    const std::vector<std::size_t>* TapeOnly = nullptr;
    // A correction, or its undo or redo: the first entry it put back in place, where the user
    // is working; none for any other change.
    std::optional<std::size_t> Corrected;
    bool Status = false; // the status line
    bool Memory = false; // the memory indicator and its tooltip
};

// The one way out of the engine: the main window implements it, the tests fake it. The engine
// calls Show when its state is ready to be seen; the view renders it through presentation and
// never writes it back. Texts are UTF-8.
class CalcView {
public:
    virtual ~CalcView() = default;

    virtual void Show(const CalcState& state, const ShowParts& parts) = 0;
    // The message in a modal box titled "Quorvane", without icon, with an OK button.
    virtual void ShowMessage(Message message) = 0;
    // The modal margin dialog, opened showing `margin`: the typed text on OK, nothing on Cancel.
    virtual std::optional<std::string> AskMargin(int margin) = 0;
};

} // namespace quorvane
