#include "presentation/Messages.h"
#include "support/KeyScript.h"

#include <gtest/gtest.h>

namespace quorvane::testing {
namespace {

// Input a user can type that no calculation can use: each case says what the user then sees.
// (Text pasted into the margin box and damaged settings files have their own tables in the
// window and settings tests.)
TEST(BadInput, Table) {
    const std::string digits400(400, '9');
    const std::string grouped400 = [&] {
        std::string g = "9";
        for (int i = 0; i < 133; ++i)
            g += ",999";
        return g;
    }();
    struct Case {
        std::string Keys;
        std::vector<std::string> Tape;
        std::vector<std::string> Messages;
        std::string MemoryTip = "";
    };
    const Case cases[] = {
        {digits400 + " + 1 =", {grouped400, "+", "1"}, {messages::TooLarge}},
        {"1 + " + digits400 + " =", {"1", "+", grouped400}, {messages::TooLarge}},
        {". + 1 =", {".", "+", "1"}, {messages::NoDigits}},
        {"1 + . =", {"1", "+", "."}, {messages::NoDigits}},
        {"B . N . + 1 =", {"Between . and .", "+", "1"}, {messages::NoDigits}},
        {"A:50 . + 1 =", {"Approximately . (+-50%)", "+", "1"}, {messages::NoDigits}},
        {". MS", {"."}, {}, "."},
        {"5 MS C . M+", {"."}, {messages::NoDigits}, "5"},
        // Stored as typed, but no sum can be formed from it: the memory keeps it.
        {digits400 + " MS M+", {grouped400}, {messages::TooLarge}, grouped400},
        {"1 / 0 =", {"1", "/", "0"}, {messages::DivisionByZero}},
        {"0 / 0 =", {"0", "/", "0"}, {messages::DivisionByZero}},
        {"1 / B 0 N 0 =", {"1", "/", "Between 0 and 0"}, {messages::DivisionByZero}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Keys.substr(0, 60));
        Rig rig;
        rig.Type(c.Keys);
        EXPECT_EQ(rig.Window.TapeLines(), c.Tape);
        std::vector<std::string> messages;
        for (const auto& m : rig.Window.Messages)
            messages.push_back(m.Text);
        EXPECT_EQ(messages, c.Messages);
        if (!c.MemoryTip.empty()) {
            EXPECT_EQ(rig.Window.MemoryTooltip, c.MemoryTip);
        }
        EXPECT_FALSE(rig.State().CalcError);
    }
}

} // namespace
} // namespace quorvane::testing
