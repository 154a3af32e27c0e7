#include "engine/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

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

namespace {

constexpr double Tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                           1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};

// A magnitude of ordinary size (1E-05 up to 1E+15) rounded to 15 significant digits with integer
// arithmetic: magnitude = m * 2^e exactly, and Whole = m * 2^e * 10^Scale correctly rounded to an
// integer of 15 digits (10^15 where 999...9 rounds up). Nothing where it does not apply (other
// sizes, an exact tie), for the text to decide.
struct FifteenDigits {
    std::uint64_t Whole;
    int Scale;
};
std::optional<FifteenDigits> RoundToFifteenDigits(double magnitude) {
    if (!(magnitude >= 1e-5 && magnitude < 1e15))
        return std::nullopt;
    static constexpr std::uint64_t IntegerTens[] = {1ULL,
                                                    10ULL,
                                                    100ULL,
                                                    1000ULL,
                                                    10000ULL,
                                                    100000ULL,
                                                    1000000ULL,
                                                    10000000ULL,
                                                    100000000ULL,
                                                    1000000000ULL,
                                                    10000000000ULL,
                                                    100000000000ULL,
                                                    1000000000000ULL,
                                                    10000000000000ULL,
                                                    100000000000000ULL,
                                                    1000000000000000ULL,
                                                    10000000000000000ULL,
                                                    100000000000000000ULL,
                                                    1000000000000000000ULL,
                                                    10000000000000000000ULL};
    int binaryExponent = 0;
    const double fraction = std::frexp(magnitude, &binaryExponent);
    // The decimal exponent from the binary one (cheaper than log10), corrected by one
    // comparison; where it is still one off the digit count below says so.
    static constexpr double Powers[] = {1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2,
                                        1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9, 1e10,
                                        1e11, 1e12, 1e13, 1e14, 1e15, 1e16};
    int decimalExponent = static_cast<int>(std::floor((binaryExponent - 1) * 0.30102999566398120));
    if (decimalExponent < -5 || decimalExponent > 15)
        return std::nullopt;
    if (magnitude >= Powers[decimalExponent + 6])
        ++decimalExponent;
    const int k = 14 - decimalExponent;
    if (k < 0 || k > 19)
        return std::nullopt;
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = 53 - binaryExponent; // magnitude = mantissa / 2^shift
    if (shift <= 0 || shift >= 127)
        return std::nullopt;
    using Wide = unsigned __int128;
    const Wide scaled = static_cast<Wide>(mantissa) * IntegerTens[k];
    Wide whole = scaled >> shift;
    const Wide rest = scaled - (whole << shift);
    const Wide half = static_cast<Wide>(1) << (shift - 1);
    // The exponent may be one off near a power of ten: then the integer part has 14 or 16
    // digits.
    if (whole < IntegerTens[14] || whole >= IntegerTens[15])
        return std::nullopt;
    if (rest == half)
        return std::nullopt;
    if (rest > half)
        ++whole; // 999...9 may become 10^15: the value rounds up to the next power of ten
    return FifteenDigits{static_cast<std::uint64_t>(whole), k};
}

// The rounded value of RoundToFifteenDigits: Whole / 10^Scale is one correctly rounded division
// of two exact doubles, as reading the text "Whole E-Scale" is.
bool RoundedByIntegers(double value, double& rounded) {
    const std::optional<FifteenDigits> fifteen = RoundToFifteenDigits(std::fabs(value));
    if (!fifteen)
        return false;
    rounded = static_cast<double>(fifteen->Whole) / Tens[fifteen->Scale];
    if (value < 0)
        rounded = -rounded;
    return true;
}

} // namespace

std::string DoubleToText(double value) {
    if (value == 0.0 || !std::isfinite(value))
        return "0";
    // 15 significant digits, correctly rounded, whatever the locale: by integers for values of
    // ordinary size, which is most of them and many times quicker, else by the library.
    const bool negative = value < 0;
    char buffer[40];
    std::string_view digits;
    int exponent = 0;
    if (const std::optional<FifteenDigits> fifteen = RoundToFifteenDigits(std::fabs(value))) {
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, fifteen->Whole);
        digits = std::string_view(buffer, static_cast<std::size_t>(end - buffer));
        exponent = 14 - fifteen->Scale + (digits.size() > 15 ? 1 : 0); // 10^15: one more
    } else {
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, 14);
        std::string_view sci(buffer, static_cast<std::size_t>(end - buffer));
        const std::size_t ePos = sci.find('e');
        std::string_view exponentText = sci.substr(ePos + 1);
        if (exponentText.starts_with('+'))
            exponentText.remove_prefix(1); // from_chars takes no plus sign
        std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
        // "d.dddddddddddddd": the point taken out by moving the first digit onto it.
        buffer[1] = buffer[0];
        digits = sci.substr(1, ePos - 1);
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.remove_suffix(1);

    std::string out;
    out.reserve(24);
    if (negative)
        out += '-';
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits.substr(1));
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
            out.append(digits.substr(0, intDigits));
            out += '.';
            out.append(digits.substr(intDigits));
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
    if (double rounded = 0.0; RoundedByIntegers(value, rounded))
        return {rounded, NumberError::None};
    // Other sizes and exact ties: the text itself, written and read back.
    char buffer[40];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    return ParseDecimal(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

} // namespace quorvane
