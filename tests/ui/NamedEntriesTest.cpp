#include "presentation/Messages.h"
#include "support/Accessibility.h"
#include "support/ModalWatch.h"
#include "support/TestQuestions.h"
#include "support/WidgetTest.h"
#include "ui/Contrast.h"
#include "ui/MainWindow.h"
#include "ui/StatusLabel.h"
#include "ui/TapeAccessible.h"
#include "ui/TapeBox.h"
#include "ui/dialogs/CorrectDialog.h"
#include "ui/dialogs/NameDialog.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvane::ui {
namespace {

using quorvane::testing::Child;
using quorvane::testing::ModalWatch;
using quorvane::testing::TestQuestions;
using NamedEntriesTest = quorvane::testing::WidgetTest;

QStringList Lines(const MainWindow& w) {
    QStringList lines;
    for (int i = 0; i < Child<TapeBox>(w, "txtDisplay")->LineCount(); ++i)
        lines << Child<TapeBox>(w, "txtDisplay")->LineText(i);
    return lines;
}

void PutCaretOn(const MainWindow& w, int line) {
    TapeBox* tape = Child<TapeBox>(w, "txtDisplay");
    tape->SetCaretOffset(tape->LineStartOffset(line));
}

// A window on "1500+300=", its names given by a script.
struct Estimate {
    TestQuestions Ask;
    MainWindow W{{}, &Ask};
    std::optional<document::NameAsk> Asked;
    QStringList Told;
    std::string Typed = "tiles";

