/*
 * Tests the conversions between numbers and text. WholeTextValue reads a whole marker-prefixed
 * text or reports NoDigits or OutOfRange, LeadingNumberValue reads the longest number at the
 * start, and DoubleToText writes at most 15 significant digits, switching to E notation outside
 * the plain range. ComputedNumberText adds the "0" marker. A random test compares DoubleToText
 * with LibraryText, built on std::to_chars, over several hundred thousand values and their
 * negatives.
 */
#include "engine/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace quorvane {
namespace {

struct WholeCase {
    const char* Text;
    double Value;
    NumberError Error;
};

TEST(WholeTextValue, ReadsTheBodyAsAWhole) {
    // Each text starts with the "0" marker. "0-12" reads as -12 and "05." as 5, but a lone point,
    // an exponent without digits before it, or trailing letters give NoDigits.
    const WholeCase cases[] = {
        {"0", 0.0, NumberError::None},
        {"05", 5.0, NumberError::None},
        {"0.5", 0.5, NumberError::None},
        {"05.", 5.0, NumberError::None},
        {"0-12", -12.0, NumberError::None},
        {"01.5E+20", 1.5e20, NumberError::None},
        {"0123.5", 123.5, NumberError::None},
        {"03.33333333333333E-07", 3.33333333333333e-07, NumberError::None},
        {"0.", 0.0, NumberError::NoDigits},
        {"", 0.0, NumberError::NoDigits},
        {"0.E+5", 0.0, NumberError::NoDigits},
        {"05x", 0.0, NumberError::NoDigits},
        {"0inf", 0.0, NumberError::NoDigits},
        {"0-", 0.0, NumberError::NoDigits},
    };
    for (const WholeCase& c : cases) {
        SCOPED_TRACE(c.Text);
        NumberValue v = WholeTextValue(c.Text);
        EXPECT_EQ(v.Error, c.Error);
        if (c.Error == NumberError::None) {
            EXPECT_EQ(v.Value, c.Value);
        }
    }
}

TEST(WholeTextValue, HugeNumbersAreOutOfRangeAndTinyOnesZero) {
    // Four hundred nines is far past the largest double, so it is out of range rather than
    // infinite.
    std::string huge = "0" + std::string(400, '9');
    EXPECT_EQ(WholeTextValue(huge).Error, NumberError::OutOfRange);
    EXPECT_EQ(WholeTextValue("01E+400").Error, NumberError::OutOfRange);
    EXPECT_EQ(WholeTextValue("0-1E+400").Error, NumberError::OutOfRange);

    // A value below the smallest double underflows to 0 without an error.
    std::string tiny = "0." + std::string(400, '0') + "1";
    NumberValue v = WholeTextValue(tiny);
    EXPECT_TRUE(v.Ok());
    EXPECT_EQ(v.Value, 0.0);
    EXPECT_TRUE(WholeTextValue("01E-400").Ok());
}

TEST(LeadingNumberValue, ReadsTheLongestNumberAtTheStart) {
    // Unlike WholeTextValue, "0-12" reads 0 here. A dangling "E" or "E+" is dropped ("07E+" is 7),
    // and reading stops at a second point ("012.5.3" is 12.5).
    const std::pair<const char*, double> cases[] = {
        {"0123", 123.0}, {"0.5", 0.5},         {"0.", 0.0},      {"0", 0.0},
        {"0-12", 0.0},   {"01.5E+20", 1.5e20}, {"", 0.0},        {"012.5.3", 12.5},
        {"07E", 7.0},    {"07E+", 7.0},        {"05x9", 5.0},    {".", 0.0},
        {"09", 9.0},     {"015", 15.0},        {"01e-3", 0.001}, {"abc", 0.0},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(LeadingNumberValue(text), value);
    }
    // An overflowing leading number comes back as HUGE_VAL instead of an error.
    EXPECT_EQ(LeadingNumberValue("0" + std::string(400, '9')), HUGE_VAL);
}

TEST(DoubleToText, WritesAtMostFifteenSignificantDigits) {
    // The plain form covers exponents from -4 to 14: 1e15 and 1e-5 switch to E, with at least two
    // exponent digits. 999999999999999.9 rounds to sixteen digits and so prints as "1E+15".
    const std::pair<double, const char*> cases[] = {
        {85.0, "85"},
        {15.8, "15.8"},
        {10.0 / 3.0, "3.33333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.1 + 0.2, "0.3"},
        {-4.5, "-4.5"},
        {0.0, "0"},
        {-0.0, "0"},
        {0.25, "0.25"},
        {-0.25, "-0.25"},
        {100.0, "100"},
        {1e15, "1E+15"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {999999999999999.0, "999999999999999"},
        {999999999999999.9, "1E+15"},
        {1e-5, "1E-05"},
        {1.0 / 3.0 / 1e6, "3.33333333333333E-07"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {-1e100, "-1E+100"},
        {1e-300, "1E-300"},
        {123456.789, "123456.789"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DoubleToText(value), text);
    }
}

// The digits as the library rounds them, written in the text form: the oracle of the quicker
// rounding by integers that values of ordinary size take.
std::string LibraryText(double value) {
    // Precision 14 in scientific form gives 15 significant digits, e.g. "1.23456789012346e+15" for
    // 1234567890123456.
    char buffer[40];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                   std::chars_format::scientific, 14);
    std::string sci(buffer, end);
    const std::size_t e = sci.find('e');
    // Joins the first digit with the digits after the point, dropping the point itself.
    std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);
    int exponent = std::stoi(sci.substr(e + 1));
    // Trailing zeros are stripped but one digit is kept, so 100 becomes digits "1" with exponent
    // 2.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = value < 0 ? "-" : "";
    if (exponent >= 15 || exponent < -4) {
        out += digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") + "E" +
               (exponent < 0 ? "-" : "+") + (std::abs(exponent) < 10 ? "0" : "") +
               std::to_string(std::abs(exponent));
    } else if (exponent >= 0) {
        const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
        // For 100, whole is 3 and digits "1" is padded to "100"; for 15.8, digits "158" splits
        // after two places into "15.8".
        out += digits.size() <= whole ? digits + std::string(whole - digits.size(), '0')
                                      : digits.substr(0, whole) + "." + digits.substr(whole);
    } else {
        // For 0.00012345 the exponent is -4, giving "0." plus three zeros plus "12345".
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return out;
}

TEST(DoubleToText, AgreesWithTheLibrarysRoundingEverywhere) {
    // A fixed seed makes any failing value repeat on every run.
    std::mt19937_64 random(20261213);
    std::vector<double> values = {1e-5,
                                  9.99999999999999e-6,
                                  1e15,
                                  999999999999999.5,
                                  99999.99999999995,
                                  0.1,
                                  1.0 / 3,
                                  2.0 / 3,
                                  123456789012345.6,
                                  5e-324,
                                  1.7976931348623157e308};
    // Each round adds a random finite bit pattern, a double just above or below a power of ten
    // from 1e-10 to 1e19, and an integer below 1e15 divided by a power of ten.
    for (int i = 0; i < 200000; ++i) {
        // Any bit pattern, and values near powers of ten and of decimal texts.
        double any;
        const std::uint64_t bits = random();
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any))
            values.push_back(any);
        const double power = std::pow(10.0, static_cast<int>(random() % 30) - 10);
        values.push_back(std::nextafter(power, (random() & 1) ? 0.0 : 1e300));
        values.push_back(static_cast<double>(random() % 1000000000000000ULL) /
                         std::pow(10.0, static_cast<int>(random() % 20)));
    }
    for (double v : values) {
        for (double value : {v, -v}) {
            // Zero is skipped here, because the table above already checks that both 0.0 and -0.0
            // print as "0".
            if (value == 0.0)
                continue;
            // The hexfloat form prints the failing value exactly, so it can be copied into the
            // table.
            ASSERT_EQ(DoubleToText(value), LibraryText(value)) << std::hexfloat << value;
        }
    }
}

TEST(ComputedNumberText, NeverDoublesTheMarker) {
    // 0.0 and 0.25 already begin with "0", so no second marker is added; other values get "0" in
    // front, as in "0-12.5".
    EXPECT_EQ(ComputedNumberText(0.0), "0");
    EXPECT_EQ(ComputedNumberText(0.25), "0.25");
    EXPECT_EQ(ComputedNumberText(-12.5), "0-12.5");
    EXPECT_EQ(ComputedNumberText(10.0), "010");
    EXPECT_EQ(ComputedNumberText(1e20), "01E+20");
}

TEST(NumberText, TextFormRoundTripsThroughTheWholeTextConversion) {
    // Comparison goes through DoubleToText because 15 digits need not restore the exact double,
    // only the same shown text.
    for (double v : {1.5, -3.25, 1e-7, 12345678.5, 7e200}) {
        std::string text = ComputedNumberText(v);
        NumberValue back = WholeTextValue(text);
        ASSERT_TRUE(back.Ok()) << text;
        EXPECT_EQ(DoubleToText(back.Value), DoubleToText(v));
    }
}

} // namespace
} // namespace quorvane
