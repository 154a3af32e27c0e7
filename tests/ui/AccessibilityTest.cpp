/*
 * Drives the shown main window through Qt's accessibility layer and simulated keyboard and mouse
 * input, and checks what a screen reader or keyboard user gets. ActiveWindow builds, shows and
 * activates the window, and finds keys and tape lines in it. Each test switches accessibility on
 * through AccessibilityOn with a callback that records the events it cares about, then compares
 * them with the widgets' state. Other tests check Tab order, the keys handled by a focused key or
 * the tape, caption contrast under light and dark palettes, and line wrapping in the tape box.
 */
#include "support/Accessibility.h"
#include "presentation/KeyTable.h"
#include "support/TestQuestions.h"
#include "support/WidgetTest.h"
#include "ui/Announcer.h"
#include "ui/Contrast.h"
#include "ui/FlatKey.h"
#include "ui/MainWindow.h"
#include "ui/StatusLabel.h"
#include "ui/TapeAccessible.h"
#include "ui/TapeBox.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace quorvane::ui {
namespace {

using quorvane::testing::Child;
using quorvane::testing::KeysOf;
using quorvane::testing::TestQuestions;
using AccessibilityTest = quorvane::testing::WidgetTest;

// The main window shown and active, as a keyboard user meets it.
struct ActiveWindow {
    // The window is built with an empty string list and is owned by the fixture, so each test gets
    // a fresh tape.
    MainWindow W{QStringList{}};
    ActiveWindow() {
        W.show();
        // Activation is expected to succeed because QTest key clicks sent to the window only reach
        // it once it is active.
        EXPECT_TRUE(quorvane::testing::ActivateWindow(&W));
    }
    // Finds the FlatKey whose object name is the key's Name from InfoOf, converted from UTF-8; it
    // is null when no child has that name.
    FlatKey* Key(quorvane::Key k) const {
        return W.findChild<FlatKey*>(
            QString::fromUtf8(InfoOf(k).Name.data(), qsizetype(InfoOf(k).Name.size())));
    }
    // Reads every tape line by index, so a test can compare the whole tape at once.
    QStringList Lines() const {
        QStringList lines;
        for (int i = 0; i < Child<TapeBox>(W, "txtDisplay")->LineCount(); ++i)
            lines << Child<TapeBox>(W, "txtDisplay")->LineText(i);
        return lines;
    }
};

TEST_F(AccessibilityTest, StatusLineIsReadAsItsSentenceAndEachChangeIsAnnounced) {
    ActiveWindow a;
    int nameChanges = 0;
    // Counts only NameChanged events that come from the status label; events from other widgets go
    // through the same callback and are ignored.
    quorvane::testing::AccessibilityOn on([&](QAccessibleEvent* event) {
        if (event->object() == Child<StatusLabel>(a.W, "lblStatus") &&
            event->type() == QAccessible::NameChanged)
            ++nameChanges;
    });
    // queryAccessibleInterface is only useful once accessibility is active, so the test stops here
    // if AccessibilityOn did not turn it on.
    ASSERT_TRUE(QAccessible::isActive());
    QAccessibleInterface* status =
        QAccessible::queryAccessibleInterface(Child<StatusLabel>(a.W, "lblStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(QAccessible::Description), "Status line");

    int changes = 0;
    QString last = Child<StatusLabel>(a.W, "lblStatus")->text();
    // Seven separate inputs, each sent on its own so the accessible Name can be checked against
    // the label after every step.
    for (const char* keys : {"1", "+", "b", "2", "n", "=", "5"}) {
        QTest::keyClicks(&a.W, QString::fromLatin1(keys));
        EXPECT_EQ(status->text(QAccessible::Name), Child<StatusLabel>(a.W, "lblStatus")->text())
            << keys;
        // The comparison adds 1 only when the label's text differs from its text after the
        // previous input.
        changes += Child<StatusLabel>(a.W, "lblStatus")->text() != last;
        last = Child<StatusLabel>(a.W, "lblStatus")->text();
    }
    EXPECT_GE(changes, 4);
    // Each visible change must raise at least one NameChanged, so the event count can match or
    // exceed the change count but never be lower.
    EXPECT_GE(nameChanges, changes);
}

// Each widget of this program's own classes is given its role by the factory; a class renamed
// without the factory would fall back to a plain widget's.
TEST_F(AccessibilityTest, EachOwnWidgetIsSeenInItsRole) {
    ActiveWindow a;
    quorvane::testing::AccessibilityOn on([](QAccessibleEvent*) {});
    // One row per widget class, pairing the widget found by object name with the role its
    // accessible interface must report.
    const struct {
        const char* What;
        QWidget* Widget;
        QAccessible::Role Role;
    } cases[] = {
        {"window", &a.W, QAccessible::Window},
        {"status line", Child<StatusLabel>(a.W, "lblStatus"), QAccessible::StatusBar},
        {"tape box", Child<TapeBox>(a.W, "txtDisplay"), QAccessible::EditableText},
        {"announcer", Child<Announcer>(a.W, "announcer"), QAccessible::Notification},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c.Widget);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.Role);
    }
    // A matching role alone could come from a generic interface; the dynamic_cast checks that the
    // tape box gets the TapeAccessible class itself.
    EXPECT_NE(dynamic_cast<TapeAccessible*>(
                  QAccessible::queryAccessibleInterface(Child<TapeBox>(a.W, "txtDisplay"))),
              nullptr);
}

TEST_F(AccessibilityTest, StatusLineIsAStatusBarNamedByItsSentence) {
    ActiveWindow a;
    quorvane::testing::AccessibilityOn on([](QAccessibleEvent*) {});
    QAccessibleInterface* status =
        QAccessible::queryAccessibleInterface(Child<StatusLabel>(a.W, "lblStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->role(), QAccessible::StatusBar);
    // A fresh window's status line carries this sentence as its accessible Name.
    EXPECT_EQ(status->text(QAccessible::Name), "Click any number modifier to change (Exactly).");
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&a.W);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Quorvane");
}

// What the screen reader is told unasked after each step: the new current entry as the tape
// shows it, once; nothing for a step that left the tape as it was, and nothing for a typed digit
// or sign that the screen reader's own key echo has just said.
TEST_F(AccessibilityTest, EachChangeOfTheTapeIsAnnouncedOnceAsTheTapeShowsIt) {
    ActiveWindow a;
    // Without assistive technology nothing is announced at all.
    QTest::keyClicks(&a.W, QStringLiteral("34+"));
    EXPECT_EQ(Child<StatusLabel>(a.W, "lblStatus")->LastAnnouncement(), "");
    // C is clicked before the listener is installed, so the steps below start from a cleared tape
    // without recording anything.
    QTest::mouseClick(a.Key(quorvane::Key::C), Qt::LeftButton);

    QStringList announced;
    QObject* announcer =
        Child<StatusLabel>(a.W, "lblStatus")->findChild<QWidget*>(QStringLiteral("announcer"));
    ASSERT_NE(announcer, nullptr);
    quorvane::testing::AccessibilityOn on([&](QAccessibleEvent* event) {
        // Each ObjectShow of the announcer counts as one announcement, read back as its Name; its
        // role must be Notification every time.
        if (event->object() == announcer && event->type() == QAccessible::ObjectShow) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(announcer);
            EXPECT_EQ(iface->role(), QAccessible::Notification);
            announced << iface->text(QAccessible::Name);
        }
    });
    // Three ways of giving input: typed characters, a mouse click on an on-screen key, and a
    // Control chord.
    auto type = [&](const char* keys) { QTest::keyClicks(&a.W, QString::fromLatin1(keys)); };
    auto click = [&](quorvane::Key k) { QTest::mouseClick(a.Key(k), Qt::LeftButton); };
    auto chord = [&](Qt::Key key) { QTest::keyClick(&a.W, key, Qt::ControlModifier); };
    struct Step {
        std::function<void()> Do;
        QStringList Heard;
    };
    // Each step pairs an action with the exact announcements it must cause, in order. For example,
    // "1" on the cleared tape makes the entry "1", which the key echo has already said, so nothing
    // is announced; "2" makes it "12", which the echo did not say, so "12" is announced.
    const Step steps[] = {
        {[&] { type("1"); }, {}},
        {[&] { type("2"); }, {"12"}},
        {[&] { type("+5"); }, {}},
        {[&] { QTest::keyClick(&a.W, Qt::Key_Return); }, {"17"}},
        {[&] { type("="); }, {}}, // refused: no calculation to solve
        {[&] { click(quorvane::Key::MS); }, {}},
        {[&] { type("b3n7"); }, {"Between 17 and 0", "Between 173 and 0", "Between 173 and 7"}},
        {[&] { type("+1\r"); }, {"LOW: 8, LOW-AVG: 49.5, AVG: 91, HI-AVG: 132.5, HI: 174"}},
        {[&] { QTest::keyClick(&a.W, Qt::Key_Backspace); }, {"Between 8 and 17"}},
        // Undone, the tape is back as it was shown: the solution's five lines.
        {[&] { chord(Qt::Key_Z); }, {"LOW: 8, LOW-AVG: 49.5, AVG: 91, HI-AVG: 132.5, HI: 174"}},
        {[&] { chord(Qt::Key_Y); }, {"Between 8 and 17"}},
        {[&] { click(quorvane::Key::CE); }, {"="}},
        {[&] { click(quorvane::Key::MR); }, {"17"}},
        {[&] { click(quorvane::Key::C); }, {"0"}},
        {[&] { click(quorvane::Key::C); }, {}},
        {[&] { click(quorvane::Key::D7); }, {"7"}}, // a click has no key echo
        {[&] { a.W.Doc().PasteText(QStringLiteral("Approximately 5 (+-10%)")); },
         {"Approximately 5 (+-10%)"}},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        // Clearing before every step means each comparison sees only that step's announcements;
        // joining with " | " keeps the failure message readable.
        announced.clear();
        steps[i].Do();
        EXPECT_EQ(announced.join(" | ").toStdString(), steps[i].Heard.join(" | ").toStdString())
            << "step " << i;
    }
}

TEST_F(AccessibilityTest, TabVisitsEveryKeyInReadingOrderAndShiftTabGoesBack) {
    ActiveWindow a;
    // The window itself starts with the focus, so the first Tab moves to the first key in reading
    // order.
    ASSERT_EQ(QApplication::focusWidget(), &a.W);
    QStringList expected;
    for (quorvane::Key k : ReadingOrder())
        expected << QString::fromUtf8(InfoOf(k).Name.data(), qsizetype(InfoOf(k).Name.size()));
    EXPECT_EQ(expected.first(), "cmdBackspace");
    EXPECT_EQ(expected.last(), "cmdSign(6)");

    QStringList visited;
    // Pressing Tab once per key must visit every key exactly once, in the order ReadingOrder
    // gives.
    for (int i = 0; i < KeyCount; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, expected);
    // After the keys comes the tape, and then the order wraps round to the first key: the
    // window itself, which shows no focus, is no stop.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Child<TapeBox>(a.W, "txtDisplay"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), expected.first());
    // Shift+Tab from the first key goes back to the tape box, before the last key.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Child<TapeBox>(a.W, "txtDisplay"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);

    // After the second Shift+Tab the focus is on the last key. Each further Shift+Tab prepends, so
    // after KeyCount-1 more presses the list is in forward order and can be compared with
    // expected.
    QStringList back = {QApplication::focusWidget()->objectName()};
    for (int i = 1; i < KeyCount; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        back.prepend(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(back, expected);
    // Moving the focus presses nothing.
    EXPECT_EQ(Child<TapeBox>(a.W, "txtDisplay")->ShownText(), "0\r\n");
}

TEST_F(AccessibilityTest, TheFocusedTapeIsReadLineByLineAndTakesEveryKey) {
    ActiveWindow a;
    QTest::keyClicks(&a.W, QStringLiteral("12+5"));
    Child<TapeBox>(a.W, "txtDisplay")->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(Child<TapeBox>(a.W, "txtDisplay")->hasFocus());
    // The tape box is read-only, so typed characters cannot edit its text and are passed on to the
    // keyboard map.
    EXPECT_TRUE(Child<TapeBox>(a.W, "txtDisplay")->isReadOnly());
    // Typed characters and Enter go to the keyboard map.
    QTest::keyClick(Child<TapeBox>(a.W, "txtDisplay"), Qt::Key_Return);
    // Return solves "12+5", which adds the "=" and "17" lines.
    EXPECT_EQ(a.Lines(), (QStringList{"12", "+", "5", "=", "17"}));
    QTest::keyClicks(Child<TapeBox>(a.W, "txtDisplay"), QStringLiteral("*2"));
    EXPECT_EQ(a.Lines(), (QStringList{"12", "+", "5", "=", "17", "*", "2"}));
    // The window's chords too.
    QTest::keyClick(Child<TapeBox>(a.W, "txtDisplay"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(a.Lines(), (QStringList{"12", "+", "5", "=", "17", "*"}));
    QTest::keyClick(Child<TapeBox>(a.W, "txtDisplay"), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(a.Lines(), (QStringList{"12", "+", "5", "=", "17", "*", "2"}));
    // The arrow keys move the caret over the lines and change nothing.
    const int last = Child<TapeBox>(a.W, "txtDisplay")->CaretLine();
    // With seven lines, indices 0 to 6, the caret starts on the last line, "2"; two Up presses
    // reach index 4, "17", and one Down reaches index 5, "*".
    EXPECT_EQ(last, 6);
    QTest::keyClick(Child<TapeBox>(a.W, "txtDisplay"), Qt::Key_Up);
    QTest::keyClick(Child<TapeBox>(a.W, "txtDisplay"), Qt::Key_Up);
    EXPECT_EQ(Child<TapeBox>(a.W, "txtDisplay")->CaretLine(), 4);
    EXPECT_EQ(
        Child<TapeBox>(a.W, "txtDisplay")->LineText(Child<TapeBox>(a.W, "txtDisplay")->CaretLine()),
        "17");
    QTest::keyClick(Child<TapeBox>(a.W, "txtDisplay"), Qt::Key_Down);
    EXPECT_EQ(
        Child<TapeBox>(a.W, "txtDisplay")->LineText(Child<TapeBox>(a.W, "txtDisplay")->CaretLine()),
        "*");
    EXPECT_EQ(a.Lines(), (QStringList{"12", "+", "5", "=", "17", "*", "2"}));
    EXPECT_TRUE(Child<TapeBox>(a.W, "txtDisplay")->hasFocus());
}

TEST_F(AccessibilityTest, SpacePressesTheFocusedKeyAndTypingStillGoesToTheMap) {
    ActiveWindow a;
    QTest::keyClicks(&a.W, QStringLiteral("12"));
    FlatKey* ms = a.Key(quorvane::Key::MS);
    ms->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(ms->hasFocus());
    QTest::keyClick(ms, Qt::Key_Space);
    // Space on the focused MS key stores the current entry: the memory box shows "M" and its
    // tooltip shows the stored 12.
    EXPECT_EQ(Child<QLineEdit>(a.W, "txtMemoryUsed")->text(), "M");
    EXPECT_EQ(Child<QLineEdit>(a.W, "txtMemoryUsed")->toolTip(), "12");
    // Characters typed at the focused key still reach the keyboard map, once.
    QTest::keyClicks(ms, QStringLiteral("+4"));
    // "+4" appears once; if both the key and the map handled the characters, the entries would be
    // doubled.
    EXPECT_EQ(a.Lines(), (QStringList{"12", "+", "4"}));
    // CE and C are reached the same way.
    FlatKey* ce = a.Key(quorvane::Key::CE);
    ce->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ce, Qt::Key_Space);
    // CE removes only the current entry "4" and leaves the operator.
    EXPECT_EQ(a.Lines(), (QStringList{"12", "+"}));
}

TEST_F(AccessibilityTest, EnterWithAFocusedKeySolvesExactlyOnce) {
    ActiveWindow a;
    QTest::keyClicks(&a.W, QStringLiteral("2+3"));
    FlatKey* seven = a.Key(quorvane::Key::D7);
    seven->setFocus(Qt::TabFocusReason);
    // Return on a focused digit key solves the calculation instead of pressing that key, so no 7
    // appears on the tape.
    QTest::keyClick(seven, Qt::Key_Return);
    EXPECT_EQ(a.Lines(), (QStringList{"2", "+", "3", "=", "5"}));
    FlatKey* equals = a.Key(quorvane::Key::Equals);
    equals->setFocus(Qt::TabFocusReason);
    // Key_Enter, the keypad's Enter, is checked separately from Return.
    QTest::keyClick(equals, Qt::Key_Enter);
    // "=" on a lone solution is refused by its guard: nothing more happened.
    EXPECT_EQ(a.Lines(), (QStringList{"2", "+", "3", "=", "5"}));
}

TEST_F(AccessibilityTest, FocusedKeyShowsAFocusFrame) {
    ActiveWindow a;
    FlatKey* key = a.Key(quorvane::Key::D5);
    // The key is rendered before and after it takes the focus, so the two images differ only by
    // the focus drawing.
    const QImage plain = key->grab().toImage();
    key->setFocus(Qt::TabFocusReason);
    const QImage focused = key->grab().toImage();
    EXPECT_NE(plain, focused);
    // The frame runs along the edge, where the caption never reaches.
    const QColor edge = focused.pixelColor(2, focused.height() / 2);
    EXPECT_NE(edge, plain.pixelColor(2, plain.height() / 2));
}

// A dark palette with light text, used to check that captions and frames stay readable when the
// background is dark.
QPalette DarkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 45));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(60, 60, 60));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    return p;
}

// The light palette of the usual desktop style: the red of the sign keys, #FF0000, reads at
// only 3.5:1 on its grey.
QPalette LightPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Button, QColor(0xEF, 0xEF, 0xEF));
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Highlight, QColor(48, 140, 198));
    return p;
}