    Estimate() {
        Ask.Naming = [this](const document::NameAsk& ask) -> std::optional<std::string> {
            Asked = ask;
            return Typed;
        };
        Ask.Told = [this](const QString& text) { Told << text; };
        W.show();
        EXPECT_TRUE(quorvane::testing::ActivateWindow(&W));
        QTest::keyClicks(&W, QStringLiteral("1500+300="));
    }
};

// F3 and the menu name the caret's line; a solution's line names its "="; undo and redo each
// take one step.
TEST_F(NamedEntriesTest, NameEntryNamesTheCaretsLineInOneUndoStep) {
    struct Case {
        const char* How;
        int Line;      // where the caret is
        int NamedLine; // the line that takes the name
        bool Menu;
    };
    for (const Case& c :
         {Case{"F3 on a number", 0, 0, false}, Case{"the menu on a number", 2, 2, true},
          Case{"F3 on the solution names its \"=\"", 4, 3, false}}) {
        SCOPED_TRACE(c.How);
        Estimate e;
        const QStringList before = Lines(e.W);
        PutCaretOn(e.W, c.Line);
        if (c.Menu)
            Child<QAction>(e.W, "mnuNameEntry")->trigger();
        else
            QTest::keyClick(&e.W, Qt::Key_F3);
        ASSERT_TRUE(e.Asked);
        EXPECT_EQ(e.Asked->Line, static_cast<std::size_t>(c.NamedLine));
        EXPECT_EQ(e.Asked->LineText, before[c.NamedLine]);
        EXPECT_EQ(e.Asked->Name, "");
        QStringList named = before;
        named[c.NamedLine] += QStringLiteral("\ttiles");
        EXPECT_EQ(Lines(e.W), named);
        // The place stays on the line named, for the next line to be named from there.
        EXPECT_EQ(Child<TapeBox>(e.W, "txtDisplay")->CaretLine(), c.NamedLine);
        e.W.Doc().Undo();
        EXPECT_EQ(Lines(e.W), before);
        e.W.Doc().Redo();
        EXPECT_EQ(Lines(e.W), named);
        // Opened again, the question holds the name; an empty one takes it away.
        e.Typed.clear();
        PutCaretOn(e.W, c.Line);
        QTest::keyClick(&e.W, Qt::Key_F3);
        EXPECT_EQ(e.Asked->Name, "tiles");
        EXPECT_EQ(Lines(e.W), before);
    }
}

TEST_F(NamedEntriesTest, ASignsLineIsNotNamedAndTheStatusLineSaysWhy) {
    Estimate e;
    const QStringList before = Lines(e.W);
    PutCaretOn(e.W, 1);
    QTest::keyClick(&e.W, Qt::Key_F3);
    EXPECT_FALSE(e.Asked);
    EXPECT_EQ(Lines(e.W), before);
    EXPECT_TRUE(Child<StatusLabel>(e.W, "lblStatus")->text().startsWith("A sign cannot be named"))
        << Child<StatusLabel>(e.W, "lblStatus")->text().toStdString();
}

TEST_F(NamedEntriesTest, NamesAreTrimmedAndWhatCannotBeANameIsRefusedWithTheHint) {
    const std::string sixty = [] {
        std::string s;
        for (int i = 0; i < 60; ++i)
            s += "\xC3\xA9"; // é: characters, not bytes, are counted
        return s;
    }();
    struct Case {
        std::string Typed;
        std::optional<std::string> Name; // none: refused
    };
    for (const Case& c :
         {Case{"  worktop  ", "worktop"}, Case{sixty, sixty}, Case{sixty + "x", std::nullopt},
          Case{"a\tb", std::nullopt}, Case{"a\rb", std::nullopt}, Case{"a\nb", std::nullopt}}) {
        SCOPED_TRACE(c.Typed);
        Estimate e;
        const QStringList before = Lines(e.W);
        e.Typed = c.Typed;
        PutCaretOn(e.W, 0);
        QTest::keyClick(&e.W, Qt::Key_F3);
        if (c.Name) {
            EXPECT_EQ(Lines(e.W)[0],
                      before[0] + QLatin1Char('\t') + QString::fromStdString(*c.Name));
            EXPECT_TRUE(e.Told.isEmpty());
        } else {
            EXPECT_EQ(Lines(e.W), before);
            EXPECT_EQ(e.Told, QStringList{QString::fromUtf8(messages::NameHint)});
        }
    }
}

// The real dialog: titled, naming its line, the name selected for typing; a refused name keeps
// the dialog open with what was typed.
TEST_F(NamedEntriesTest, TheRealDialogKeepsARefusedNameAndShowsTheHint) {
    MainWindow w({});
    w.show();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));
    QTest::keyClicks(&w, QStringLiteral("1500+300="));
    ASSERT_TRUE(w.Doc().Rename(0, "cabinets"));
    ModalWatch watch;
    QString title, heading, selected, problem, kept;
    watch.Expect([&](QWidget* modal) {
        auto* dialog = qobject_cast<NameDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        heading = dialog->lblLine->text();
        selected = dialog->txtName->selectedText();
        dialog->txtName->setText(QString(61, QLatin1Char('x')));
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        problem = dialog->lblProblem->isVisible() ? dialog->lblProblem->text() : QString();
        kept = dialog->txtName->text();
        dialog->txtName->setText(QStringLiteral("wall cabinets"));
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    });
    PutCaretOn(w, 0);
    QTest::keyClick(&w, Qt::Key_F3);
    EXPECT_EQ(watch.Handled(), 1);
    EXPECT_EQ(title, "Name Entry");
    EXPECT_EQ(heading, "Name line 1: 1,500");
    EXPECT_EQ(selected, "cabinets");
    EXPECT_EQ(problem, QString::fromUtf8(messages::NameHint));
    EXPECT_EQ(kept, QString(61, QLatin1Char('x')));
    EXPECT_EQ(Lines(w)[0], "1,500\twall cabinets");
}

// Correct Entry corrects and renames a number in one step, and a sign's correction has no name.
TEST_F(NamedEntriesTest, CorrectEntryCorrectsAndRenamesInOneStep) {
    MainWindow w({});
    w.show();
    QTest::keyClicks(&w, QStringLiteral("1500+300="));
    ASSERT_TRUE(w.Doc().Rename(0, "cabinets"));
    const QStringList before = Lines(w);
    ModalWatch watch;
    QString shownName;
    bool signHasName = true;
    watch.Expect([&](QWidget* modal) {
        auto* dialog = qobject_cast<CorrectDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->txtName, nullptr);
        shownName = dialog->txtName->text();
        dialog->txtX->setText(QStringLiteral("1600"));
        dialog->txtName->setText(QStringLiteral("a\tb"));
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        EXPECT_EQ(dialog->lblProblem->text(), QString::fromUtf8(messages::NameHint));
        dialog->txtName->setText(QStringLiteral("base cabinets"));
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    });
    watch.Expect([&](QWidget* modal) {
        auto* dialog = qobject_cast<CorrectDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        signHasName = dialog->txtName != nullptr;
        QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
    });
    w.CorrectLine(0);
    EXPECT_EQ(shownName, "cabinets");
    EXPECT_EQ(Lines(w)[0], "1,600\tbase cabinets");
    EXPECT_EQ(Lines(w)[4], "1,900");
    w.Doc().Undo();
    EXPECT_EQ(Lines(w), before);
    w.CorrectLine(1);
    EXPECT_EQ(watch.Handled(), 2);
    EXPECT_FALSE(signHasName);
}

