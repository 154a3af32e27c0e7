#include "presentation/TapeReader.h"
#include "presentation/TapeRender.h"
#include "support/KeyScript.h"
#include "support/RandomKeys.h"

#include <gtest/gtest.h>

#include <random>

namespace quorvane::testing {
namespace {

using Lines = std::vector<std::string>;

std::string Repeat(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// The names of the entries, "" for none, entry by entry.
Lines NamesOf(const std::vector<CalcEntry>& entries) {
    Lines names;
    for (const CalcEntry& e : entries)
        names.push_back(e.Name);
    return names;
}

// The entries as the tape box shows them: a range solution on the screen in its five lines is
// fresh again for rendering.
std::vector<CalcEntry> ShownEntries(const Rig& rig) {
    std::vector<CalcEntry> entries = rig.State().Entries;
    entries.back().Solution = rig.Window.TapeLines().size() > entries.size();
    return entries;
}

struct Rename {
    std::size_t Index;
    const char* Name;
};

// A named entry's line is its text, a tab and the name; a named "=" carries it on its line,
// above a range solution's five lines.
TEST(NamedTape, ShowsANameAfterATabOnItsEntrysLine) {
    struct Case {
        const char* Keys;
        std::vector<Rename> Renames;
        Lines Tape;
    };
    const Case cases[] = {
        {"12 + 5", {{0, "tiles"}}, {"12\ttiles", "+", "5"}},
        {"B 300 N 500", {{0, "tiles"}}, {"Between 300 and 500\ttiles"}},
        {"A:10 1200 P - 3",
         {{0, "Küche"}, {2, "labour"}},
         {"Approximately 1,200 (+-10%)\tKüche", "Possibly -", "3\tlabour"}},
        {"12 + 5 =", {{3, "total"}}, {"12", "+", "5", "=\ttotal", "17"}},
        // Renamed while its five lines are on the screen, a range solution keeps them.
        {"2 * B 3 N 5 =",
         {{3, "total"}},
         {"2", "*", "Between 3 and 5", "=\ttotal", "LOW: 6", "LOW-AVG: 7", "AVG: 8", "HI-AVG: 9",
          "HI: 10"}},
        {"12 + 5", {{0, "tiles"}, {0, ""}}, {"12", "+", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Keys);
        Rig rig;
        rig.Type(c.Keys);
        for (const Rename& r : c.Renames)
            ASSERT_TRUE(rig.Calc.Rename(r.Index, r.Name));
        EXPECT_EQ(rig.Window.TapeLines(), c.Tape);
        EXPECT_EQ(rig.Window.TapeText, BuildDisplayText(ShownEntries(rig)));
    }
}

// TAB-form lines as a clipboard or a file brings them: what is read, or Unreadable.
TEST(NamedTape, ReadsTabFormLines) {
    const std::string sixty = Repeat("é", 59) + "z";
    struct Case {
        const char* What;
        std::string Text;
        PasteKind Kind;
        Lines Names; // entry by entry, when read
    };
    const Case cases[] = {
        {"a named number", "5\ttiles", PasteKind::Number, {"tiles"}},
        {"a named range", "Between 300 and 500\ttiles", PasteKind::Number, {"tiles"}},
        {"non-ASCII letters", "5\tKüche – Fliesen", PasteKind::Number, {"Küche – Fliesen"}},
        {"a named tape",
         "12\ttiles\r\n+\r\n5\tGrout\r\n=\ttotal\r\n17",
         PasteKind::Tape,
         {"tiles", "", "Grout", "total", ""}},
        {"a named = over five lines",
         "2\r\n*\r\nBetween 3 and 5\r\n=\ttotal\r\nLOW: 6\r\nLOW-AVG: 7\r\nAVG: 8\r\nHI-AVG: "
         "9\r\nHI: 10",
         PasteKind::Tape,
         {"", "", "", "total", ""}},
        {"line feeds alone", "12\ttiles\n+\n5", PasteKind::Tape, {"tiles", "", ""}},
        {"a name of 60 characters", "5\t" + sixty, PasteKind::Number, {sixty}},
        {"a tab with no name", "5\t", PasteKind::Unreadable, {}},
        {"a tab with no name in a tape", "5\r\n+\t\r\n3", PasteKind::Unreadable, {}},
        {"a name of spaces", "5\t  ", PasteKind::Unreadable, {}},
        {"spaces around a name (never written)", "5\t tiles", PasteKind::Unreadable, {}},
        {"a name of 61 characters", "5\t" + sixty + "z", PasteKind::Unreadable, {}},
        {"a name of 61 characters in a tape",
         "5\r\n+\r\n3\t" + Repeat("a", 61),
         PasteKind::Unreadable,
         {}},
        {"a name holding a tab", "5\tti\tles", PasteKind::Unreadable, {}},
        {"a name holding a CR", "5\tti\rles\r\n+\r\n3", PasteKind::Unreadable, {}},
        {"a name ending in a lone CR", "5\r\n+\r\n3\ttiles\r", PasteKind::Unreadable, {}},
        {"a named sign other than =", "5\r\n+\tplus\r\n3", PasteKind::Unreadable, {}},
        {"a named solution (its = carries the name)",
         "5\r\n+\r\n3\r\n=\r\n8\ttotal",
         PasteKind::Unreadable,
         {}},
        {"a named line of a range solution",
         "2\r\n*\r\nBetween 3 and 5\r\n=\r\nLOW: 6\ttotal\r\nLOW-AVG: 7\r\nAVG: 8\r\nHI-AVG: "
         "9\r\nHI: 10",
         PasteKind::Unreadable,
         {}},
        {"a name but no number", "\ttiles", PasteKind::Unreadable, {}},
        {"a name with a control character", "5\tti\x01les", PasteKind::Unreadable, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const PasteContent read = ReadPastedText(c.Text);
        EXPECT_EQ(read.Kind, c.Kind);
        if (read.Kind == c.Kind && c.Kind != PasteKind::Unreadable) {
            EXPECT_EQ(NamesOf(read.Entries), c.Names);
        }
    }
    // The figures are read as without a name.
    const PasteContent named = ReadPastedText("Approximately 1,200 (+-10%)\tKüche");
    PasteContent bare = ReadPastedText("Approximately 1,200 (+-10%)");
    ASSERT_EQ(named.Entries.size(), 1u);
    bare.Entries[0].Name = "Küche";
    EXPECT_EQ(named.Entries, bare.Entries);
}

// Copy, then Paste on another calculator: the same text, byte for byte, and the same names.
TEST(NamedTape, CopyThenPasteGivesTheSameTape) {
    Rig rig;
    rig.Type("A:10 1200 + B 300 N 500 + 80 = * 1.1 =");
    ASSERT_TRUE(rig.Calc.Rename(0, "Küchenschränke"));
    ASSERT_TRUE(rig.Calc.Rename(2, "Fliesen, verlegt"));
    ASSERT_TRUE(rig.Calc.Rename(5, "Zwischensumme \"netto\""));
    ASSERT_TRUE(rig.Calc.Rename(9, "Gesamt € ✓"));
    const std::string copy = rig.Window.TapeText;
    ASSERT_NE(copy.find("=\tGesamt € ✓\r\nLOW: "), std::string::npos) << copy;
    Rig pasted;
    pasted.Paste(copy);
    EXPECT_TRUE(pasted.Window.Messages.empty());
    EXPECT_EQ(pasted.Window.TapeText, copy);
    EXPECT_EQ(NamesOf(pasted.State().Entries), NamesOf(rig.State().Entries));
    // And the lone named number that a one-line copy is.
    Rig one;
    one.Type("7");
    ASSERT_TRUE(one.Calc.Rename(0, "Größe"));
    Rig other;
    other.Paste(one.Window.TapeText);
    EXPECT_EQ(other.Window.TapeText, "7\tGröße");
}

// A number pasted over a solution takes no name: the solution goes by its "="'s.
TEST(NamedTape, ANamedNumberPastedOverASolutionLeavesItsName) {
    Rig rig;
    rig.Type("5 + 3 =");
    rig.Paste("7\ttiles");
    EXPECT_EQ(rig.Window.TapeLines(), (Lines{"5", "+", "3", "=", "7"}));
    rig.Type("+");
    rig.Paste("7\ttiles");
    EXPECT_EQ(rig.Window.TapeLines(), (Lines{"5", "+", "3", "=", "7", "+", "7\ttiles"}));
}

// Over random tapes typed by the key driver, random entries named with random names: Copy,
// Paste on a fresh calculator and Copy give the same bytes and the same names.
TEST(NamedTape, RandomNamedTapesRoundTrip) {
    const std::vector<int> keysOnly(KeyCount, 1);
    const std::vector<std::string> pieces = {"a", "Z", " ", "é", "€", "✓", "😀", ",", "\"", ":"};
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        std::mt19937_64 random(seed);
        std::vector<Action> actions = {Action(Key::D1)};
        for (Action& a : RandomActions(seed, 300, keysOnly))
            actions.push_back(std::move(a));
        Rig rig;
        rig.Type(Describe(actions));
        const std::size_t size = rig.State().Entries.size();
        for (int k = 0; k < 12; ++k) {
            const std::size_t index = random() % size;
            std::string name;
            const std::size_t length = random() % 61;
            for (std::size_t i = 0; i < length; ++i)
                name += pieces[random() % pieces.size()];
            rig.Calc.Rename(index, name); // refused where the entry takes no name
        }
        const std::string copy = rig.Window.TapeText;
        SCOPED_TRACE("seed " + std::to_string(seed) + "\n" + copy);
        Rig pasted;
        pasted.Paste(copy);
        EXPECT_EQ(pasted.Window.TapeText, copy);
        EXPECT_EQ(NamesOf(pasted.State().Entries), NamesOf(rig.State().Entries));
    }
}

// A screen reader hears the name first.
TEST(NamedTape, IsSpokenNameFirst) {
    struct Case {
        const char* Keys;
        std::vector<Rename> Renames;
        const char* Spoken;
    };
    const Case cases[] = {
        {"B 300 N 500", {{0, "tiles"}}, "tiles: Between 300 and 500"},
        {"B 300 N 500", {}, "Between 300 and 500"},
        {"12 + 5 =", {{3, "total"}}, "total: 17"},
        {"2 * B 3 N 5 =", {{3, "total"}}, "total: LOW: 6, LOW-AVG: 7, AVG: 8, HI-AVG: 9, HI: 10"},
        {"12 +", {{0, "tiles"}}, "+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Keys);
        Rig rig;
        rig.Type(c.Keys);
        for (const Rename& r : c.Renames)
            ASSERT_TRUE(rig.Calc.Rename(r.Index, r.Name));
        EXPECT_EQ(SpokenEntry(ShownEntries(rig)), c.Spoken);
    }
    EXPECT_EQ(SpokenForm("Between 300 and 500\ttiles"), "tiles: Between 300 and 500");
    EXPECT_EQ(SpokenForm("=\ttotal\r\nLOW: 6\r\nHI: 10"), "total: =, LOW: 6, HI: 10");
}

} // namespace
} // namespace quorvane::testing