TEST_F(AccessibilityTest, EveryCaptionReadsInTheLightAndTheDarkPalette) {
    // The application palette is saved and restored at the end so later tests see the palette they
    // started with.
    const QPalette before = QApplication::palette();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QApplication::setPalette(dark ? DarkPalette() : LightPalette());
        // The window is built after setPalette so its keys take the palette under test.
        MainWindow w({});
        for (FlatKey* key : KeysOf(w)) {
            // At rest on the window, and raised on the button face under the mouse.
            for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button}) {
                const QColor background = key->palette().color(role);
                // ReadableOn adjusts the key's design colour against each background; the result
                // must reach 4.5:1 and keep the design colour's hue.
                const QColor shown = ReadableOn(key->TextColor(), background);
                EXPECT_GE(ContrastRatio(shown, background), 4.5) << key->objectName().toStdString();
                // The same hue: still red or blue, just lighter or darker.
                EXPECT_EQ(shown.hue(), key->TextColor().hue());
            }
            // The colour a key actually paints is the one adjusted against the Window role.
            EXPECT_EQ(key->ShownTextColor(),
                      ReadableOn(key->TextColor(), key->palette().color(QPalette::Window)));
        }
    }
    QApplication::setPalette(before);
}

TEST_F(AccessibilityTest, DarkPaletteKeepsEveryCaptionReadable) {
    const QPalette light = QApplication::palette();
    QApplication::setPalette(DarkPalette());
    {
        MainWindow w({});
        for (FlatKey* key : KeysOf(w)) {
            const QColor shown = key->ShownTextColor();
            const QColor background = key->palette().color(QPalette::Window);
            EXPECT_GE(ContrastRatio(shown, background), 4.5) << key->objectName().toStdString();
            // The same hue, lighter.
            EXPECT_EQ(shown.hue(), key->TextColor().hue());
        }
        // The boxes follow the palette.
        EXPECT_EQ(Child<TapeBox>(w, "txtDisplay")->palette().color(QPalette::Base),
                  QColor(30, 30, 30));
        // The memory box's Base takes the palette's Button colour, (60, 60, 60), not the Base
        // colour.
        EXPECT_EQ(Child<QLineEdit>(w, "txtMemoryUsed")->palette().color(QPalette::Base),
                  QColor(60, 60, 60));
        EXPECT_EQ(Child<StatusLabel>(w, "lblStatus")->palette().color(QPalette::WindowText),
                  QColor(230, 230, 230));
    }
    // The focus frame stands out on the dark background too.
    {
        ActiveWindow a;
        FlatKey* key = a.Key(quorvane::Key::MS);
        key->setFocus(Qt::TabFocusReason);
        const QImage focused = key->grab().toImage();
        const QColor frame = focused.pixelColor(2, focused.height() / 2);
        // The frame pixel, sampled two pixels in at mid height, must reach 3:1 against the dark
        // window background.
        EXPECT_GE(ContrastRatio(frame, key->palette().color(QPalette::Window)), 3.0);
    }
    QApplication::setPalette(light);
    MainWindow w({});
    // Back in the light palette: the design's blue reads as it is; the red is only as much
    // darker as reading at 4.5:1 asks.
    for (FlatKey* key : KeysOf(w)) {
        const QColor background = key->palette().color(QPalette::Window);
        // A design colour that already reaches 4.5:1 on its background is shown unchanged; only
        // colours below that go through ReadableOn.
        if (ContrastRatio(key->TextColor(), background) >= 4.5)
            EXPECT_EQ(key->ShownTextColor(), key->TextColor()) << key->objectName().toStdString();
        else
            EXPECT_EQ(key->ShownTextColor(), ReadableOn(key->TextColor(), background));
    }
}

TEST_F(AccessibilityTest, LongLinesWrapInsideTheTapeBox) {
    ActiveWindow a;
    // 400 sevens typed as one entry give a line far wider than the box.
    QTest::keyClicks(&a.W, QString(400, QLatin1Char('7')));
    // Processing pending events lets the layout and scroll bars update before their visibility is
    // read.
    QApplication::processEvents();
    EXPECT_FALSE(Child<TapeBox>(a.W, "txtDisplay")->horizontalScrollBar()->isVisible());
    ASSERT_GE(Child<TapeBox>(a.W, "txtDisplay")->LineCount(), 1);
    // The single long line must wrap onto more than three visual rows.
    EXPECT_GT(Child<TapeBox>(a.W, "txtDisplay")->RowsOfLine(0), 3);
    EXPECT_EQ(Child<TapeBox>(a.W, "txtDisplay")->TextOption().alignment(), Qt::AlignRight);
    // Wrapping only changes how the line is drawn: the text shown is still the document's text,
    // with no breaks added.
    EXPECT_EQ(Child<TapeBox>(a.W, "txtDisplay")->ShownText(), a.W.Doc().Text());
}

} // namespace
} // namespace quorvane::ui
