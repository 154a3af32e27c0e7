#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvane {

// A margin as the margin dialog takes it: one or two digits, in percent. Zero and anything
// else are no margin at all.
std::optional<std::int16_t> MarginOfDigits(std::string_view digits);

// The margin that the dialog's OK stores for the typed text: the default where the text gives
// no margin.
std::int16_t MarginFromText(std::string_view typed);

} // namespace quorvane
