/*
 * Tests correcting tape entries through a shown, activated MainWindow. A double-click on a line,
 * F2, or the mnuCorrectEntry action each hand the entry to either a TestQuestions Correction
 * callback or the real CorrectDialog, which ModalWatch catches while it is modal. Each test types
 * keys to build the tape, installs its answer, asks for a correction, then compares the TapeBox
 * lines, status text, caret, scroll bar or focus. "=" and solution lines are refused with a status
 * message, and a division by zero is refused with a message. Undo and redo take corrections back
 * and bring them again without moving the view.
 */
#include "support/Accessibility.h"
#include "support/ModalWatch.h"
#include "support/TestQuestions.h"
#include "support/WidgetTest.h"
#include "ui/MainWindow.h"
#include "ui/StatusLabel.h"
#include "ui/TapeBox.h"
#include "ui/dialogs/CorrectDialog.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

namespace quorvane::ui {
namespace {

using quorvane::testing::Child;
using quorvane::testing::TestQuestions;
using CorrectEntryTest = quorvane::testing::WidgetTest;
using quorvane::testing::ModalWatch;

// Reads every line of the txtDisplay TapeBox in order, so tests compare the tape as rendered,
// group commas such as "1,500" included.
QStringList Lines(const MainWindow& w) {
    QStringList lines;
    for (int i = 0; i < Child<TapeBox>(w, "txtDisplay")->LineCount(); ++i)
        lines << Child<TapeBox>(w, "txtDisplay")->LineText(i);
    return lines;
}

// The middle of a tape line, where a double-click lands on it.
QPoint LinePoint(const MainWindow& w, int line) {
    // LineRect is in the viewport's coordinates, so callers send their clicks to the tape's
    // viewport, not to the tape itself.
    return Child<TapeBox>(w, "txtDisplay")->LineRect(line).center();
}

// What the Correction callback last received: how often it was asked, the entry, and whether a
// sign rather than a number was to be corrected.
struct Asked {
    int Times = 0;
    CalcEntry Entry;
    bool Sign = false;
};

TEST_F(CorrectEntryTest, ADoubleClickCorrectsItsLineAndOneUndoTakesItBack) {
    TestQuestions ask;
    MainWindow w({}, &ask);
    w.show();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));
    QTest::keyClicks(&w, QStringLiteral("1500+300=*2="));
    const QStringList before = Lines(w);
    Asked asked;
    // A sign correction turns the sign into '-'. A number correction gives XText in the same form
    // the entry arrives in: "01500" for the shown "1,500".
    ask.Correction = [&](const CalcEntry& entry, bool sign) -> std::optional<CalcEntry> {
        ++asked.Times;
        asked.Entry = entry;
        asked.Sign = sign;
        CalcEntry corrected = entry;
        if (sign)
            corrected.Sign = '-';
        else
            corrected.XText = "01200";
        return corrected;
    };
    QTest::mouseDClick(Child<TapeBox>(w, "txtDisplay")->viewport(), Qt::LeftButton, {},
                       LinePoint(w, 0));
    ASSERT_EQ(asked.Times, 1);
    EXPECT_FALSE(asked.Sign);
    EXPECT_EQ(asked.Entry.XText, "01500");
    // Every later result follows the corrected first number: 1,200 + 300 = 1,500, and 1,500 * 2 =
    // 3,000.
    EXPECT_EQ(Lines(w), (QStringList{"1,200", "+", "300", "=", "1,500", "*", "2", "=", "3,000"}));
    QTest::mouseDClick(Child<TapeBox>(w, "txtDisplay")->viewport(), Qt::LeftButton, {},
                       LinePoint(w, 1));
    EXPECT_EQ(asked.Times, 2);
    EXPECT_TRUE(asked.Sign);
    // With the sign now '-': 1,200 - 300 = 900, and 900 * 2 = 1,800.
    EXPECT_EQ(Lines(w), (QStringList{"1,200", "-", "300", "=", "900", "*", "2", "=", "1,800"}));
    // Results are not corrected: the dialog does not open for "=" or a solution.
    for (int line : {3, 4, 8})
        QTest::mouseDClick(Child<TapeBox>(w, "txtDisplay")->viewport(), Qt::LeftButton, {},
                           LinePoint(w, line));
    EXPECT_EQ(asked.Times, 2);
    // Each correction is one undo step, so two undos bring back exactly the tape typed at first.
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Lines(w), before);
}

