/*
 * Tests that pasting clipboard text rebuilds the calculator's tape. Each test builds a Rig, may
 * type keys first, passes text through ReadPastedText into Calc.Paste, and then checks the
 * window's tape lines, messages and caret along with the calculator state. Accepted text uses the
 * line forms the tape itself shows. Any other text gets the NothingToPaste message and leaves the
 * state, the shown tape and the history step count as they were. Further tests cover the tape-full
 * limit, undo and redo of a paste, and random tapes that go through copy, C and paste and come
 * back the same.
 */
#include "presentation/Messages.h"
#include "presentation/TapeReader.h"
#include "support/RandomKeys.h"
#include "support/Scenario.h"

namespace quorvane::testing {
namespace {

// Parses the text with ReadPastedText before handing it to the calculator, so each paste exercises
// the reader and Calc.Paste together.
void Paste(Rig& rig, std::string_view text) {
    rig.Calc.Paste(ReadPastedText(text));
}

// Joins the lines with CRLF and adds no trailing separator: {"5", "+"} gives "5\r\n+".
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? "" : "\r\n") + lines[i];
    return text;
}

TEST(Paste, EveryLineFormOfACopiedTapeComesBack) {
    // The tapes cover grouped numbers, exponents, leading points, Possibly signs, Approximately
    // with a margin, Between ranges, a finished exact solution and LOW..HI solution blocks. The
    // third tape also has an empty number and a lone point.
    const std::vector<std::vector<std::string>> tapes = {
        {"1,234.5", "+", "Approximately 20 (+-10%)", "Possibly *", "Between 2 and 3.5"},
        {"-12", "-", "1.5E+20", "/", ".5", "Possibly -", "-.25", "*", "1.5E-05"},
        {"", "+", ".", "Possibly /", "Approximately  (+-20%)", "="},
        {"5", "+", "3", "=", "8", "+"},
        {"Between 10 and 20", "+", "5", "=", "LOW: 15", "LOW-AVG: 17.5", "AVG: 20", "HI-AVG: 22.5",
         "HI: 25"},
        {"1,000,000", "*", "Between -1 and 1", "=", "LOW: -1,000,000", "LOW-AVG: -500,000",
         "AVG: 0", "HI-AVG: 500,000", "HI: 1,000,000"},
    };
    for (const auto& lines : tapes) {
        const std::string text = Joined(lines);
        SCOPED_TRACE(text);
        Rig rig;
        // Keys typed first show that a paste replaces the whole tape: the lines afterwards are
        // exactly the pasted ones.
        rig.Type("9 + 9");
        Paste(rig, text);
        EXPECT_TRUE(rig.Window.Messages.empty());
        EXPECT_EQ(rig.Window.TapeLines(), lines);
        EXPECT_EQ(rig.Window.Caret, rig.Window.TapeText.size());
        // The last entry is the current one after a paste.
        EXPECT_EQ(static_cast<int>(rig.State().Entries.size()) - 1, rig.State().CurrentIndex);
        // Line feeds alone read the same.
        Rig lf;
        std::string bare = text;
        // Erasing one character at each CRLF removes its '\r' and keeps the '\n'. Each pass
        // searches from the start again.
        for (std::size_t at; (at = bare.find("\r\n")) != std::string::npos;)
            bare.erase(at, 1);
        Paste(lf, bare);
        EXPECT_EQ(lf.Window.TapeLines(), lines);
    }
}

TEST(Paste, EntriesHoldWhatTheLinesSay) {
    Rig rig;
    Paste(rig, "1,234.5\r\nPossibly *\r\nApproximately 20 (+-10%)\r\n/\r\nBetween 2 and 3.5");
    const auto& e = rig.State().Entries;
    ASSERT_EQ(e.size(), 5u);
    // The stored text drops the grouping commas and starts with "0": "1,234.5" becomes "01234.5".
    EXPECT_EQ(e[0].XText, "01234.5");
    EXPECT_TRUE(e[0].Exactly);
    // "Possibly" clears Definitely and keeps the sign character.
    EXPECT_FALSE(e[1].Definitely);
    EXPECT_EQ(e[1].Sign, '*');
    EXPECT_FALSE(e[2].Exactly);
    EXPECT_FALSE(e[2].Between);
    // The margin comes from "(+-10%)", and Between stays false for an Approximately line.
    EXPECT_EQ(e[2].Margin, 10);
    EXPECT_EQ(e[2].XText, "020");
    EXPECT_TRUE(e[3].Definitely);
    EXPECT_EQ(e[3].Sign, '/');
    EXPECT_TRUE(e[4].Between);
    EXPECT_EQ(e[4].XText, "02");
    EXPECT_EQ(e[4].YText, "03.5");
    // A range at the end: typing goes on where CE leaves it, at the y number.
    EXPECT_FALSE(rig.State().EditingX);
    rig.Type("4");
    EXPECT_EQ(rig.Window.TapeLines().back(), "Between 2 and 3.54");
}