// The tape as assistive technology reads it: a named line is its name, ": " and its entry, and
// every offset maps to the same place in the shown text and back.
TEST_F(NamedEntriesTest, AssistiveTechnologyReadsTheNameBeforeItsEntry) {
    TapeBox box;
    box.resize(300, 200);
    box.show();
    const std::string text =
        "1,500\tcabinets\r\n+\r\nBetween 3 and 5\ttuiles \xC3\xA9tag\xC3\xA8re\r\n"
        "=\r\nLOW: 1,503";
    box.ShowText(text, text.size());
    const QString spoken = QStringLiteral(
        "cabinets: 1,500\n+\ntuiles \u00e9tag\u00e8re: Between 3 and 5\n=\nLOW: 1,503");
    ASSERT_EQ(box.AccessibleCount(), spoken.size());
    EXPECT_EQ(box.AccessibleRange(0, box.AccessibleCount()), spoken);
    EXPECT_EQ(box.AccessibleRange(3, 20), spoken.mid(3, 17));
    TapeAccessible accessible(&box);
    int start = 0, end = 0;
    EXPECT_EQ(accessible.textAtOffset(static_cast<int>(spoken.indexOf(QStringLiteral("Between"))),
                                      QAccessible::LineBoundary, &start, &end),
              QStringLiteral("tuiles \u00e9tag\u00e8re: Between 3 and 5"));
    EXPECT_EQ(spoken.mid(start, end - start),
              QStringLiteral("tuiles \u00e9tag\u00e8re: Between 3 and 5"));
    // Each character of the spoken text, but the ": " a name adds, is a character of the shown
    // text, and the same one.
    const QString shown = QString::fromStdString(text);
    for (int a = 0; a < spoken.size(); ++a) {
        const QChar c = spoken.at(a);
        const int line = box.LineOfAccessibleOffset(a);
        const int column = a - box.AccessibleLineStart(line);
        const QString name = box.NameText(line);
        if (!name.isEmpty() && column >= name.size() && column < name.size() + 2)
            continue;
        if (c == QLatin1Char('\n'))
            continue;
        const int s = box.ShownOffset(a);
        EXPECT_EQ(shown.at(s), c) << "spoken offset " << a;
        EXPECT_EQ(box.AccessibleOffset(s), a) << "shown offset " << s;
    }
    // The caret at the tape's end is at the spoken text's end.
    EXPECT_EQ(box.AccessibleOffset(box.CaretOffset()), spoken.size());
}

// A name takes only the room the entry leaves: it never adds a row, and its colour is quieter
// than the text's while still reading at 4.5:1, in a light palette and a dark one, on the
// current line too.
TEST_F(NamedEntriesTest, ANameNeverWrapsTheEntryAndReadsInLightAndDark) {
    TapeBox box;
    box.resize(140, 200);
    box.show();
    const std::string plain = "Between 1,234,567 and 2,345,678";
    const std::string named = plain + "\tthe long name of a very particular item of work";
    box.ShowText(plain, 0);
    const int rows = box.RowsOfLine(0);
    box.ShowText(named, 0);
    EXPECT_EQ(box.RowsOfLine(0), rows);
    EXPECT_EQ(box.EntryText(0), QString::fromStdString(plain));

    // Wide enough, a short name shows whole and a long one elided; the entry stays whole.
    box.resize(400, 200);
    box.ShowText("2,400\tlabour\r\n" + named, 0);
    EXPECT_EQ(box.ShownName(0), "labour");
    const QString elided = box.ShownName(1);
    ASSERT_FALSE(elided.isEmpty());
    EXPECT_TRUE(elided.endsWith(QChar(0x2026))) << elided.toStdString();
    EXPECT_TRUE(box.NameText(1).startsWith(elided.chopped(1)));
    EXPECT_EQ(box.RowsOfLine(1), 1);

    for (const auto& [base, text] : {std::pair{QColor(255, 255, 255), QColor(0, 0, 0)},
                                     std::pair{QColor(30, 30, 30), QColor(230, 230, 230)}}) {
        QPalette palette = box.palette();
        palette.setColor(QPalette::Base, base);
        palette.setColor(QPalette::Text, text);
        box.setPalette(palette);
        for (const QColor& background : {base, box.CaretLineColor()}) {
            const QColor quiet = box.QuietColor(background);
            EXPECT_GE(ContrastRatio(quiet, background), 4.5) << background.name().toStdString();
            EXPECT_LT(ContrastRatio(quiet, background), ContrastRatio(text, background))
                << background.name().toStdString();
        }
    }
}

