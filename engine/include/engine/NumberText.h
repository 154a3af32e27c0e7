#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// Numbers are held as texts: "0" alone is zero, every other text is the marker "0" followed
// by the number's own text (its body): "05" is 5, "0.5" is 0.5, "0-12" is -12.
// The decimal mark is always ".", whatever the process locale says.

enum class NumberError {
    None,
    NoDigits,   // the body is empty, or a lone "." or otherwise not a number
    OutOfRange, // beyond the range of a double
};

struct NumberValue {
    double Value = 0.0;
    NumberError Error = NumberError::None;
    bool Ok() const { return Error == NumberError::None; }
};

// The body of a number text: "0" stays "0", any other text loses its marker.
std::string_view NumberBody(std::string_view text);

// Whole-text conversion: the value of a number text; fails when the body is not a number as a
// whole or lies beyond the range of a double. Values too small for a double read as zero.
NumberValue WholeTextValue(std::string_view text);

// Leading-number reading of a whole stored text, marker included: the longest beginning that
// forms a decimal number (digits, at most one ".", an optional exponent). Never fails: no
// number gives 0, a number too large for a double gives infinity.
double LeadingNumberValue(std::string_view text);

// The text form of a finite double: at most 15 significant digits, no trailing zeros,
// "0.25" below 1, exponent form ("1E+15", "1E-05") from 1E+15 up and below 0.0001.
std::string DoubleToText(double value);

// A computed value as a number text: "0" followed by its text form, without a doubled
// marker, so zero is "0", a quarter "0.25" and minus twelve "0-12".
std::string ComputedNumberText(double value);

// What the next combination reads back from ComputedNumberText(value): the value rounded to
// 15 significant digits, without writing the text. For finite values only.
NumberValue RoundedValue(double value);

} // namespace quorvane
