/*
 * Checks that the tape box's accessible text always matches what Copy gives, with each CR LF
 * reduced to one "\n", and that screen-reader queries follow the caret. The Tape fixture builds a
 * shown, activated main window whose margin question always answers "10". It then fetches the
 * accessible interface of the "txtDisplay" TapeBox. Each test runs keys or edits through the
 * window and compares the accessible text, caret and line, word and character queries with the
 * box's own offsets and lines.
 */
#include "support/Accessibility.h"
#include "support/TestQuestions.h"
#include "support/WidgetTest.h"
#include "ui/MainWindow.h"
#include "ui/TapeBox.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace quorvane::ui {
namespace {

using quorvane::testing::Child;
using quorvane::testing::TestQuestions;
using TapeAccessibleTest = quorvane::testing::WidgetTest;

struct Tape {
    TestQuestions Ask;
    MainWindow W{QStringList{}, &Ask};
    QAccessibleInterface* Accessible = nullptr;
    QAccessibleTextInterface* Text = nullptr;
    Tape() {
        Ask.Margin = [](int) { return std::optional<std::string>("10"); };
        W.show();
        EXPECT_TRUE(quorvane::testing::ActivateWindow(&W));
        Accessible = QAccessible::queryAccessibleInterface(Child<TapeBox>(W, "txtDisplay"));
        // Text stays null when no accessible interface is found; each test asserts on it before
        // any use.
        Text = Accessible ? Accessible->textInterface() : nullptr;
    }
    QString Copied() const {
        return QString::fromStdString(Child<TapeBox>(W, "txtDisplay")->ShownText());
    }
};

// The text read a line at a time from the start, each line without its line break.
QStringList ReadLineByLine(QAccessibleTextInterface& text) {
    QStringList lines;
    // Each pass reads the line at offset, then steps over the single "\n" after it. For "12\n+"
    // (count 4), offset 0 gives [0,2) "12"; 3 <= 4, so offset becomes 3, which gives [3,4) "+"; 5
    // > 4 ends the loop.
    for (int offset = 0;;) {
        int start = -1;
        int end = -1;
        lines << text.textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
        EXPECT_EQ(start, offset);
        EXPECT_EQ(text.text(start, end), lines.back());
        // A trailing "\n" still yields a last empty line. For "12\n" (count 3), offset 3 gives
        // [3,3) "", so joining gives "12\n" back and the list size matches LineCount.
        if (end + 1 > text.characterCount())
            break;
        EXPECT_EQ(text.text(end, end + 1), "\n");
        offset = end + 1;
    }
    return lines;
}

TEST_F(TapeAccessibleTest, TheAccessibleTextIsWhatCopyGivesAfterEveryKey) {
    Tape t;
    ASSERT_NE(t.Text, nullptr);
    EXPECT_EQ(t.Accessible->role(), QAccessible::EditableText);
    EXPECT_EQ(t.Accessible->text(QAccessible::Name), "Tape");
    EXPECT_TRUE(t.Accessible->state().readOnly);
    EXPECT_TRUE(t.Accessible->state().multiLine);
    // The steps add up on one tape and are checked after each one. They cover typed keys, Return,
    // Backspace, undo and redo, a CR LF paste, a 300-digit run and a key run directly on the
    // window.
    const std::vector<std::function<void()>> steps = {
        [&] { QTest::keyClicks(&t.W, QStringLiteral("12")); },
        [&] { QTest::keyClicks(&t.W, QStringLiteral("+a5")); },
        [&] { QTest::keyClick(&t.W, Qt::Key_Return); },
        [&] { QTest::keyClicks(&t.W, QStringLiteral("*b2n3")); },
        [&] { QTest::keyClick(&t.W, Qt::Key_Backspace); },
        [&] { QTest::keyClicks(&t.W, QStringLiteral("4=")); },
        [&] { QTest::keyClick(&t.W, Qt::Key_Z, Qt::ControlModifier); },
        [&] { QTest::keyClick(&t.W, Qt::Key_Y, Qt::ControlModifier); },
        [&] { t.W.Doc().PasteText(QStringLiteral("1\r\n+\r\nBetween 2 and 3\r\n=\r\n")); },
        [&] { QTest::keyClicks(&t.W, QString(300, QLatin1Char('9'))); },
        [&] { t.W.RunKey(Key::C); },
    };
    for (std::size_t step = 0; step < steps.size(); ++step) {
        steps[step]();
        // What Copy gives, each line break one "\n" as text widgets give it to assistive
        // technology; Copy and files keep CR LF.
        const QString copied = t.Copied();
        const QString spoken =
            QString(copied).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Each break between lines is one CR LF in the copied text, so there is one fewer than the
        // line count.
        EXPECT_EQ(copied.count(QStringLiteral("\r\n")),
                  Child<TapeBox>(t.W, "txtDisplay")->LineCount() - 1)
            << step;
        const int count = t.Text->characterCount();
        // Asserted so the full-range reads below never run on a length mismatch.
        ASSERT_EQ(count, spoken.size()) << step;
        EXPECT_EQ(t.Text->text(0, count), spoken) << step;
        EXPECT_FALSE(t.Text->text(0, count).contains(QLatin1Char('\r'))) << step;
        EXPECT_EQ(ReadLineByLine(*t.Text).join(QStringLiteral("\n")), spoken) << step;
        EXPECT_EQ(ReadLineByLine(*t.Text).size(), Child<TapeBox>(t.W, "txtDisplay")->LineCount())
            << step;
        // After a change the caret stands at the end.
        EXPECT_EQ(t.Text->cursorPosition(), count) << step;
        // The clipboard comparison is skipped where the clipboard needs real input.
        if (!quorvane::testing::ClipboardNeedsRealInput()) {
            t.W.Copy();
            EXPECT_EQ(QGuiApplication::clipboard()->text(), copied) << step;
        }
    }
}

TEST_F(TapeAccessibleTest, AScreenReaderFollowsTheCaretLineByLine) {
    Tape t;
    ASSERT_NE(t.Text, nullptr);
    std::vector<int> caretEvents;
    // Only caret-move events from the tape box are recorded, with their accessible positions.
    quorvane::testing::AccessibilityOn on([&](QAccessibleEvent* event) {
        if (event->object() == Child<TapeBox>(t.W, "txtDisplay") &&
            event->type() == QAccessible::TextCaretMoved)
            caretEvents.push_back(
                static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
    });
    QTest::keyClicks(&t.W, QStringLiteral("12+b2n3=*2"));
    // Focus goes to the box itself so the Up presses below reach it.
    Child<TapeBox>(t.W, "txtDisplay")->setFocus(Qt::TabFocusReason);
    // 12, +, Between 2 and 3, =, the solution, *, 2.
    const int lines = Child<TapeBox>(t.W, "txtDisplay")->LineCount();
    ASSERT_EQ(lines, 7);
    // Clearing here leaves only the two Up presses, hence the expected size of 2.
    caretEvents.clear();
    QTest::keyClick(Child<TapeBox>(t.W, "txtDisplay"), Qt::Key_Up);
    QTest::keyClick(Child<TapeBox>(t.W, "txtDisplay"), Qt::Key_Up);
    ASSERT_EQ(caretEvents.size(), 2u);
    const int caret = t.Text->cursorPosition();
    EXPECT_EQ(caret, caretEvents.back());
    EXPECT_EQ(caret, Child<TapeBox>(t.W, "txtDisplay")
                         ->AccessibleOffset(Child<TapeBox>(t.W, "txtDisplay")->CaretOffset()));
    int start = -1;
    int end = -1;
    EXPECT_EQ(t.Text->textAtOffset(caret, QAccessible::LineBoundary, &start, &end),
              Child<TapeBox>(t.W, "txtDisplay")->LineText(lines - 3));
    EXPECT_EQ(t.Text->text(start, end), Child<TapeBox>(t.W, "txtDisplay")->LineText(lines - 3));
    EXPECT_EQ(t.Text->textBeforeOffset(caret, QAccessible::LineBoundary, &start, &end),
              Child<TapeBox>(t.W, "txtDisplay")->LineText(lines - 4));
    EXPECT_EQ(t.Text->textAfterOffset(caret, QAccessible::LineBoundary, &start, &end), "*");
    // At the very end of the text no line follows, so the answer is empty.
    EXPECT_EQ(
        t.Text->textAfterOffset(t.Text->characterCount(), QAccessible::LineBoundary, &start, &end),
        QString());
    // The third line, a word and a character of it; two "\n" come before it.
    const int third = Child<TapeBox>(t.W, "txtDisplay")->LineStartOffset(2) - 2;
    EXPECT_EQ(t.Text->text(0, third), "12\n+\n");
    t.Text->setCursorPosition(third);
    EXPECT_EQ(Child<TapeBox>(t.W, "txtDisplay")->CaretLine(), 2);
    EXPECT_EQ(caretEvents.back(), third);
    // In "Between 2 and 3", "Between " takes 8 units, "2 " two more, so the "a" of "and" is at 10.
    const int and_ = third + 10;
    EXPECT_EQ(t.Text->textAtOffset(and_, QAccessible::WordBoundary, &start, &end).trimmed(), "and");
    EXPECT_EQ(t.Text->text(start, end).trimmed(), "and");
    EXPECT_EQ(t.Text->textAtOffset(and_, QAccessible::CharBoundary, &start, &end), "a");
    EXPECT_EQ(end - start, 1);
    EXPECT_EQ(t.Text->textAtOffset(and_, QAccessible::LineBoundary, &start, &end),
              "Between 2 and 3");
    // Where the character is on screen leads back to it.
    const QRect box = t.Text->characterRect(and_);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_EQ(t.Text->offsetAtPoint(box.center()), and_);
}

} // namespace
} // namespace quorvane::ui
