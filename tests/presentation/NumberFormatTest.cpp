/*
 * Table-driven checks of the two number formatters. FormatNumberText groups integer digits by
 * threes with commas and drops a zero whole part or a fraction made only of zeros. ShownNumber
 * strips the leading stored 0 before formatting the rest.
 */
#include "presentation/NumberFormat.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(FormatNumberText, GroupsAndDropsZeroParts) {
    // Input and expected text. "5.50" keeps its trailing zero because only an all-zero fraction is
    // dropped. "0" and "00" come out empty because a zero whole part is dropped, and "abc" passes
    // through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"5", "5"},
        {"123", "123"},
        {"1234", "1,234"},
        {"1000000", "1,000,000"},
        {"1234567.891", "1,234,567.891"},
        {"12.", "12."},
        {".", "."},
        {"0.", "."},
        {".5", ".5"},
        {"0.5", ".5"},
        {"0", ""},
        {"", ""},
        {"5.0", "5"},
        {"5.00", "5"},
        {".0", ""},
        {"1234.0", "1,234"},
        {"5.05", "5.05"},
        {"5.50", "5.50"},
        {"-3", "-3"},
        {"-123", "-123"},
        {"-1234.5", "-1,234.5"},
        {"-123456", "-123,456"},
        {"-0.25", "-.25"},
        {"00", ""},
        // Exponent texts: the mantissa is grouped, the exponent stays whole.
        {"1E+16", "1E+16"},
        {"1.5E+16", "1.5E+16"},
        {"-1.23456789012346E+15", "-1.23456789012346E+15"},
        {"3.33333333333333E-07", "3.33333333333333E-07"},
        {"abc", "abc"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(FormatNumberText(text), shown) << text;
}

TEST(ShownNumber, DropsTheMarkerAndKeepsBareZero) {
    // Each stored text begins with a 0 that ShownNumber strips, so "01234.5" shows as "1,234.5"
    // and "0-3.5" as "-3.5". The lone marker "0" shows as "0", while "0.0" still comes out empty.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0"},        {"01234.5", "1,234.5"}, {"0.", "."}, {"0.25", ".25"},
        {"0-3.5", "-3.5"}, {"05.0", "5"},          {"0.0", ""}, {"01E+16", "1E+16"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(ShownNumber(text), shown) << text;
}

} // namespace
} // namespace quorvane
