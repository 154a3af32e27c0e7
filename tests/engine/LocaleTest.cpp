/*
 * Checks that what the user sees does not depend on the process locale. Texts runs a fixed set of
 * key scripts through fresh rigs and gathers the tape, status, memory tooltip and CSV texts, plus
 * three conversions. The parameterized test records these texts under the C locale, switches both
 * the C and C++ global locales to a German or French session, and compares. TearDown puts both
 * locales back because they are process-wide and later tests expect C.
 */
#include "engine/NumberText.h"
#include "presentation/TapeCsv.h"
#include "support/KeyScript.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

namespace quorvane::testing {
namespace {

// What a user sees after each of the main calculations.
std::vector<std::string> Texts() {
    // The scripts cover fractions, large products, ranges, tiny quotients and an approximate
    // number saved to memory, which are the places where a decimal point or digit grouping could
    // change with the locale.
    const char* scripts[] = {
        "12 + A:10 5 =",        "10 / 3 =",          "2 / 3 * 1000000 =",     "1234.5 * 1000 =",
        "B 1.5 N 2.25 * 1.1 =", ". 0 0 0 0 1 / 3 =", "99999999 * 99999999 =", "1234.5 A:10 MS",
    };
    std::vector<std::string> texts;
    for (const char* script : scripts) {
        Rig rig;
        rig.Type(script);
        texts.push_back(rig.Window.TapeText);
        texts.push_back(rig.Window.StatusText);
        texts.push_back(rig.Window.MemoryTooltip);
        texts.push_back(TapeCsv(rig.State().Entries));
    }
    // The parsers' results are turned into "read" or "misread" strings, so a locale-dependent
    // parse shows up as a changed entry in the compared vector.
    texts.push_back(DoubleToText(1234.5));
    texts.push_back(WholeTextValue("01234.5").Value == 1234.5 ? "read" : "misread");
    texts.push_back(LeadingNumberValue("01234.5") == 1234.5 ? "read" : "misread");
    return texts;
}

class LocaleTest : public ::testing::TestWithParam<const char*> {
protected:
    // Both the C locale and the C++ global locale are reset, because the test changes both and
    // neither is restored by gtest.
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
    }
};

TEST_P(LocaleTest, TextsAreTheSameAsInTheCLocale) {
    std::setlocale(LC_ALL, "C");
    const std::vector<std::string> reference = Texts();

    // Qt sets the process locale from the environment; a German or French session must not
    // change a single character.
    ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr)
        << GetParam() << " is not installed (the test command generates it)";
    // The C++ global locale is set as well as setlocale, because streams and std::locale-based
    // formatting consult it rather than the C locale.
    std::locale::global(std::locale(GetParam()));
    EXPECT_EQ(Texts(), reference);
}

INSTANTIATE_TEST_SUITE_P(Sessions, LocaleTest, ::testing::Values("de_DE.UTF-8", "fr_FR.UTF-8"));

} // namespace
} // namespace quorvane::testing