TEST_F(CorrectEntryTest, F2CorrectsTheLineOfTheCaretInTheFocusedTape) {
    TestQuestions ask;
    MainWindow w({}, &ask);
    w.show();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));
    // Seven lines, 0 to 6: "12", "+", "5", "=", "17", "*", "2".
    QTest::keyClicks(&w, QStringLiteral("12+5=*2"));
    Asked asked;
    ask.Correction = [&](const CalcEntry& entry, bool sign) -> std::optional<CalcEntry> {
        ++asked.Times;
        asked.Entry = entry;
        asked.Sign = sign;
        // Returning no entry cancels, so the tape must stay as typed.
        return std::nullopt; // Cancel
    };
    Child<TapeBox>(w, "txtDisplay")->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(Child<TapeBox>(w, "txtDisplay"), Qt::Key_Up);
    ASSERT_EQ(
        Child<TapeBox>(w, "txtDisplay")->LineText(Child<TapeBox>(w, "txtDisplay")->CaretLine()),
        "5");
    QTest::keyClick(Child<TapeBox>(w, "txtDisplay"), Qt::Key_F2);
    ASSERT_EQ(asked.Times, 1);
    EXPECT_EQ(asked.Entry.XText, "05");
    EXPECT_EQ(Lines(w), (QStringList{"12", "+", "5", "=", "17", "*", "2"}));
    // The menu action corrects the caret's line as F2 does, so the callback is asked a second
    // time.
    Child<QAction>(w, "mnuCorrectEntry")->trigger(); // the menu does the same
    EXPECT_EQ(asked.Times, 2);
}

// "=" and solutions are results: asked to correct one, by F2, the menu or a double-click, no
// dialog opens and the status line says why, which a screen reader hears.
TEST_F(CorrectEntryTest, AskingToCorrectAResultSaysWhyInTheStatusLine) {
    TestQuestions ask;
    MainWindow w({}, &ask);
    w.show();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));
    QTest::keyClicks(&w, QStringLiteral("12+5=*2"));
    int asked = 0;
    ask.Correction = [&](const CalcEntry&, bool) -> std::optional<CalcEntry> {
        ++asked;
        return std::nullopt;
    };
    TapeBox* tape = Child<TapeBox>(w, "txtDisplay");
    StatusLabel* status = Child<StatusLabel>(w, "lblStatus");
    const QString why = QStringLiteral("\"=\" and its solution are results and cannot be "
                                       "corrected; correct a number or a sign before them.");
    const QString usual = status->text();
    // Accessibility stays switched on for the rest of the test, with a handler that ignores every
    // event. The announcement is checked through LastAnnouncement instead.
    quorvane::testing::AccessibilityOn on([](QAccessibleEvent*) {});
    struct Way {
        const char* Name;
        std::function<void()> Ask;
    };
    const Way ways[] = {
        {"F2 on \"=\"", [&] { QTest::keyClick(tape, Qt::Key_F2); }},
        {"the menu on \"=\"", [&] { Child<QAction>(w, "mnuCorrectEntry")->trigger(); }},
        {"a double-click on the solution", [&] { Q_EMIT tape->LineActivated(4); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.Name);
        // The status text and last announcement are reset first. Otherwise the message left by an
        // earlier way would satisfy this way's checks.
        status->setText(usual);
        status->Announce(QString());
        tape->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tape, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(tape, Qt::Key_Up);
        QTest::keyClick(tape, Qt::Key_Up);
        QTest::keyClick(tape, Qt::Key_Up);
        ASSERT_EQ(tape->LineText(tape->CaretLine()), "=");
        way.Ask();
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(status->text(), why);
        EXPECT_EQ(status->LastAnnouncement(), why);
    }
    EXPECT_EQ(Lines(w), (QStringList{"12", "+", "5", "=", "17", "*", "2"}));
    // The next key brings the usual sentence back.
    QTest::keyClicks(&w, QStringLiteral("5"));
    // Only the difference from the refusal is checked, not a return to the exact text saved in
    // usual.
    EXPECT_NE(status->text(), why);
}

