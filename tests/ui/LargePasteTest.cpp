#include "engine/History.h"
#include "presentation/TapeReader.h"
#include "support/TestQuestions.h"
#include "support/WidgetTest.h"
#include "ui/MainWindow.h"
#include "ui/TapeBox.h"

#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <string>

namespace quorvane::ui {
namespace {

using quorvane::testing::Child;
using quorvane::testing::TestQuestions;
using LargePasteTest = quorvane::testing::WidgetTest;

// A full tape of long range numbers, just within the paste limit, different for each seed.
std::string LargeTape(int seed) {
    // Long decimals: every digit is kept, and no group comma takes room in the text.
    std::string decimals = ".";
    for (int i = 0; i < 112; ++i)
        decimals += static_cast<char>('1' + i % 9);
    std::string text;
    for (int i = 0; i < CalcState::MaxEntries - 1; ++i) {
        if (i > 0)
            text += "\r\n";
        if (i % 2 == 1) {
            text += i % 6 == 1 ? "Possibly *" : "+";
            continue;
        }
        const std::string lead = std::to_string(100 + (seed * 131 + i) % 800);
        text += "Between " + lead + decimals + " and " + lead + decimals + "1";
    }
    return text;
}

// Eight large pastes, a digit after the first, then everything undone and redone through the
// window: the history crosses its budget, and the last pasted tape comes back whole.
TEST_F(LargePasteTest, EightLargePastesUndoneAndRedoneEndWithTheLastTape) {
    QUORVANE_SKIP_WITHOUT_CLIPBOARD();
    MainWindow w({});
    w.show();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));

    std::string last;
    for (int seed = 1; seed <= 8; ++seed) {
        last = LargeTape(seed);
        ASSERT_LE(last.size(), MaxPastedBytes);
        if (seed == 1) {
            // Eight such tapes are more than the history keeps.
            const PasteContent read = ReadPastedText(last);
            ASSERT_EQ(read.Kind, PasteKind::Tape);
            ASSERT_GT(8 * History::SideBytes(read.Entries, read.Entries.front()),
                      History::DefaultBudget);
        }
        QGuiApplication::clipboard()->setText(QString::fromStdString(last));
        Child<QAction>(w, "mnuPaste")->trigger();
        ASSERT_EQ(w.Doc().Text(), last) << seed;
        if (seed == 1)
            w.RunKey(Key::D7);
    }
    const History& history = w.Doc().Calc().Steps();
    const std::size_t steps = history.Steps();
    ASSERT_LT(steps, 9u); // the oldest were dropped
    while (history.UndoSteps() > 0)
        Child<QAction>(w, "actUndo")->trigger();
    EXPECT_EQ(history.Steps(), steps);
    while (history.UndoSteps() < history.Steps())
        Child<QAction>(w, "actRedo")->trigger();
    EXPECT_EQ(history.Steps(), steps);
    EXPECT_EQ(w.Doc().Text(), last);
    // The box's lines are the text's, without their 32,766 line breaks of two characters.
    std::size_t shown = 0;
    for (int i = 0; i < Child<TapeBox>(w, "txtDisplay")->LineCount(); ++i)
        shown += Child<TapeBox>(w, "txtDisplay")->LineText(i).toStdString().size() + 1;
    EXPECT_EQ(shown - 1 + 32766, last.size());
}

} // namespace
} // namespace quorvane::ui
