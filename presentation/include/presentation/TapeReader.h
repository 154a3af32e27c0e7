#pragma once

#include "engine/Pasted.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane {

// Longer clipboard texts are not read at all.
inline constexpr std::size_t MaxPastedBytes = 4u << 20;

// The stored number text whose shown form is `shown` ("1,234.5" gives "01234.5", "-.5" gives
// "0-.5", the empty text "0.0"), if `shown` is a form the tape shows.
std::optional<std::string> NumberTextOf(std::string_view shown);

// The stored number text for a number a person types into a box: digits with an optional
// minus sign, decimal point and exponent ("1,200", "1200", "-3.5", "2.5E+6"), group commas and
// spaces ignored, leading zeros dropped ("0.5" gives "0.5" as the keys type it, ".5"). Nothing
// for a text that is no number.
std::optional<std::string> NumberTextFromTyped(std::string_view typed);

// Reads a clipboard text back the way Copy writes it: one number in any form a tape line shows
// (spaces around it and one line break after it allowed; a lone LOW...HI block is one range),
// or a whole tape, lines joined by CR LF or LF, numbers and signs alternating from a number, a
// range solution's five lines only at its end. A number (not a solution) or an "=" may be
// followed by a tab and its name, exactly as CleanName keeps it (no tab without a name).
// Every other text is Unreadable.
PasteContent ReadPastedText(std::string_view text);

} // namespace quorvane
