#pragma once

#include "engine/CalcEngine.h"
#include "presentation/TapeRender.h"

#include <string>

namespace quorvane {

// The calculator the main window owns: the engine's state and keys, plus what the user reads,
// the tape text (DisplayText) and the status line.
class Calculator : public CalcEngine {
public:
    explicit Calculator(CalcWindow& window);

    // What the main window runs when it loads: a new tape, the initial memory, the first
    // status line. The tape box keeps its initial text until the first refresh.
    void Load();

    void RefreshDisplay() override;
    void UpdateStatus();

    const std::string& DisplayText() const { return tapeText_.Text(); }

    // For code that rewrote Entries directly: the next refresh renders the whole tape.
    void TapeReplaced() { renderedUpTo_ = 0; }

protected:
    std::string ShownForm(const std::string& numberText) const override;

private:
    TapeText tapeText_;
    // Entries below this index are unchanged since the last refresh: the keys only change the
    // current (last) entry, append after it or take it off.
    std::size_t renderedUpTo_ = 0;
};

} // namespace quorvane
