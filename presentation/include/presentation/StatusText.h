#pragma once

#include "engine/CalcEntry.h"
#include "engine/CalcState.h"

#include <string>

namespace quorvane {

inline constexpr const char* SolutionStatus =
    "Click any number, sign or modifier to continue from the solution.";

// The guidance sentence for the current entry (not a fresh solution): what it is and which key
// changes it or leads on.
std::string StatusText(const CalcEntry& current, bool isNumber, bool editingX);

// The status line for the state: the solution sentence while the current entry is a fresh
// solution, the guidance sentence otherwise.
std::string StatusLine(const CalcState& state);

} // namespace quorvane
