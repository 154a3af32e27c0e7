#pragma once

#include "engine/CalcState.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane {

// The longest name, in characters (Unicode code points) after trimming.
inline constexpr std::size_t MaxNameCharacters = 60;

// `typed` without its leading and trailing spaces, or nothing when it cannot be a name: not
// UTF-8, longer than MaxNameCharacters, or holding a tab, a line break or another control
// character (a name sits on its entry's line of the tape's text, after a tab, and a file must
// stay text without NUL). An empty result takes a name away.
std::optional<std::string> CleanName(std::string_view typed);

// Whether the entry at `index` can carry a name: a number other than a solution, or an "="
// sign, whose name is its solution's.
bool IsNameable(const CalcState& state, std::size_t index);

} // namespace quorvane