TEST_F(CorrectEntryTest, TheRealDialogOffersTheThreeFormsAndRefusesWhatIsNoNumber) {
    // No question object is given, so a correction opens the real CorrectDialog.
    MainWindow w({});
    w.show();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));
    QTest::keyClicks(&w, QStringLiteral("4*25="));
    ModalWatch watch;
    QString problem;
    // The handler runs while the dialog is modal and drives it as a user would. The first OK, with
    // "thirty", leaves it open with lblProblem set.
    watch.Expect([&](QWidget* modal) {
        auto* dialog = qobject_cast<CorrectDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Correct Entry");
        EXPECT_TRUE(dialog->optExactly->isChecked());
        EXPECT_EQ(dialog->txtX->text(), "25");
        EXPECT_FALSE(dialog->txtY->isEnabled());
        dialog->optBetween->setChecked(true);
        EXPECT_TRUE(dialog->txtY->isEnabled());
        dialog->txtX->setText(QStringLiteral("20"));
        dialog->txtY->setText(QStringLiteral("thirty"));
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        problem = dialog->lblProblem->text(); // still open
        dialog->txtY->setText(QStringLiteral("30"));
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    });
    QTest::mouseDClick(Child<TapeBox>(w, "txtDisplay")->viewport(), Qt::LeftButton, {},
                       LinePoint(w, 2));
    EXPECT_EQ(watch.Handled(), 1);
    EXPECT_EQ(problem, "Type a number, such as 1,200 or -3.5.");
    // Between 20 and 30 times 4 gives LOW 80 and HI 120. The middle and quarter points between
    // them give AVG 100, LOW-AVG 90 and HI-AVG 110.
    EXPECT_EQ(Lines(w), (QStringList{"4", "*", "Between 20 and 30", "=", "LOW: 80", "LOW-AVG: 90",
                                     "AVG: 100", "HI-AVG: 110", "HI: 120"}));
}

// What a newcomer does: open the dialog and type the corrected number at once.
TEST_F(CorrectEntryTest, TheRealDialogOpensWithTheNumberSelectedForTyping) {
    MainWindow w({});
    w.show();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));
    QTest::keyClicks(&w, QStringLiteral("1500+300="));
    ModalWatch watch;
    QWidget* focused = nullptr;
    QString selected;
    watch.Expect([&](QWidget* modal) {
        auto* dialog = qobject_cast<CorrectDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        focused = dialog->focusWidget();
        // The dialog shows "1,500" for the entry, and all of it is selected. Typing "2000" into
        // the focused box therefore replaces it rather than adding to it.
        selected = dialog->txtX->selectedText();
        ASSERT_NE(focused, nullptr);
        QTest::keyClicks(focused, QStringLiteral("2000"));
        QTest::keyClick(focused, Qt::Key_Return);
    });
    // CorrectAt is called directly, and the dialog it opens is answered by the watch's handler
    // before it returns true.
    EXPECT_TRUE(w.Doc().CorrectAt(0));
    EXPECT_EQ(watch.Handled(), 1);
    EXPECT_EQ(selected, "1,500");
    EXPECT_EQ(Lines(w), (QStringList{"2,000", "+", "300", "=", "2,300"}));
}

TEST_F(CorrectEntryTest, TheMarginIsReachedByItsMnemonic) {
    TestQuestions ask;
    MainWindow w({}, &ask);
    w.show();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));
    QTest::keyClicks(&w, QStringLiteral("100"));
    CalcEntry approximate = w.Doc().State().Entries[0];
    approximate.Exactly = false;
    approximate.Margin = 10;
    // The dialog is built directly from the entry for "100", made approximate with a margin of 10,
    // so that txtMargin is enabled.
    CorrectDialog dialog(approximate, false, &w);
    dialog.show();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&dialog));
    ASSERT_TRUE(dialog.txtMargin->isEnabled());
    QLabel* label = nullptr;
    for (QLabel* l : dialog.findChildren<QLabel*>())
        if (l->buddy() == dialog.txtMargin)
            label = l;
    ASSERT_NE(label, nullptr);
    const qsizetype amp = label->text().indexOf(QLatin1Char('&'));
    ASSERT_GE(amp, 0);
    const QChar letter = label->text().at(amp + 1).toUpper();
    // For A to Z the Qt::Key value equals the upper-case letter's code, so the mnemonic letter can
    // be cast straight to a key.
    QTest::keyClick(&dialog, static_cast<Qt::Key>(letter.unicode()), Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), dialog.txtMargin);
}

