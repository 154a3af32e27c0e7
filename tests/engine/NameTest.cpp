/*
 * Tests entry names: Calc.Rename attaches a cleaned name to a number or an = entry, Correct
 * replaces an entry's figure and can rename it in the same step, and CleanName decides which texts
 * are accepted. Tests drive a Rig with key scripts and renames, then compare the index-to-name
 * map, undo step counts from Calc.Steps and whole CalcState snapshots. Together they show that
 * refusals change nothing, that undo and redo carry names, and that History::EntryBytes counts a
 * name's bytes.
 */
#include "engine/EntryName.h"
#include "support/Scenario.h"

#include <map>
#include <string>

namespace quorvane::testing {
namespace {

using Names = std::map<std::size_t, std::string>;

// Only named entries are kept, keyed by their tape index, so an empty map means no entry has a
// name.
Names NamesOf(const CalcState& state) {
    Names names;
    for (std::size_t i = 0; i < state.Entries.size(); ++i)
        if (!state.Entries[i].Name.empty())
            names[i] = state.Entries[i].Name;
    return names;
}

// With the two-byte piece "\xC3\xA9" the result has twice as many bytes as characters, which the
// length tests rely on.
std::string Repeat(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// One thing done to the calculator: keys typed, or an entry renamed.
struct Action {
    // An action with empty Keys is treated as a rename, so a key action must never carry an empty
    // script.
    std::string Keys;
    std::size_t Index = 0;
    std::string Name = {};
};
// Leaves Index at 0 and Name empty; only Keys is read for such an action.
Action Keys(std::string keys) {
    return {std::move(keys)};
}
Action Rename(std::size_t index, std::string name) {
    return {"", index, std::move(name)};
}

// Names through the keys, undo and redo: each row's actions, then the names the tape holds.
TEST(Names, FollowTheKeysUndoAndRedo) {
    struct Case {
        const char* What;
        std::vector<Action> Actions;
        Names Expected;
    };
    // In "12 + 5 =" the tape holds 12 at index 0, + at 1, 5 at 2, = at 3 and the solution at 4; a
    // solution is named through its =, so the rows rename index 3.
    const Case cases[] = {
        {"a number named", {Keys("12 + 5"), Rename(0, "tiles")}, {{0, "tiles"}}},
        {"trimmed", {Keys("12 + 5"), Rename(2, "  tiles  ")}, {{2, "tiles"}}},
        {"an = names its solution", {Keys("12 + 5 ="), Rename(3, "total")}, {{3, "total"}}},
        {"renamed", {Keys("12"), Rename(0, "a"), Rename(0, "b")}, {{0, "b"}}},
        {"an empty name removes it", {Keys("12"), Rename(0, "a"), Rename(0, " ")}, {}},
        {"undo of a rename", {Keys("12"), Rename(0, "a"), Keys("Undo")}, {}},
        {"undo of a second rename gives the first name back",
         {Keys("12"), Rename(0, "a"), Rename(0, "b"), Keys("Undo")},
         {{0, "a"}}},
        {"redo of a rename", {Keys("12"), Rename(0, "a"), Keys("Undo Redo")}, {{0, "a"}}},
        {"undo of a removal",
         {Keys("12"), Rename(0, "a"), Rename(0, ""), Keys("Undo")},
         {{0, "a"}}},
        {"digits typed onto a named number keep it",
         {Keys("12"), Rename(0, "a"), Keys("3")},
         {{0, "a"}}},
        {"a sign after a named number keeps it",
         {Keys("B 9 N 3"), Rename(0, "a"), Keys("+ 1 =")},
         {{0, "a"}}},
        {"C starts without names",
         {Keys("12 + 5 ="), Rename(0, "a"), Rename(3, "b"), Keys("C")},
         {}},
        {"undo of C brings the names back",
         {Keys("12 + 5 ="), Rename(0, "a"), Rename(3, "b"), Keys("C Undo")},
         {{0, "a"}, {3, "b"}}},
        {"redo of C takes them again", {Keys("12 + 5 ="), Rename(0, "a"), Keys("C Undo Redo")}, {}},
        {"CE of a named number takes it with its name",
         {Keys("12 + 5"), Rename(2, "a"), Keys("CE 7")},
         {}},
        {"undo of CE brings the name back",
         {Keys("12 + 5"), Rename(2, "a"), Keys("CE Undo")},
         {{2, "a"}}},
        {"MR brings back an unnamed number",
         {Keys("12"), Rename(0, "a"), Keys("MS + MR")},
         {{0, "a"}}},
        {"MR over a named number leaves it unnamed",
         {Keys("12 MS C 5"), Rename(0, "a"), Keys("MR")},
         {}},
        {"an = made a sign again loses its name",
         {Keys("5 + 3 ="), Rename(3, "total"), Keys("CE P")},
         {}},
        {"an = solved again keeps it",
         {Keys("5 + 3 ="), Rename(3, "total"), Keys("CE =")},
         {{3, "total"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Rig rig;
        for (const Action& a : c.Actions) {
            if (!a.Keys.empty())
                rig.Type(a.Keys);
            else
                EXPECT_TRUE(rig.Calc.Rename(a.Index, a.Name));
        }
        EXPECT_EQ(NamesOf(rig.State()), c.Expected);
        // Memory never carries a name, even when MS saved a named number, which is why MR brings
        // back an unnamed one.
        EXPECT_TRUE(rig.State().MemoryEntry.Name.empty());
        EXPECT_TRUE(rig.Window.Messages.empty());
    }
}

TEST(Names, ARenameIsOneStepAndShowsTheRenamedEntry) {
    Rig rig;
    rig.Type("12 + 5 =");
    // UndoSteps counts the steps that can be undone, while Steps (used after the redo) counts all
    // recorded steps, so the unchanged total shows the repeated name recorded nothing.
    const std::size_t steps = rig.Calc.Steps().UndoSteps();
    const CalcState before = rig.State();
    ASSERT_TRUE(rig.Calc.Rename(0, "tiles"));
    EXPECT_EQ(rig.Calc.Steps().UndoSteps(), steps + 1);
    CalcState expected = before;
    expected.Entries[0].Name = "tiles";
    EXPECT_EQ(rig.State(), expected);
    ASSERT_TRUE(rig.Calc.Undo());
    EXPECT_EQ(rig.State(), before);
    // The same name again changes nothing and records nothing.
    ASSERT_TRUE(rig.Calc.Redo());
    const std::size_t total = rig.Calc.Steps().Steps();
    // " tiles" cleans to "tiles", the name the entry already has, so the call succeeds without
    // adding a step.
    EXPECT_TRUE(rig.Calc.Rename(0, " tiles"));
    EXPECT_EQ(rig.Calc.Steps().Steps(), total);
}

TEST(Names, RefusedNamesAndEntriesChangeNothing) {
    struct Case {
        const char* What;
        std::size_t Index;
        std::string Name;
    };
    // The tape has five entries (indices 0 to 4), so 9 is past the end. The two 61-character rows
    // show the limit counts characters: the non-ASCII one is 122 bytes and still refused only for
    // length.
    const Case cases[] = {
        {"a solution (its = carries the name)", 4, "x"},
        {"a sign other than =", 1, "x"},
        {"past the end", 9, "x"},
        {"a tab", 0, "ti\tles"},
        {"a carriage return", 0, "tiles\r"},
        {"a line feed", 0, "ti\nles"},
        {"a NUL", 0, std::string("ti\0les", 6)},
        {"61 characters", 0, Repeat("a", 61)},
        {"61 non-ASCII characters", 0, Repeat("\xC3\xA9", 61)},
        {"not UTF-8", 0, "ti\xC3les"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Rig rig;
        rig.Type("12 + 5 =");
        // Index 0 is named first so each refusal also shows an existing name is left in place.
        ASSERT_TRUE(rig.Calc.Rename(0, "kept"));
        const CalcState before = rig.State();
        const std::size_t steps = rig.Calc.Steps().Steps();
        const std::vector<std::string> tape = rig.Window.TapeLines();
        EXPECT_FALSE(rig.Calc.Rename(c.Index, c.Name));
        EXPECT_EQ(rig.State(), before);
        EXPECT_EQ(rig.Calc.Steps().Steps(), steps);
        EXPECT_EQ(rig.Window.TapeLines(), tape);
    }
}

TEST(Names, CleanName) {
    // Accepted although 119 bytes long, because the limit of 60 applies to characters.
    const std::string sixty = Repeat("\xC3\xA9", 59) + "z"; // 60 characters, 119 bytes
    EXPECT_EQ(CleanName("  tiles "), "tiles");
    EXPECT_EQ(CleanName("   "), "");
    EXPECT_EQ(CleanName(""), "");
    EXPECT_EQ(CleanName(sixty), sixty);
    // Trimming happens before the length check, so 60 letters padded with spaces pass.
    EXPECT_EQ(CleanName(" " + Repeat("a", 60) + "  "), Repeat("a", 60));
    EXPECT_EQ(CleanName("Küche \xE2\x80\x93 Fliesen \xF0\x9F\x8F\xA0"),
              "Küche \xE2\x80\x93 Fliesen \xF0\x9F\x8F\xA0");
    EXPECT_EQ(CleanName(Repeat("a", 61)), std::nullopt);
    EXPECT_EQ(CleanName("\ttiles"), std::nullopt);
    // The DEL byte is refused like the other control characters.
    EXPECT_EQ(CleanName("a\x7F"), std::nullopt);
    EXPECT_EQ(CleanName("\xC0\x80"), std::nullopt);     // an overlong NUL
    EXPECT_EQ(CleanName("\xED\xA0\x80"), std::nullopt); // a surrogate
    EXPECT_EQ(CleanName("\xE2\x80"), std::nullopt);     // cut short
}

// A correction changes the figure and keeps the item's name, and one undo takes it back.
TEST(Names, ACorrectionKeepsTheName) {
    Rig rig;
    rig.Type("12 + 5 =");
    ASSERT_TRUE(rig.Calc.Rename(0, "tiles"));
    ASSERT_TRUE(rig.Calc.Rename(3, "total"));
    const CalcState named = rig.State();
    // The replacement's own Name is ignored: Correct keeps the names already on the tape, and the
    // solution is recomputed from 13 + 5 to "018".
    CalcEntry thirteen = FreshEntry();
    thirteen.XText = "013";
    thirteen.Name = "ignored";
    ASSERT_TRUE(rig.Calc.Correct(0, thirteen));
    const Names expected{{0, "tiles"}, {3, "total"}};
    EXPECT_EQ(NamesOf(rig.State()), expected);
    EXPECT_EQ(rig.State().Entries[0].XText, "013");
    EXPECT_EQ(rig.State().Entries[4].XText, "018");
    const CalcState corrected = rig.State();
    ASSERT_TRUE(rig.Calc.Undo());
    EXPECT_EQ(rig.State().Entries, named.Entries);
    ASSERT_TRUE(rig.Calc.Redo());
    EXPECT_EQ(rig.State().Entries, corrected.Entries);
}

// The correction dialog corrects and renames at once: one step, refused as a whole.
TEST(Names, ACorrectionWithANameIsOneStep) {
    // Each case runs on "12 + 0 =" with the 12 named "tiles". A blank name removes the name, a
    // sign accepts only an empty name, and an over-long name refuses the figure change too.
    CalcEntry thirteen = FreshEntry();
    thirteen.XText = "013";
    CalcEntry minus = FreshEntry();
    minus.Sign = '-';
    struct Case {
        const char* What;
        std::size_t Index;
        CalcEntry Replacement;
        std::string Name;
        bool Done;
        Names Expected;
    };
    const Case cases[] = {
        {"a new figure and a new name", 0, thirteen, "Fliesen", true, {{0, "Fliesen"}}},
        {"a new figure, the name taken away", 0, thirteen, "  ", true, {}},
        {"the same figure, a new name",
         2,
         FreshEntry(),
         "labour",
         true,
         {{0, "tiles"}, {2, "labour"}}},
        {"a sign with no name", 1, minus, "", true, {{0, "tiles"}}},
        {"a sign with a name", 1, minus, "minus", false, {{0, "tiles"}}},
        {"a name too long", 0, thirteen, Repeat("a", 61), false, {{0, "tiles"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Rig rig;
        rig.Type("12 + 0 =");
        ASSERT_TRUE(rig.Calc.Rename(0, "tiles"));
        const CalcState before = rig.State();
        const std::size_t steps = rig.Calc.Steps().UndoSteps();
        EXPECT_EQ(rig.Calc.Correct(c.Index, c.Replacement, c.Name), c.Done);
        EXPECT_EQ(NamesOf(rig.State()), c.Expected);
        // A refused correction must leave the whole state, names included, exactly as before.
        if (!c.Done) {
            EXPECT_EQ(rig.State(), before);
            continue;
        }
        EXPECT_EQ(rig.Calc.Steps().UndoSteps(), steps + 1);
        const CalcState after = rig.State();
        ASSERT_TRUE(rig.Calc.Undo());
        EXPECT_EQ(rig.State().Entries, before.Entries);
        ASSERT_TRUE(rig.Calc.Redo());
        EXPECT_EQ(rig.State().Entries, after.Entries);
    }
}

TEST(Names, TheHistoryCountsANameItHolds) {
    CalcEntry entry = FreshEntry();
    // Sixty two-byte characters add 120 bytes, and the count must grow by at least that.
    const std::size_t unnamed = History::EntryBytes(entry);
    entry.Name = Repeat("\xC3\xA9", 60);
    EXPECT_GE(History::EntryBytes(entry), unnamed + entry.Name.size());
}

} // namespace
} // namespace quorvane::testing
