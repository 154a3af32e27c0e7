/*
 * Shows number texts with their marker stripped and their whole part grouped by commas.
 */
#include "presentation/NumberFormat.h"

#include <algorithm>

namespace quorvane {
namespace {

bool AllZeros(std::string_view text) {
    return !text.empty() && text.find_first_not_of('0') == std::string_view::npos;
}

} // namespace

std::string FormatNumberText(std::string_view text) {
    // The exponent of a computed value is no part of the digits to group.
    std::string_view exponent;
    // An exponent is cut off first so its digits are not grouped, then appended unchanged.
    if (std::size_t e = text.find_first_of("Ee"); e != std::string_view::npos) {
        exponent = text.substr(e);
        text = text.substr(0, e);
    }

    std::size_t point = text.find('.');
    std::string_view integer = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point);

    const bool negative = integer.starts_with('-');
    if (negative)
        integer.remove_prefix(1);
    // An all-zero whole part shows nothing: "0.5" becomes ".5". An all-zero fraction goes with its
    // point, so "12.000" becomes "12", while a lone "." stays.
    if (AllZeros(integer))
        integer = {};
    if (fraction.size() > 1 && AllZeros(fraction.substr(1)))
        fraction = {};

    std::string out;
    out.reserve(text.size() + text.size() / 3 + exponent.size() + 1);
    if (negative)
        out += '-';
    // The first group takes the leftover digits: 1234567 gives lead 1 and "1,234,567".
    std::size_t lead = integer.size() % 3;
    if (lead == 0 && !integer.empty())
        lead = 3;
    out.append(integer.substr(0, lead));
    for (std::size_t i = lead; i < integer.size(); i += 3) {
        out += ',';
        out.append(integer.substr(i, 3));
    }
    out.append(fraction);
    out.append(exponent);
    return out;
}

std::string ShownNumber(std::string_view numberText) {
    if (numberText == "0")
        return "0";
    if (numberText.empty())
        return {};
    return FormatNumberText(numberText.substr(1));
}

} // namespace quorvane