TEST_F(CorrectEntryTest, ASignCorrectionOpensOnTheSignOptions) {
    MainWindow w({});
    w.show();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));
    QTest::keyClicks(&w, QStringLiteral("1500+300="));
    // Qt moves between options by arrow keys only in the active window, which Wayland leaves
    // to the compositor to choose.
    const bool arrows = QGuiApplication::platformName() != QLatin1String("wayland");
    ModalWatch watch;
    QWidget* focused = nullptr;
    QRadioButton* first = nullptr;
    watch.Expect([&](QWidget* modal) {
        auto* dialog = qobject_cast<CorrectDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        focused = dialog->focusWidget();
        // The first sign option is the one expected to hold the focus when the dialog opens.
        first = dialog->optSign[0];
        // An arrow key moves to the next sign, as in any set of options.
        if (arrows)
            QTest::keyClick(focused, Qt::Key_Right);
        // Return accepts on every platform. Without the Right arrow on Wayland, the sign is left
        // as it was.
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    });
    // The result is kept before the Wayland skip, because the focus check below must still run
    // there.
    const bool corrected = w.Doc().CorrectAt(1);
    EXPECT_EQ(watch.Handled(), 1);
    EXPECT_EQ(focused, first);
    if (!arrows)
        GTEST_SKIP() << "Wayland gives no client the active window that arrow keys need";
    EXPECT_TRUE(corrected);
    EXPECT_EQ(Lines(w), (QStringList{"1,500", "-", "300", "=", "1,200"}));
}

TEST_F(CorrectEntryTest, ACorrectionThatDividesByZeroIsRefusedWithTheMessage) {
    TestQuestions ask;
    MainWindow w({}, &ask);
    w.show();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));
    QTest::keyClicks(&w, QStringLiteral("8/2="));
    const QStringList before = Lines(w);
    ask.Correction = [](const CalcEntry& entry, bool) -> std::optional<CalcEntry> {
        CalcEntry zero = entry;
        zero.XText = "0";
        return zero;
    };
    ModalWatch watch;
    QString text;
    // Presses OK on the message box that opens and keeps its text.
    watch.Expect(quorvane::testing::ClickButton(QStringLiteral("OK"), &text));
    QTest::mouseDClick(Child<TapeBox>(w, "txtDisplay")->viewport(), Qt::LeftButton, {},
                       LinePoint(w, 2));
    EXPECT_EQ(watch.Handled(), 1);
    EXPECT_EQ(text, "A number cannot be divided by zero.");
    EXPECT_EQ(Lines(w), before);
}

