/*
 * Types key scripts into a fresh Rig and compares the window's status line with exact sentences.
 * It also checks that the solution sentence appears only on the first update after "=". Finally it
 * checks that each Message name maps to its exact words.
 */
#include "presentation/Messages.h"
#include "support/KeyScript.h"

#include <gtest/gtest.h>

namespace quorvane::testing {
namespace {

TEST(UpdateStatus, Sentences) {
    // The status names the number the other range key would move to. "B 5 N 7 B" sits on x, so And
    // goes to y (7). "B 1250 N 3" sits on y, so Between goes to x, shown grouped as 1,250.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Click any number modifier to change (Exactly)."},
        {"5", "Click any number modifier to change (Exactly)."},
        {"A:10", "Click Approximately to set the margin the number is within. Click any number "
                 "modifier to change (Approximately)."},
        {"B", "Click And to go to the y number (0). Click any number modifier to change "
              "(Between x and y)."},
        {"B 5 N 7 B", "Click And to go to the y number (7). Click any number modifier to change "
                      "(Between x and y)."},
        {"B 1250 N 3", "Click Between to go to the x number (1,250). Click any number modifier "
                       "to change (Between x and y)."},
        {"5 +", "Click any sign to change (+). Click Possibly to change the sign modifier "
                "(Definitely)."},
        {"5 P /", "Click any sign to change (/). Click Definitely to change the sign modifier "
                  "(Possibly)."},
        {"5 + 3 =", "Click any number, sign or modifier to continue from the solution."},
        {"B 1 N 2 + 1 =", "Click any number, sign or modifier to continue from the solution."},
        // The next update describes the solution like any number: a range is left on its y.
        {"B 1 N 2 + 1 = N", "Click Between to go to the x number (2). Click any number modifier "
                            "to change (Between x and y)."},
        {"5 + 3 = .", "Click any number modifier to change (Exactly)."},
    };
    for (const auto& [keys, status] : cases) {
        // Each case gets its own Rig so that no tape or mode carries over from the previous
        // script.
        Rig rig;
        rig.Type(keys);
        EXPECT_EQ(rig.Window.StatusText, status) << keys;
    }
}

TEST(UpdateStatus, ClearsTheSolutionMarkOnce) {
    Rig rig;
    rig.Type("5 + 3 =");
    // The update after "=" has already cleared the last entry's Solution flag, even though that
    // update still showed the continue-from-solution sentence.
    EXPECT_FALSE(rig.State().Entries.back().Solution);
    // With the flag cleared, this redraw describes the result as an ordinary Exactly number rather
    // than as a solution.
    rig.Type("MS"); // shows the tape and the status line again, nothing else changed on it
    EXPECT_EQ(rig.Window.StatusText, "Click any number modifier to change (Exactly).");
}

// The engine names its messages; these are their words, to the character.
TEST(Messages, EachNameHasItsWords) {
    // One row per message, holding its words character for character.
    const std::pair<Message, const char*> table[] = {
        {Message::DivisionByZero, "A number cannot be divided by zero."},
        {Message::NoDigits, "A number must have at least one digit."},
        {Message::TooLarge, "The result is too large to calculate."},
        {Message::TapeFull, "The tape is full. Press C to start a new calculation."},
        {Message::OnlyNumberSaved, "Only a number can be saved."},
        {Message::NothingToPaste,
         "The clipboard holds no number or calculation that Quorvane can read."},
    };
    // A table whose length differs from MessageCount does not compile, so the row count must track
    // the number of messages.
    static_assert(std::size(table) == MessageCount);
    for (const auto& [message, words] : table)
        EXPECT_EQ(MessageText(message), words);
}

} // namespace
} // namespace quorvane::testing
