#include "support/RandomKeys.h"

#include <gtest/gtest.h>

namespace quorvane::testing {
namespace {

void ExpectNoFailure(const std::vector<Action>& actions, std::uint64_t seed,
                     std::size_t fullCheckEvery = 1) {
    KeyDriver driver;
    if (auto failure = driver.Run(actions, fullCheckEvery)) {
        const std::vector<Action> shrunk = Shrink(actions);
        ADD_FAILURE() << "seed " << seed << ", key " << failure->first << ": " << failure->second
                      << "\nshortest sequence found: " << Describe(shrunk);
    }
}

// 100,000 random keys in all, also under the sanitizers.
TEST(RandomKeys, NoSequenceBreaksTheCalculator) {
    for (std::uint64_t seed = 1; seed <= 5; ++seed)
        ExpectNoFailure(RandomActions(seed, 20000), seed);
}

// Keys that build long calculations: mostly digits, signs and "=".
TEST(RandomKeys, LongCalculationsWithoutClearing) {
    std::vector<int> weights(KeyCount, 4);
    weights[static_cast<int>(Key::C)] = 0;
    weights[static_cast<int>(Key::CE)] = 1;
    weights[static_cast<int>(Key::Back)] = 1;
    for (std::uint64_t seed = 11; seed <= 12; ++seed)
        ExpectNoFailure(RandomActions(seed, 20000, weights), seed, 50);
}

// A history of a few kilobytes: the oldest steps are dropped thousands of times, and every
// undo and redo still gives back the state the driver recorded for it.
TEST(RandomKeys, UndoAndRedoHoldAtASmallHistoryBudget) {
    std::vector<int> weights(KeyCount + 4, 3);
    weights[static_cast<int>(Key::C)] = 1;
    weights[KeyCount] = 12;     // undo
    weights[KeyCount + 1] = 10; // redo
    for (std::uint64_t seed = 31; seed <= 32; ++seed) {
        KeyDriver driver(6 * 1024);
        const std::vector<Action> actions = RandomActions(seed, 20000, weights);
        auto failure = driver.Run(actions);
        EXPECT_FALSE(failure) << "seed " << seed << ", action " << failure->first << ": "
                              << failure->second;
        EXPECT_GT(driver.Calc().Steps().Dropped(), 1000u);
        EXPECT_GT(driver.Undos(), 1000u);
    }
}

// Random corrections of earlier entries, each checked against the corrected calculation typed
// anew on a fresh calculator, among keys, undo, redo and pastes.
TEST(RandomKeys, CorrectionsAgreeWithTheCalculationTypedAnew) {
    std::vector<int> weights(KeyCount + 5, 2);
    weights[static_cast<int>(Key::C)] = 1;
    weights[static_cast<int>(Key::Equals)] = 6;
    weights[KeyCount + 4] = 10; // corrections
    for (std::uint64_t seed = 41; seed <= 43; ++seed) {
        KeyDriver driver;
        auto failure = driver.Run(RandomActions(seed, 6000, weights));
        EXPECT_FALSE(failure) << "seed " << seed << ", action " << failure->first << ": "
                              << failure->second;
        EXPECT_GT(driver.Corrections(), 500u);
    }
}

TEST(RandomKeys, FullTapeKeepsTakingKeys) {
    KeyDriver driver;
    const CalcState& calc = driver.Calc().State();
    // Fill the tape to its limit with keys: 1 + 1 + ... until no entry is left.
    std::vector<Action> fill;
    for (int i = 0; i < CalcState::MaxEntries / 2; ++i) {
        fill.push_back({Key::D1});
        fill.push_back({Key::Plus});
    }
    fill.push_back({Key::D1}); // refused: the tape is full
    ASSERT_FALSE(driver.Run(fill, 4096));
    ASSERT_EQ(static_cast<int>(calc.Entries.size()), CalcState::MaxEntries);
    EXPECT_EQ(driver.Messages(), 1u);

    // Then any key but C, with the whole tape checked now and then.
    std::vector<int> weights(KeyCount, 1);
    weights[static_cast<int>(Key::C)] = 0;
    const std::vector<Action> keys = RandomActions(99, 3000, weights);
    auto failure = driver.Run(keys, 500);
    EXPECT_FALSE(failure) << failure->second << " at key " << failure->first;
    EXPECT_LE(static_cast<int>(calc.Entries.size()), CalcState::MaxEntries);
}

TEST(RandomKeys, ShrinkFindsAShortSequenceThatStillFails) {
    // A stand-in failure: MS somewhere before a "=".
    auto fails = [](const std::vector<Action>& actions) {
        bool saved = false;
        for (const Action& a : actions) {
            saved = saved || a.K == Key::MS;
            if (saved && a.K == Key::Equals)
                return true;
        }
        return false;
    };
    std::vector<Action> actions = RandomActions(5, 2000);
    ASSERT_TRUE(fails(actions));
    const std::vector<Action> shrunk = Shrink(actions, fails);
    EXPECT_EQ(Describe(shrunk), "MS =");
}

TEST(RandomKeys, BrokenStateIsCaught) {
    KeyDriver driver;
    ASSERT_FALSE(driver.Run({Action(Key::D5)}));
    CalcState broken = driver.Calc().State();
    broken.MemoryEntry.XText = ""; // memory must always hold a number text
    auto failure = ProblemIn(broken, true);
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, "memory holds the number text ''");
}

TEST(RandomKeys, DescribeWritesAScriptTypeReads) {
    const std::vector<Action> actions = {{Key::D1},
                                         {Key::Approx, true, "10"},
                                         {Key::Approx, false, ""},
                                         {Key::MPlus},
                                         {Key::Equals}};
    EXPECT_EQ(Describe(actions), "1 A:10 A:cancel M+ =");
    Rig rig;
    rig.Type(Describe(actions)); // no unknown token
    EXPECT_EQ(rig.Window.TapeLines(), std::vector<std::string>{"1"});
}

} // namespace
} // namespace quorvane::testing