// A click points at a line: it shows as the current line while the focus stays on the window,
// where typing goes on; the arrows typed at the window move it, and F2 and the menu correct it.
TEST_F(CorrectEntryTest, AClickedLineIsTheCurrentOneForTheArrowsF2AndTheMenu) {
    TestQuestions ask;
    MainWindow w({}, &ask);
    w.show();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));
    QTest::keyClicks(&w, QStringLiteral("12+3"));
    TapeBox* tape = Child<TapeBox>(w, "txtDisplay");
    std::vector<std::string> asked;
    ask.Correction = [&](const CalcEntry& entry, bool sign) -> std::optional<CalcEntry> {
        asked.push_back(sign ? std::string(1, entry.Sign) : entry.XText);
        return std::nullopt;
    };
    // The caret's line wears the highlight, the full width of the box.
    const auto highlighted = [&](int line) {
        // The grab is in device pixels, so the logical point is scaled by the image's ratio. The
        // point sits at x = 1, so it checks that the highlight runs to the left edge, not only
        // behind the text.
        const QImage shot = tape->viewport()->grab().toImage();
        const QPoint at(1, tape->LineRect(line).center().y());
        return shot.pixelColor(at * shot.devicePixelRatio()) == tape->CaretLineColor();
    };
    EXPECT_FALSE(tape->CurrentLineShown());
    EXPECT_FALSE(highlighted(1));

    QTest::mouseClick(tape->viewport(), Qt::LeftButton, {}, LinePoint(w, 1));
    EXPECT_EQ(tape->CaretLine(), 1);
    EXPECT_TRUE(tape->CurrentLineShown());
    EXPECT_TRUE(highlighted(1));
    EXPECT_FALSE(highlighted(0));
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused, Qt::Key_F2);
    QTest::keyClick(focused, Qt::Key_Up);
    EXPECT_EQ(tape->CaretLine(), 0);
    EXPECT_TRUE(highlighted(0));
    QTest::keyClick(focused, Qt::Key_F2);
    QTest::keyClick(focused, Qt::Key_Down);
    QTest::keyClick(focused, Qt::Key_Down);
    Child<QAction>(w, "mnuCorrectEntry")->trigger();
    EXPECT_EQ(asked, (std::vector<std::string>{"+", "012", "03"}));

    // Typing goes on at the end of the tape, and lets the pointed line go.
    QTest::keyClicks(focused, QStringLiteral("+4"));
    // The keys typed at the window land at the end of the tape, after "3", not at the clicked
    // line.
    EXPECT_EQ(Lines(w), (QStringList{"12", "+", "3", "+", "4"}));
    EXPECT_EQ(tape->CaretLine(), 4);
    EXPECT_FALSE(tape->CurrentLineShown());
}

// Every stop of Tab shows where it is: the keys and the tape, never the bare window.
TEST_F(CorrectEntryTest, EveryTabStopIsAControlThatShowsTheFocus) {
    MainWindow w({});
    w.show();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));
    ASSERT_EQ(QApplication::focusWidget(), &w);
    std::vector<QWidget*> stops;
    // Sixty presses go round the tab chain twice. Each stop is checked not to be the window
    // itself.
    for (int i = 0; i < 2 * 30; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops.push_back(QApplication::focusWidget());
        ASSERT_NE(stops.back(), &w) << "Tab number " << i + 1 << " reached the bare window";
    }
    // 29 keys and the tape, then round again.
    EXPECT_EQ(stops[29], Child<TapeBox>(w, "txtDisplay"));
    EXPECT_EQ(stops[30], stops[0]);
    // Thirty different widgets in all, so the chain repeats with a period of exactly thirty.
    EXPECT_EQ(std::set<QWidget*>(stops.begin(), stops.end()).size(), 30u);
}

// Corrected at the top of a long tape, and taken back and done again, the view stays at the
// top and the current line on the corrected one.
TEST_F(CorrectEntryTest, ACorrectionAtTheTopOfALongTapeKeepsTheUsersPlace) {
    TestQuestions ask;
    MainWindow w({}, &ask);
    w.show();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));
    QString text = QStringLiteral("1");
    // 1,501 numbers joined by 1,500 plus signs give 3,001 lines, with the numbers on the even
    // lines. The value i % 900 is 0 for i = 900.
    for (int i = 2; i <= 1501; ++i)
        text += QStringLiteral("\r\n+\r\n%1").arg(i % 900); // below 1,000: no group comma
    w.Doc().PasteText(text);
    TapeBox* tape = Child<TapeBox>(w, "txtDisplay");
    ASSERT_EQ(tape->LineCount(), 3001);
    QScrollBar* bar = tape->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The paste scrolled to the end, so the Ctrl+Home below must have moved the bar back to 0.
    ASSERT_EQ(bar->value(), bar->maximum()); // a paste shows the end
    tape->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tape, Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(bar->value(), 0);
    ask.Correction = [](const CalcEntry& entry, bool) -> std::optional<CalcEntry> {
        CalcEntry corrected = entry;
        corrected.XText = "07";
        return corrected;
    };
    QTest::keyClick(tape, Qt::Key_F2);
    EXPECT_EQ(tape->LineText(0), "7");
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(tape->CaretLine(), 0);
    EXPECT_TRUE(tape->CurrentLineShown());
    for (auto [chord, first] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Z), "1"},
                                std::pair{QKeySequence(Qt::CTRL | Qt::Key_Y), "7"}}) {
        QTest::keySequence(&w, chord);
        EXPECT_EQ(tape->LineText(0), first);
        EXPECT_EQ(bar->value(), 0) << chord.toString().toStdString();
        EXPECT_EQ(tape->CaretLine(), 0) << chord.toString().toStdString();
    }
    // A correction in the middle keeps that line in view.
    tape->SetCaretOffset(tape->LineStartOffset(1500));
    // The value is taken after the caret moved, so only the correction itself must leave the
    // scroll bar still.
    const int middle = bar->value();
    QTest::keyClick(tape, Qt::Key_F2);
    EXPECT_EQ(tape->LineText(1500), "7");
    EXPECT_EQ(bar->value(), middle);
    EXPECT_EQ(tape->CaretLine(), 1500);
}

