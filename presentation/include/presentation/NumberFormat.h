#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// Groups the integer part by threes with "," and leaves out a part whose value is zero:
// "1234567.891" gives "1,234,567.891", "0.5" gives ".5", "5.0" gives "5". The exponent of a
// computed text stays whole: "1E+16" gives "1E+16". Pure; takes any text.
std::string FormatNumberText(std::string_view text);

// How a stored number text reaches the user: "0" stays "0", any other text loses its marker
// and goes through FormatNumberText ("01234.5" shows "1,234.5", "0." shows ".").
std::string ShownNumber(std::string_view numberText);

} // namespace quorvane