// View > Line Numbers: a gutter that narrows the text, numbering every line but the lines of a
// range solution after its first.
TEST_F(NamedEntriesTest, LineNumbersNumberEachEntryOnce) {
    MainWindow w({});
    w.show();
    TapeBox* tape = Child<TapeBox>(w, "txtDisplay");
    QTest::keyClicks(&w, QStringLiteral("1+b2n4="));
    const qreal width = tape->WrapWidth();
    EXPECT_FALSE(tape->LineNumbers());
    Child<QAction>(w, "mnuLineNumbers")->trigger();
    EXPECT_TRUE(tape->LineNumbers());
    EXPECT_LT(tape->WrapWidth(), width);
    EXPECT_EQ(Lines(w).indexOf(QStringLiteral("LOW: 3")), 4);
    EXPECT_EQ(tape->NumberedLines(), 5); // "1", "+", "Between 2 and 4", "=", the solution
    QTest::keyClicks(&w, QStringLiteral("+"));
    EXPECT_EQ(tape->NumberedLines(), tape->LineCount());
    Child<QAction>(w, "mnuLineNumbers")->trigger();
    EXPECT_EQ(tape->WrapWidth(), width);
}

// A screen reader asks the tape for its text around every change, at any offset it has; through
// naming, a range solution, a refused division and a new tape, every answer stays within the
// text and agrees with the text as a whole.
TEST_F(NamedEntriesTest, EveryQuestionOfAScreenReaderIsAnsweredFromTheTextAsItIsNow) {
    Estimate e;
    TapeBox* tape = Child<TapeBox>(e.W, "txtDisplay");
    int sweeps = 0;
    const auto sweep = [&] {
        ++sweeps;
        TapeAccessible accessible(tape);
        const int count = accessible.characterCount();
        const QString whole = accessible.text(0, count);
        ASSERT_EQ(whole.size(), count);
        EXPECT_EQ(whole, TapeBox::AccessibleForm(tape->ShownText()));
        for (int offset = -1; offset <= count + 1; ++offset) {
            for (auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                  QAccessible::LineBoundary, QAccessible::SentenceBoundary}) {
                int start = 0, end = 0;
                const QString at = accessible.textAtOffset(offset, boundary, &start, &end);
                if (start >= 0) {
                    EXPECT_EQ(at, whole.mid(start, end - start)) << offset;
                }
                accessible.textBeforeOffset(offset, boundary, &start, &end);
                accessible.textAfterOffset(offset, boundary, &start, &end);
            }
            accessible.characterRect(offset);
        }
        EXPECT_LE(accessible.cursorPosition(), count);
    };
    quorvane::testing::AccessibilityOn on([&](QAccessibleEvent* event) {
        if (event->type() == QAccessible::TextUpdated ||
            event->type() == QAccessible::TextCaretMoved)
            sweep();
    });
    const auto keys = [&](const char* typed) {
        QTest::keyClicks(&e.W, QString::fromLatin1(typed));
    };
    keys("*b2n3=");
    PutCaretOn(e.W, 0);
    QTest::keyClick(&e.W, Qt::Key_F3);
    e.W.Doc().Undo();
    e.W.Doc().Redo();
    QTest::keyClick(&e.W, Qt::Key_Up);
    keys("/0=");
    e.W.Doc().New();
    keys("7");
    QTest::keyClick(&e.W, Qt::Key_F3);
    EXPECT_EQ(tape->ShownText(), "7\ttiles");
    keys("+");
    EXPECT_GT(sweeps, 5);
}

} // namespace
} // namespace quorvane::ui
