#include "presentation/MemoryText.h"
#include "presentation/StatusText.h"
#include "presentation/TapeReader.h"
#include "presentation/TapeRender.h"
#include "support/Scenario.h"

namespace quorvane::testing {
namespace {

// After an undo or redo the window shows the restored state as it was shown when it was made:
// the tape's text as it was then, a fresh solution's five lines included.
struct Shown {
    std::string Tape;
    std::string Status;
};
Shown ShownNow(const Rig& rig) {
    return {rig.Window.TapeText, rig.Window.StatusText};
}
void ExpectShown(const Rig& rig, const Shown& then) {
    const CalcState& s = rig.Calc.State();
    EXPECT_EQ(rig.Window.TapeText, then.Tape);
    EXPECT_EQ(rig.Window.Caret, rig.Window.TapeText.size());
    EXPECT_EQ(rig.Window.StatusText, then.Status);
    EXPECT_EQ(rig.Window.MemoryText, MemoryIndicatorText(s));
    EXPECT_EQ(rig.Window.MemoryTooltip, MemoryTooltip(s));
}

TEST(Undo, EachKeyFamilyIsUndoneAndRedoneWhole) {
    struct Case {
        const char* Before;
        const char* Key;
    };
    const Case cases[] = {
        {"12", "3"},
        {"12", "."},
        {"B 5 N", "7"},
        {"5 A:10", "E"},
        {"5", "A:10"}, // the margin dialog's OK belongs to the Approx. step
        {"5 A:10", "A:cancel"},
        {"5", "B"},
        {"B 5", "N"},
        {"5 +", "P"},
        {"5 + P", "D"},
        {"5", "+"},
        {"5 + 3", "="},
        {"B 1 N 2 + 1", "="}, // a range solution
        {"123", "Back"},
        {"5 +", "Back"},
        {"5 + 3", "CE"},
        {"5 + 3 = + 2", "C"},
        {"12", "MS"},
        {"12 A:10 MS + 3", "MR"},
        {"12 MS 5", "M+"},
        {"12 MS", "MC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Before) + " | " + c.Key);
        Rig rig;
        rig.Type(c.Before);
        const CalcState before = rig.Calc.State();
        const Shown shownBefore = ShownNow(rig);
        const std::size_t steps = rig.Calc.Steps().UndoSteps();
        rig.Type(c.Key);
        const CalcState after = rig.Calc.State();
        const Shown shownAfter = ShownNow(rig);
        ASSERT_FALSE(after == before);
        EXPECT_EQ(rig.Calc.Steps().UndoSteps(), steps + 1);

        EXPECT_TRUE(rig.Calc.Undo());
        EXPECT_EQ(rig.Calc.State(), before);
        ExpectShown(rig, shownBefore);
        EXPECT_TRUE(rig.Calc.Redo());
        EXPECT_EQ(rig.Calc.State(), after);
        ExpectShown(rig, shownAfter);
        EXPECT_FALSE(rig.Calc.Redo());
    }
}

TEST(Undo, ActionsThatChangeNothingRecordNoStep) {
    const char* cases[] = {
        "0",         // a zero on the untouched zero
        "=",         // refused by its guard
        "5 N",       // And on a number that is no range
        "5 + MS",    // a message alone
        "8 / 0 =",   // "=" taken off again after the message
        "5 + D",     // already definite
        "5 Paste",   // the same number again
        "7 MS + M+", // a sign adds nothing to the stored number
        "7 M+ + M+", // nor to a sum
        "MC + M+",   // nor to an emptied memory
    };
    for (const char* keys : cases) {
        SCOPED_TRACE(keys);
        Rig rig;
        std::string script = keys;
        const std::size_t last = script.rfind(' ');
        rig.Type(last == std::string::npos ? "" : script.substr(0, last));
        const CalcState before = rig.Calc.State();
        const std::size_t steps = rig.Calc.Steps().Steps();
        rig.Type(last == std::string::npos ? script : script.substr(last + 1));
        EXPECT_EQ(rig.Calc.State(), before);
        EXPECT_EQ(rig.Calc.Steps().Steps(), steps);
    }
}

TEST(Undo, WithNothingToUndoOrRedoNothingIsShown) {
    Rig rig;
    const int shows = rig.Window.Shows;
    EXPECT_FALSE(rig.Calc.Undo());
    EXPECT_FALSE(rig.Calc.Redo());
    EXPECT_EQ(rig.Window.Shows, shows);
}

TEST(Undo, ANewStepAfterAnUndoDropsTheRedoSteps) {
    Rig rig;
    rig.Type("1 2 3 Undo Undo 4");
    EXPECT_FALSE(rig.Calc.Redo());
    EXPECT_EQ(rig.Window.TapeLines(), std::vector<std::string>{"14"});
    rig.Type("Undo Undo");
    EXPECT_EQ(rig.Window.TapeLines(), std::vector<std::string>{"0"});
    rig.Type("Redo Redo");
    EXPECT_EQ(rig.Window.TapeLines(), std::vector<std::string>{"14"});
}

TEST(Undo, ReachesBackOverTheWholeSession) {
    Rig rig;
    std::vector<CalcState> states = {rig.Calc.State()};
    const char* keys[] = {"1", "+", "B", "2", "N", "5", "*", "A:10", "3", "=", "MS", "C", "MR"};
    for (int round = 0; round < 20; ++round)
        for (const char* k : keys) {
            rig.Type(k);
            states.push_back(rig.Calc.State());
        }
    ASSERT_EQ(rig.Calc.Steps().UndoSteps(), states.size() - 1);
    for (std::size_t i = states.size() - 1; i-- > 0;) {
        ASSERT_TRUE(rig.Calc.Undo());
        ASSERT_EQ(rig.Calc.State(), states[i]) << i;
    }
    EXPECT_FALSE(rig.Calc.Undo());
    while (rig.Calc.Redo()) {
    }
    EXPECT_EQ(rig.Calc.State(), states.back());
    // MR ends the session: its tape is shown as any key shows it.
    ExpectShown(rig, {BuildDisplayText(states.back().Entries), StatusLine(states.back())});
}

TEST(Undo, CMovesALongTapeIntoItsStep) {
    Rig rig;
    std::string script;
    for (int i = 0; i < 2000; ++i)
        script += "7 + ";
    rig.Type(script + "1");
    const CalcState before = rig.Calc.State();
    const std::string shown = rig.Window.TapeText;
    const std::size_t bytes = rig.Calc.Steps().Bytes();
    rig.Type("C");
    // The step holds the old tape itself: about its size, not a copy per key.
    EXPECT_GE(rig.Calc.Steps().Bytes() - bytes, 4001 * sizeof(CalcEntry));
    EXPECT_LT(rig.Calc.Steps().Bytes() - bytes, 4001 * (sizeof(CalcEntry) + 64));
    EXPECT_EQ(rig.Window.TapeLines(), std::vector<std::string>{"0"});
    ASSERT_TRUE(rig.Calc.Undo());
    EXPECT_EQ(rig.Calc.State(), before);
    EXPECT_EQ(rig.Window.TapeText, shown);
    ASSERT_TRUE(rig.Calc.Redo());
    EXPECT_EQ(rig.Window.TapeLines(), std::vector<std::string>{"0"});
}

TEST(History, DropsTheOldestStepsOverBudget) {
    HistoryStep big;
    big.Tail.assign(100, FreshEntry());
    const std::size_t one = History::StepBytes(big);
    History history(3 * one + one / 2);
    for (int i = 0; i < 5; ++i) {
        HistoryStep step = big;
        step.From = static_cast<std::size_t>(i);
        history.Push(std::move(step), one);
        EXPECT_LE(history.Bytes(), 3 * one + one / 2);
    }
    EXPECT_EQ(history.Steps(), 3u);
    EXPECT_EQ(history.UndoSteps(), 3u);
    EXPECT_EQ(history.NextUndo()->From, 4u); // the newest are kept
    history.Undone();
    history.Undone();
    history.Undone();
    EXPECT_EQ(history.NextUndo(), nullptr);
    EXPECT_EQ(history.NextRedo()->From, 2u);
    // Drops every step that could have been redone.
    history.Push(HistoryStep{}, History::StepBytes(HistoryStep{}));
    EXPECT_EQ(history.Steps(), 1u);
    EXPECT_EQ(history.NextRedo(), nullptr);
    EXPECT_EQ(history.Bytes(), History::StepBytes(HistoryStep{}));
}

TEST(History, ReservesTheLargerSideOfEachStep) {
    HistoryStep small;
    small.Tail.assign(1, FreshEntry());
    HistoryStep big;
    big.Tail.assign(100, FreshEntry());
    const std::size_t smallBytes = History::StepBytes(small);
    const std::size_t bigBytes = History::StepBytes(big);
    History history(3 * bigBytes);
    // Each step keeps the small side now and will keep the big one once undone.
    for (int i = 0; i < 3; ++i)
        history.Push(HistoryStep(small), bigBytes);
    EXPECT_EQ(history.Bytes(), 3 * bigBytes);
    history.Push(HistoryStep(big), smallBytes); // and this one the other way round
    EXPECT_EQ(history.Steps(), 3u);
    EXPECT_EQ(history.Dropped(), 1u);
    EXPECT_EQ(history.Bytes(), 3 * bigBytes);
    // Undo and redo exchange the sides and move the mark; the total and the steps stay.
    while (HistoryStep* step = history.NextUndo()) {
        step->Tail = big.Tail;
        history.Undone();
        EXPECT_EQ(history.Bytes(), 3 * bigBytes);
    }
    EXPECT_EQ(history.Steps(), 3u);
    while (history.NextRedo())
        history.Redone();
    EXPECT_EQ(history.Steps(), 3u);
    EXPECT_EQ(history.UndoSteps(), 3u);
    EXPECT_EQ(history.Dropped(), 1u);
}

// A tape of long numbers, different for each seed, as Copy writes it.
std::string LongNumberTape(int entries, int seed) {
    std::string text;
    for (int i = 0; i < entries; ++i) {
        if (i > 0)
            text += "\r\n";
        if (i % 2 == 1) {
            text += (i / 2) % 3 == 0 ? "Possibly +" : "+";
            continue;
        }
        const std::string digits = std::to_string(100 + (seed * 7919 + i) % 800);
        text += "Between " + digits + ".123456789012345 and 999.87654321" + digits;
    }
    return text;
}

// Paste eight large tapes, a digit after the first, then undo everything and redo everything:
// undoing a paste makes its step hold the later, larger tape, and no step may be dropped for
// that, or the chain of steps breaks.
TEST(Undo, LargePastesUndoneAndRedoneWholeWithinTheBudget) {
    const int entries = 2001;
    Rig probe;
    probe.Paste(LongNumberTape(entries, 0));
    const std::size_t tapeBytes =
        History::SideBytes(probe.State().Entries, probe.State().MemoryEntry);
    // Room for every step as recorded, but not for the first paste once undone, when it holds
    // the tape it pasted instead of the one zero before it.
    Rig rig(7 * tapeBytes + tapeBytes / 2);

    std::vector<CalcState> states = {rig.State()};
    for (int seed = 1; seed <= 8; ++seed) {
        rig.Paste(LongNumberTape(entries, seed));
        ASSERT_TRUE(rig.Window.Messages.empty());
        states.push_back(rig.State());
        if (seed == 1) {
            rig.Type("7");
            states.push_back(rig.State());
        }
        ASSERT_LE(rig.Calc.Steps().Bytes(), rig.Calc.Steps().Budget());
    }
    const History& history = rig.Calc.Steps();
    const std::size_t steps = history.Steps();
    const std::size_t bytes = history.Bytes();
    ASSERT_GE(steps, 2u);
    ASSERT_LT(steps, states.size() - 1); // the budget dropped the oldest

    for (std::size_t undone = 1; undone <= steps; ++undone) {
        ASSERT_TRUE(rig.Calc.Undo());
        EXPECT_EQ(rig.State(), states[states.size() - 1 - undone]) << undone;
        EXPECT_EQ(history.Steps(), steps);
        EXPECT_EQ(history.Bytes(), bytes);
    }
    EXPECT_FALSE(rig.Calc.Undo());
    for (std::size_t redone = 1; redone <= steps; ++redone) {
        ASSERT_TRUE(rig.Calc.Redo());
        EXPECT_EQ(rig.State(), states[states.size() - 1 - steps + redone]) << redone;
        EXPECT_EQ(history.Bytes(), bytes);
    }
    EXPECT_FALSE(rig.Calc.Redo());
    EXPECT_EQ(rig.State(), states.back());
    ExpectShown(rig, {BuildDisplayText(states.back().Entries), StatusLine(states.back())});
}

// Every undo and redo shows the tape exactly as it was on the screen at that point: a range
// solution that showed its five lines shows them again, after a redo of "=", after the undo of
// a correction, and after the undo of M+ made while the five lines were showing.
TEST(Undo, BringsEveryTapeBackAsItWasShown) {
    struct Case {
        const char* Name;
        const char* Keys;
        bool CorrectFirst; // then corrects the first number to 2,000
    };
    const Case cases[] = {
        {"redo of =", "1 5 0 0 * B 2 N 3 =", false},
        {"M+ after =", "1 5 0 0 * B 2 N 3 = M+ MC", false},
        {"MS after =", "1 5 0 0 * B 2 N 3 = MS", false},
        {"a correction", "1 5 0 0 * B 2 N 3 =", true},
        {"an exact solution", "4 + 5 = MS", false},
        {"a paste of a range", "B 1 N 2 + 1 = Paste", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Rig rig;
        // Undone to the start, the fresh tape is rendered, not the box's text before any key.
        std::vector<std::string> shown = {"0"};
        std::string keys = c.Keys;
        for (std::size_t at = 0; at < keys.size();) {
            const std::size_t end = std::min(keys.find(' ', at), keys.size());
            const std::string key = keys.substr(at, end - at);
            at = end + 1;
            if (key == "Paste")
                rig.Paste("Between 3 and 7");
            else
                rig.Type(key);
            if (rig.Calc.Steps().UndoSteps() + 1 > shown.size())
                shown.push_back(rig.Window.TapeText);
        }
        if (c.CorrectFirst) {
            CalcEntry corrected = rig.State().Entries[0];
            corrected.XText = "02000";
            ASSERT_TRUE(rig.Calc.Correct(0, corrected));
            shown.push_back(rig.Window.TapeText);
        }
        ASSERT_EQ(shown.size(), rig.Calc.Steps().UndoSteps() + 1);
        const std::string last = shown.back();
        for (std::size_t i = shown.size() - 1; i-- > 0;) {
            ASSERT_TRUE(rig.Calc.Undo());
            EXPECT_EQ(rig.Window.TapeText, shown[i]) << "undone to " << i;
        }
        for (std::size_t i = 1; i < shown.size(); ++i) {
            ASSERT_TRUE(rig.Calc.Redo());
            EXPECT_EQ(rig.Window.TapeText, shown[i]) << "redone to " << i;
        }
        EXPECT_EQ(rig.Window.TapeText, last);
    }
    // The one the complaint names: "=" undone and redone shows LOW to HI again.
    Rig rig;
    rig.Type("1 5 0 0 * B 2 N 3 = Undo Redo");
    EXPECT_EQ(
        rig.Window.TapeLines(),
        (std::vector<std::string>{"1,500", "*", "Between 2 and 3", "=", "LOW: 3,000",
                                  "LOW-AVG: 3,375", "AVG: 3,750", "HI-AVG: 4,125", "HI: 4,500"}));
    EXPECT_FALSE(rig.State().Entries.back().Solution); // shown once more, then cleared
}

// The document a state belongs to goes back and forth with it, and giving the state to another
// document is a step of its own even where the tape stays the same.
TEST(Undo, CarriesTheDocumentAlong) {
    Rig rig;
    rig.Type("4 + 5");
    const DocumentHandle none;
    const auto d7 = std::make_shared<DocumentTag>(), d8 = std::make_shared<DocumentTag>(),
               d9 = std::make_shared<DocumentTag>(), d10 = std::make_shared<DocumentTag>();
    EXPECT_EQ(rig.Calc.Document(), none);
    ASSERT_TRUE(rig.Calc.PasteAsDocument(ReadPastedText("4\r\n+\r\n2"), d7));
    EXPECT_EQ(rig.Calc.Document(), d7);
    rig.Type("+ 1");
    rig.Calc.PressAsDocument(Key::C, d8);
    EXPECT_EQ(rig.Calc.Document(), d8);
    const std::size_t steps = rig.Calc.Steps().UndoSteps();
    rig.Calc.PressAsDocument(Key::C, d9); // the tape is "0" already
    EXPECT_EQ(rig.Calc.Steps().UndoSteps(), steps + 1);
    const std::vector<DocumentHandle> expected = {d8, d7, d7, d7, none};
    for (const DocumentHandle& document : expected) {
        ASSERT_TRUE(rig.Calc.Undo());
        EXPECT_EQ(rig.Calc.Document(), document);
    }
    EXPECT_EQ(rig.Window.TapeLines(), (std::vector<std::string>{"4", "+", "5"}));
    while (rig.Calc.Redo()) {
    }
    EXPECT_EQ(rig.Calc.Document(), d9);
    // A refused paste is no step and gives the state to nobody.
    const std::size_t before = rig.Calc.Steps().Steps();
    EXPECT_FALSE(rig.Calc.PasteAsDocument(ReadPastedText("no number"), d10));
    EXPECT_EQ(rig.Calc.Document(), d9);
    EXPECT_EQ(rig.Calc.Steps().Steps(), before);
}

// A document that no state of the history holds any more is let go by the engine.
TEST(Undo, LetsGoOfADocumentNoStepHolds) {
    Rig rig;
    std::weak_ptr<DocumentTag> opened;
    {
        auto document = std::make_shared<DocumentTag>();
        opened = document;
        ASSERT_TRUE(rig.Calc.PasteAsDocument(ReadPastedText("4\r\n+\r\n2"), document));
    }
    EXPECT_FALSE(opened.expired()); // the state in force holds it
    ASSERT_TRUE(rig.Calc.Undo());
    EXPECT_FALSE(opened.expired()); // the redo step holds it
    rig.Type("7");                  // a new step drops the redo step
    EXPECT_TRUE(opened.expired());
}

} // namespace
} // namespace quorvane::testing