TEST(Paste, ASolutionBlockAtTheEndShowsOnceLikeAFreshSolution) {
    Rig rig;
    Paste(rig, "5\r\n+\r\nBetween 1 and 3\r\n=\r\nLOW: 6\r\nLOW-AVG: 6.5\r\nAVG: 7\r\n"
               "HI-AVG: 7.5\r\nHI: 8");
    // All nine lines stay, and the status line asks to continue as it does after a typed solution.
    EXPECT_EQ(rig.Window.TapeLines().size(), 9u);
    EXPECT_EQ(rig.Window.StatusText,
              "Click any number, sign or modifier to continue from the solution.");
    EXPECT_FALSE(rig.State().Entries.back().Solution);
    // Going on collapses the earlier block to "Between 6 and 8" and chains from it: 6+2 through
    // 8+2 gives LOW 8, AVG 9 and HI 10, with quarter-point averages between them.
    rig.Type("+ 2 =");
    EXPECT_EQ(rig.Window.TapeLines(),
              (std::vector<std::string>{"5", "+", "Between 1 and 3", "=", "Between 6 and 8", "+",
                                        "2", "=", "LOW: 8", "LOW-AVG: 8.5", "AVG: 9", "HI-AVG: 9.5",
                                        "HI: 10"}));
}