// The real dialog names its line, opens clear of it, and keeps what was typed when the
// correction cannot be made: an empty box is no number, and a division by zero is said in the
// dialog, which then takes a better number.
TEST_F(CorrectEntryTest, TheRealDialogNamesItsLineOpensBesideItAndKeepsWhatWasTyped) {
    MainWindow w({});
    w.show();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));
    QTest::keyClicks(&w, QStringLiteral("8/b1n3="));
    TapeBox* tape = Child<TapeBox>(w, "txtDisplay");
    ModalWatch watch;
    QString heading, empty, zero, kept;
    QRect dialogRect, lineRect;
    watch.Expect([&](QWidget* modal) {
        auto* dialog = qobject_cast<CorrectDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        heading = dialog->lblLine->text();
        dialogRect = dialog->frameGeometry();
        const QRect line = tape->LineRect(2);
        // frameGeometry of a top-level dialog is in screen coordinates, so the line's rectangle is
        // mapped from the viewport to global coordinates before the two are compared.
        lineRect = QRect(tape->viewport()->mapToGlobal(line.topLeft()), line.size());
        dialog->txtX->clear();
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        // An empty string is recorded when lblProblem is hidden, so the check below fails if no
        // problem was shown.
        empty = dialog->lblProblem->isVisible() ? dialog->lblProblem->text() : QString();
        dialog->txtX->setText(QStringLiteral("0"));
        dialog->txtY->setText(QStringLiteral("0"));
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        zero = dialog->lblProblem->text();
        kept = dialog->txtX->text() + QLatin1Char('|') + dialog->txtY->text();
        dialog->txtX->setText(QStringLiteral("2"));
        dialog->txtY->setText(QStringLiteral("4"));
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    });
    QTest::mouseDClick(tape->viewport(), Qt::LeftButton, {}, LinePoint(w, 2));
    EXPECT_EQ(watch.Handled(), 1);
    EXPECT_EQ(heading, "Correct line 3: Between 1 and 3");
    // Where a window opens is the compositor's on Wayland, not the program's.
    if (!quorvane::testing::CompositorPlacesAndFocusesWindows()) {
        EXPECT_FALSE(dialogRect.intersects(lineRect))
            << "dialog at " << dialogRect.x() << "," << dialogRect.y() << " covers the line at "
            << lineRect.x() << "," << lineRect.y();
    }
    EXPECT_EQ(empty, "Type a number, such as 1,200 or -3.5.");
    EXPECT_TRUE(zero.contains(QStringLiteral("A number cannot be divided by zero.")))
        << zero.toStdString();
    EXPECT_EQ(kept, "0|0");
    // Eight divided by between 2 and 4 gives LOW 2 (8 / 4) and HI 4 (8 / 2). AVG is 3, LOW-AVG 2.5
    // and HI-AVG 3.5, the points between them.
    EXPECT_EQ(Lines(w), (QStringList{"8", "/", "Between 2 and 4", "=", "LOW: 2", "LOW-AVG: 2.5",
                                     "AVG: 3", "HI-AVG: 3.5", "HI: 4"}));
    // After the dialog closes, the caret rests on the corrected line.
    EXPECT_EQ(tape->CaretLine(), 2);
}

} // namespace
} // namespace quorvane::ui
