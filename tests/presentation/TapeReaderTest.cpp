/*
 * Checks NumberTextOf, which turns a number as the tape shows it back into a stored number text.
 * Every stored form must round-trip to the same shown text and the same value. Strings the tape
 * never shows must be refused.
 */
#include "presentation/TapeReader.h"
#include "engine/NumberText.h"
#include "presentation/NumberFormat.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// Every number text the keys or solving can store reads back from its shown form as a text
// that shows the same and has the same value.
TEST(NumberTextOf, ReadsBackEveryShownForm) {
    // Stored texts all start with the 0 marker. They cover negatives, exponents, zero and
    // trailing-zero fractions, grouping boundaries and a long digit run.
    const char* stored[] = {"0",
                            "05",
                            "01234.5",
                            "0.5",
                            "0.",
                            "0.0",
                            "0.000",
                            "0.50",
                            "0-12",
                            "0-0.25",
                            "01.5E+20",
                            "0-1.5E-05",
                            "01E+308",
                            "01234567.891",
                            "0999",
                            "01000",
                            "012345678901234567890"};
    for (const char* text : stored) {
        SCOPED_TRACE(text);
        const std::string shown = ShownNumber(text);
        const std::optional<std::string> read = NumberTextOf(shown);
        ASSERT_TRUE(read);
        EXPECT_EQ(ShownNumber(*read), shown);
        const NumberValue a = WholeTextValue(text);
        const NumberValue b = WholeTextValue(*read);
        // Both texts must fail or succeed together, and their values are compared only when both
        // succeed.
        EXPECT_EQ(a.Ok(), b.Ok());
        if (a.Ok()) {
            EXPECT_EQ(a.Value, b.Value);
        }
    }
}

TEST(NumberTextOf, RefusesWhatTheTapeNeverShows) {
    // Refused are ungrouped or misgrouped digits, a shown zero whole part, a zero fraction, a
    // leading zero, bare or trailing signs, lowercase or signless exponents, stray spaces and a
    // non-ASCII digit.
    for (const char* shown : {"1234", "1,23", "12,3456", "0.5", "5.0", "007", "-", "-.", "+5", "5-",
                              "1e5", "1E5", "1E+", "E+05", "1.2.3", " 5", "5 ", "٣"})
        EXPECT_FALSE(NumberTextOf(shown)) << shown;
}

} // namespace
} // namespace quorvane
