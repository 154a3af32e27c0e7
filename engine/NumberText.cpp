#include "engine/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace quorvane {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Decimal exponent of the first significant digit of a plain decimal text such as
// "-0.00012E+3", used to tell an overflow from an underflow when a conversion is out of range.
long DecimalMagnitude(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    long intDigits = 0;
    long leadingFractionZeros = 0;
    bool seenPoint = false;
    bool seenNonZero = false;
    for (; i < s.size() && (IsDigit(s[i]) || s[i] == '.'); ++i) {
        if (s[i] == '.') {
            seenPoint = true;
        } else if (!seenPoint) {
            if (seenNonZero || s[i] != '0') {
                seenNonZero = true;
                ++intDigits;
            }
        } else if (!seenNonZero) {
            if (s[i] == '0')
                ++leadingFractionZeros;
            else
                seenNonZero = true;
        }
    }
    long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // Clamp while reading: only the sign of the result matters for huge exponents.
        ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '-' || s[i] == '+'))
            negative = s[i++] == '-';
        for (; i < s.size() && IsDigit(s[i]); ++i)
            exponent = std::min(exponent * 10 + (s[i] - '0'), 100000000L);
        if (negative)
            exponent = -exponent;
    }
    long magnitude = intDigits > 0 ? intDigits - 1 : -(leadingFractionZeros + 1);
    return magnitude + exponent;
}

// Parses s as a whole; out-of-range values become +-infinity or +-0 as their magnitude says.
NumberValue ParseDecimal(std::string_view s) {
    NumberValue result;
    double value = 0.0;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ptr != last || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
        result.Error = NumberError::NoDigits;
        return result;
    }
    bool negative = !s.empty() && s.front() == '-';
    if (ec == std::errc::result_out_of_range) {
        if (DecimalMagnitude(s) < 0) {
            result.Value = negative ? -0.0 : 0.0;
        } else {
            result.Value = negative ? -HUGE_VAL : HUGE_VAL;
            result.Error = NumberError::OutOfRange;
        }
        return result;
    }
    if (!std::isfinite(value)) { // "inf" and "nan" are no number texts of ours
        result.Error = NumberError::NoDigits;
        return result;
    }
    result.Value = value;
    return result;
}

} // namespace

std::string_view NumberBody(std::string_view text) {
    if (text == "0" || text.empty())
        return text;
    return text.substr(1);
}

NumberValue WholeTextValue(std::string_view text) {
    if (text == "0")
        return {};
    if (text.empty())
        return {0.0, NumberError::NoDigits};
    std::string_view body = text.substr(1);
    // from_chars would also take "infinity", "nan" and hex-free forms we never write; a body
    // is a decimal number with an optional sign and exponent.
    if (body.empty() || std::none_of(body.begin(), body.end(), IsDigit))
        return {0.0, NumberError::NoDigits};
    return ParseDecimal(body);
}

double LeadingNumberValue(std::string_view text) {
    std::size_t i = 0;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    std::size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            end = j;
        }
    }
    return ParseDecimal(text.substr(0, end)).Value;
}

std::string DoubleToText(double value) {
    if (value == 0.0 || !std::isfinite(value))
        return "0";
    // 15 significant digits, correctly rounded, whatever the locale.
    char buffer[40];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    std::string_view sci(buffer, static_cast<std::size_t>(end - buffer));
    bool negative = sci.front() == '-';
    if (negative)
        sci.remove_prefix(1);
    std::size_t ePos = sci.find('e');
    std::string digits;
    digits.reserve(15);
    for (char c : sci.substr(0, ePos))
        if (c != '.')
            digits += c;
    int exponent = 0;
    std::string_view exponentText = sci.substr(ePos + 1);
    if (exponentText.starts_with('+'))
        exponentText.remove_prefix(1); // from_chars takes no plus sign
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out;
    out.reserve(24);
    if (negative)
        out += '-';
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10)
            out += '0';
        out += std::to_string(magnitude);
    } else if (exponent >= 0) {
        std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits;
            out.append(intDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, intDigits);
            out += '.';
            out.append(digits, intDigits);
        }
    } else {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

std::string ComputedNumberText(double value) {
    std::string text = "0" + DoubleToText(value);
    if (text.starts_with("00"))
        text.erase(0, 1);
    return text;
}

NumberValue RoundedValue(double value) {
    if (value == 0.0)
        return {};
    char buffer[40];
    // Most values in a calculation have at most 15 significant digits already; their text
    // reads back as the same double, so the shortest form settles them cheaply.
    auto [shortEnd, shortEc] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (shortEc == std::errc() && std::fabs(value) >= std::numeric_limits<double>::min()) {
        int digits = 0;
        bool leading = true;
        for (const char* p = buffer; p != shortEnd && *p != 'e'; ++p) {
            if (*p < '0' || *p > '9')
                continue;
            if (leading && *p == '0')
                continue;
            leading = false;
            ++digits;
        }
        if (digits <= 15)
            return {value, NumberError::None};
    }
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    return ParseDecimal(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

} // namespace quorvane