TEST(Paste, OneNumberBecomesTheCurrentNumber) {
    // Keys are typed before the paste, Clipboard is the pasted text and Tape holds the expected
    // lines afterwards.
    struct Case {
        const char* Keys;
        const char* Clipboard;
        std::vector<std::string> Tape;
    };
    const Case cases[] = {
        {"12 + 3", "Approximately 5 (+-10%)", {"12", "+", "Approximately 5 (+-10%)"}},
        {"12 +", "  1,234.5  \n", {"12", "+", "1,234.5"}},
        {"12 + 3", "Between 3 and 7\r\n", {"12", "+", "Between 3 and 7"}},
        {"12 + 3", "-12", {"12", "+", "-12"}},
        {"12 + 3", "1.5E+20", {"12", "+", "1.5E+20"}},
        // A lone LOW...HI block is one range.
        {"2 *",
         "LOW: 1\r\nLOW-AVG: 1.5\r\nAVG: 2\r\nHI-AVG: 2.5\r\nHI: 3",
         {"2", "*", "Between 1 and 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Keys);
        Rig rig;
        rig.Type(c.Keys);
        // Each single number, even with spaces or a trailing line break around it, or a lone
        // LOW..HI block, replaces the current number after the sign.
        Paste(rig, c.Clipboard);
        EXPECT_TRUE(rig.Window.Messages.empty());
        EXPECT_EQ(rig.Window.TapeLines(), c.Tape);
        EXPECT_EQ(rig.Calc.Steps().UndoSteps(), rig.Calc.Steps().Steps());
    }
    // On a sign slot the number opens the next slot, as MR does: digits go to its x number.
    Rig rig;
    rig.Type("12 +");
    Paste(rig, "7");
    rig.Type("5 = ");
    // "7" then the typed "5" makes 75, and 12 + 75 solves to 87.
    EXPECT_EQ(rig.Window.TapeLines(), (std::vector<std::string>{"12", "+", "75", "=", "87"}));
}

TEST(Paste, AnythingElseIsRefusedAndChangesNothing) {
    // One byte past the accepted size.
    const std::string tooLong(MaxPastedBytes + 1, '1');
    const std::string cases[] = {
        "",
        "   ",
        "\r\n",
        "abc",
        "1234", // the tape groups it: 1,234
        "1,23", // a group of two
        "0.5",  // the tape shows .5
        "5.0",  // and 5
        "007",
        "1e5",
        "--5",
        "+",
        "Possibly =",
        "Approximately 5 (+-0%)",
        "Approximately 5 (+-100%)",
        "Approximately 5",
        "Between 5 and",
        "Between 5 or 7",
        "5\r\n5",
        "5\r\n+\r\n+",
        "+\r\n5",
        "5\r\nPossibly =\r\n3",
        "5\r\n+\r\n3\r\nLOW: 6\r\nLOW-AVG: 6.5\r\nAVG: 7\r\nHI-AVG: 7.5\r\nHI: 8",
        "5\r\n=\r\nLOW: 6\r\nLOW-AVG: 6.4\r\nAVG: 7\r\nHI-AVG: 7.5\r\nHI: 8",
        "5\r\n=\r\nLOW: 6\r\nLOW-AVG: 6.5\r\nAVG: 7\r\nHI-AVG: 7.5\r\nHI: 8\r\n+",
        "5\r+\r3",
        "5\r\r\n+\r\n3",
        "5\t",
        std::string("5\0", 2),
        "\r\n\r\n",
        tooLong,
    };
    for (const std::string& text : cases) {
        // Only the oversized case is longer than 80 bytes, so it is traced by a short label
        // instead of its text.
        SCOPED_TRACE(text.size() > 80 ? "a text over 4 MiB" : text);
        Rig rig;
        // Builds a tape with a range and memory holding a stored value, so the unchanged-state
        // check covers both.
        rig.Type("12 + B 3 N 4 MS");
        const CalcState before = rig.Calc.State();
        const std::string shown = rig.Window.TapeText;
        const std::size_t steps = rig.Calc.Steps().Steps();
        Paste(rig, text);
        ASSERT_EQ(rig.Window.Messages.size(), 1u);
        EXPECT_EQ(rig.Window.Messages[0].Text, messages::NothingToPaste);
        EXPECT_EQ(rig.Window.Messages[0].Id, Message::NothingToPaste);
        // A refused paste changes the state, the shown text and the history step count in no way.
        EXPECT_EQ(rig.Calc.State(), before);
        EXPECT_EQ(rig.Window.TapeText, shown);
        EXPECT_EQ(rig.Calc.Steps().Steps(), steps);
    }
}

TEST(Paste, ATapeTooLongForTheTapeGetsTheTapeFullMessage) {
    std::string full = "1";
    // Each repeat adds two entries. With n repeats the text holds 1 + 2n entries, so n =
    // (MaxEntries - 2) / 2 gives MaxEntries - 1 for an even MaxEntries, and the trailing "+" makes
    // MaxEntries.
    for (int i = 0; i < (CalcState::MaxEntries - 2) / 2; ++i)
        full += "\r\n+\r\n1";
    // 32,767 entries fit, and so does one more sign.
    Rig rig;
    Paste(rig, full + "\r\n+");
    EXPECT_TRUE(rig.Window.Messages.empty());
    EXPECT_EQ(static_cast<int>(rig.State().Entries.size()), CalcState::MaxEntries);
    // A number on the full tape's sign slot has no room.
    Paste(rig, "5");
    ASSERT_EQ(rig.Window.Messages.size(), 1u);
    EXPECT_EQ(rig.Window.Messages[0].Text, messages::TapeFull);

    Rig over;
    const CalcState before = over.Calc.State();
    // One number past the limit refuses the whole paste, and the fresh state stays as it was.
    Paste(over, full + "\r\n+\r\n1");
    ASSERT_EQ(over.Window.Messages.size(), 1u);
    EXPECT_EQ(over.Window.Messages[0].Text, messages::TapeFull);
    EXPECT_EQ(over.Calc.State(), before);
}

TEST(Paste, IsOneStepOfTheHistory) {
    Rig rig;
    rig.Type("5 + 3");
    const CalcState before = rig.Calc.State();
    // The whole three-line paste must undo as one step back to "5 + 3" and redo as one step.
    Paste(rig, "1\r\n*\r\n2");
    const CalcState after = rig.Calc.State();
    ASSERT_TRUE(rig.Calc.Undo());
    EXPECT_EQ(rig.Calc.State(), before);
    EXPECT_EQ(rig.Window.TapeLines(), (std::vector<std::string>{"5", "+", "3"}));
    ASSERT_TRUE(rig.Calc.Redo());
    EXPECT_EQ(rig.Calc.State(), after);
    EXPECT_EQ(rig.Window.TapeLines(), (std::vector<std::string>{"1", "*", "2"}));
}

// Over random tapes typed by the key driver: Copy, C, Paste, Copy gives the same bytes, and a
// sign, a number and "=" after it give the same tape as on the original.
TEST(Paste, CopiedTapesRoundTrip) {
    // One weight per key only, so no index is given to the extra actions that other tests weight
    // past KeyCount.
    const std::vector<int> keysOnly(KeyCount, 1);
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        std::vector<Action> actions = {Action(Key::D1)};
        for (Action& a : RandomActions(seed, 400, keysOnly))
            actions.push_back(std::move(a));
        KeyDriver pasted;
        KeyDriver original;
        ASSERT_FALSE(pasted.Run(actions));
        // Run returns an empty result when no check fails. Both drivers get the same actions, so
        // their tapes match.
        ASSERT_FALSE(original.Run(actions));
        const std::string copy = pasted.Window().TapeText;
        SCOPED_TRACE("seed " + std::to_string(seed) + "\n" + copy);
        // C clears the tape, and the paste must then rebuild the copied text byte for byte.
        ASSERT_FALSE(pasted.Press(Action(Key::C)));
        const auto problem = pasted.PasteText(copy);
        ASSERT_FALSE(problem) << *problem;
        EXPECT_EQ(pasted.Window().TapeText, copy);
        // The same three keys on both drivers must leave equal tapes, so the pasted state behaves
        // like the typed one and not just looks like it.
        for (Key k : {Key::Minus, Key::D7, Key::Equals}) {
            ASSERT_FALSE(pasted.Press(Action(k)));
            ASSERT_FALSE(original.Press(Action(k)));
        }
        EXPECT_EQ(pasted.Window().TapeText, original.Window().TapeText);
    }
}

} // namespace
} // namespace quorvane::testing
