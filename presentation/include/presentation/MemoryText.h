#pragma once

#include "engine/CalcState.h"

#include <string>

namespace quorvane {

// The memory indicator's text: "M" after MS until MC, empty otherwise.
std::string MemoryIndicatorText(const CalcState& state);

// The indicator's tooltip: the saved number in words, an approximate one with its margin
// ("Approximately 1,234 (+-10%)"); the sum after M+ ("Between 90 and 110"); empty after MC.
std::string MemoryTooltip(const CalcState& state);

} // namespace quorvane
