/*
 * Drives a real MainWindow through Qt test events and checks what the user sees. This covers the
 * design's places in twips (converted by Px), the keys' captions, tooltips, colours and focus
 * rules, and the tape after clicks and typed characters. It also covers copy and paste, undo and
 * redo, the menus, the modal messages and the margin dialog, and the layout when the window grows
 * or a long status sentence wraps. Widgets are found by their object names through Child and
 * KeyNamed, so renaming a control breaks these tests. Where a TestQuestions is passed, its Margin
 * callback answers the margin question; otherwise ModalWatch answers real dialogs.
 */
#include "ui/MainWindow.h"
#include "presentation/KeyTable.h"
#include "support/ModalWatch.h"
#include "support/TestQuestions.h"
#include "support/WidgetTest.h"
#include "ui/FlatKey.h"
#include "ui/StatusLabel.h"
#include "ui/TapeBox.h"
#include "ui/Twips.h"
#include "ui/dialogs/MarginDialog.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quorvane::ui {
namespace {

using document::Document;

using quorvane::testing::Child;
using quorvane::testing::KeysOf;
using quorvane::testing::TestQuestions;
using MainWindowTest = quorvane::testing::WidgetTest;

using quorvane::testing::ClickButton;
using quorvane::testing::ModalWatch;

// The main window, counting how often the tape is redrawn.
class CountingWindow : public MainWindow {
public:
    // Adds the Tape flag of each change, so only changes that touch the tape raise the count.
    CountingWindow() : MainWindow(QStringList{}) {
        connect(&Doc(), &Document::Changed, this,
                [this](const document::DocumentChange& change) { Refreshes += change.Parts.Tape; });
    }
    int Refreshes = 0;
};

// Gives the tape box's lines without line breaks, so an empty tape reads as {"0"} even though its
// text is "0\r\n".
QStringList BoxLines(const MainWindow& w) {
    QStringList lines;
    for (int i = 0; i < Child<TapeBox>(w, "txtDisplay")->LineCount(); ++i)
        lines << Child<TapeBox>(w, "txtDisplay")->LineText(i);
    return lines;
}

// Null when no key has that object name.
FlatKey* KeyNamed(MainWindow& w, const char* name) {
    return w.findChild<FlatKey*>(QString::fromLatin1(name));
}

void Click(MainWindow& w, const char* name) {
    FlatKey* key = KeyNamed(w, name);
    ASSERT_NE(key, nullptr) << name;
    // ASSERT_NE returns only from this helper, so a missing key fails here and the test goes on
    // with later mismatches.
    QTest::mouseClick(key, Qt::LeftButton);
}

TEST_F(MainWindowTest, WindowOpensAtTheDesignsSizeAndIsNamed) {
    MainWindow w({});
    w.show();
    EXPECT_EQ(w.windowTitle(), "Quorvane");
    EXPECT_EQ(w.objectName(), "frmMain");
    QWidget* client = w.findChild<QWidget*>(QStringLiteral("client"));
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->size(), QSize(Px(5715), Px(5535)));
    // The design's size is also the smallest; the window can grow.
    EXPECT_EQ(w.minimumSizeHint(), w.size());
    EXPECT_GT(w.maximumWidth(), w.width());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);

    EXPECT_EQ(Child<TapeBox>(w, "txtDisplay")->geometry(),
              QRect(Px(120), Px(120), Px(5475), Px(2295)));
    EXPECT_EQ(Child<QLineEdit>(w, "txtMemoryUsed")->geometry(),
              QRect(Px(120), Px(2520), Px(855), Px(375)));
    EXPECT_EQ(Child<QFrame>(w, "fraStatus")->geometry(), QRect(0, Px(4680), Px(5715), Px(135)));
    EXPECT_EQ(Child<StatusLabel>(w, "lblStatus")->geometry(),
              QRect(Px(120), Px(4920), Px(5475), Px(495)));
    EXPECT_TRUE(Child<TapeBox>(w, "txtDisplay")->isReadOnly());
    EXPECT_TRUE(Child<QLineEdit>(w, "txtMemoryUsed")->isReadOnly());
    EXPECT_EQ(Child<QLineEdit>(w, "txtMemoryUsed")->text(), "");
    // The single "0" line keeps its CRLF in the shown text.
    EXPECT_EQ(Child<TapeBox>(w, "txtDisplay")->ShownText(), "0\r\n");
    EXPECT_EQ(Child<StatusLabel>(w, "lblStatus")->text(),
              "Click any number modifier to change (Exactly).");
    for (QWidget* control : {static_cast<QWidget*>(Child<TapeBox>(w, "txtDisplay")),
                             static_cast<QWidget*>(Child<QLineEdit>(w, "txtMemoryUsed")),
                             static_cast<QWidget*>(Child<StatusLabel>(w, "lblStatus"))}) {
        // A screen reader needs both a name and a description for each of these controls.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << control->objectName().toStdString();
        EXPECT_FALSE(control->accessibleDescription().isEmpty());
    }
}

TEST_F(MainWindowTest, EveryKeyHasItsPlaceCaptionTooltipAndColour) {
    MainWindow w({});
    ASSERT_EQ(KeysOf(w).size(), 29u);
    for (const KeyInfo& def : KeyTable) {
        const std::string name(def.Name);
        SCOPED_TRACE(name);
        FlatKey* key = KeyNamed(w, name.c_str());
        ASSERT_NE(key, nullptr);
        const auto qt = [](std::string_view s) {
            return QString::fromUtf8(s.data(), qsizetype(s.size()));
        };
        // The place comes from the table's twips, while every key is 57 by 25 pixels.
        EXPECT_EQ(key->geometry(), QRect(Px(def.Left), Px(def.Top), 57, 25));
        EXPECT_EQ(key->text(), qt(def.Caption));
        EXPECT_EQ(key->toolTip(), qt(def.Tooltip));
        // Blue for number keys, red for the rest, as the key table's colours.
        EXPECT_EQ(key->TextColor(), IsNumberKey(def.K) ? QColor(0, 0, 255) : QColor(255, 0, 0));
        EXPECT_EQ(key->accessibleName(), qt(def.Caption));
        if (!def.Tooltip.empty()) {
            EXPECT_EQ(key->accessibleDescription(), qt(def.Tooltip));
        } else {
            // Keys without a tooltip still get a description of their own.
            EXPECT_FALSE(key->accessibleDescription().isEmpty());
        }
        // Tab reaches every key; a click does not move the focus there.
        EXPECT_EQ(key->focusPolicy(), Qt::TabFocus);
    }
    // Byte for byte, the two blanks before "(Keyboard" included.
    EXPECT_EQ(KeyNamed(w, "cmdNumber(13)")->toolTip(),
              "This number is between [x]...  (Keyboard = b or B)");
    EXPECT_EQ(KeyNamed(w, "cmdSign(1)")->toolTip(),
              "This sign is possibly [sign]  (Keyboard = p or P)");
}

TEST_F(MainWindowTest, HoverShowsTheRaisedEdgeAndKeepsTheColour) {
    MainWindow w({});
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    FlatKey* key = KeyNamed(w, "cmdNumber(7)");
    EXPECT_FALSE(key->ShowsRaisedEdge());
    // (5, 5) lies inside the key, so this counts as the pointer entering it.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(key, &enter);
    EXPECT_TRUE(key->ShowsRaisedEdge());
    EXPECT_EQ(key->TextColor(), QColor(0, 0, 255));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(key, &leave);
    EXPECT_FALSE(key->ShowsRaisedEdge());
}

TEST_F(MainWindowTest, ClicksRunEveryKeyFamily) {
    TestQuestions ask;
    MainWindow w({}, &ask);
    ask.Margin = [](int) { return std::optional<std::string>("10"); };
    w.show();
    // cmdNumber(12) asks for a margin, answered 10, so 5 becomes 4.5 to 5.5, and 12 + that range
    // gives 16.5 to 17.5, listed in quarter steps from LOW to HI.
    for (const char* k : {"cmdNumber(1)", "cmdNumber(2)", "cmdSign(2)", "cmdNumber(12)",
                          "cmdNumber(5)", "cmdSign(6)"})
        Click(w, k);
    EXPECT_EQ(BoxLines(w), (QStringList{"12", "+", "Approximately 5 (+-10%)", "=", "LOW: 16.5",
                                        "LOW-AVG: 16.75", "AVG: 17", "HI-AVG: 17.25", "HI: 17.5"}));
    EXPECT_EQ(Child<StatusLabel>(w, "lblStatus")->text(),
              "Click any number, sign or modifier to continue from the solution.");

    Click(w, "cmdMemorySave");
    EXPECT_EQ(Child<QLineEdit>(w, "txtMemoryUsed")->text(), "M");
    EXPECT_EQ(Child<QLineEdit>(w, "txtMemoryUsed")->toolTip(), "Between 16.5 and 17.5");
    EXPECT_EQ(Child<QLineEdit>(w, "txtMemoryUsed")->accessibleDescription(),
              "Between 16.5 and 17.5");
    // Memory add doubles the stored range: 16.5 + 16.5 = 33 and 17.5 + 17.5 = 35.
    Click(w, "cmdMemoryAdd");
    EXPECT_EQ(Child<QLineEdit>(w, "txtMemoryUsed")->toolTip(), "Between 33 and 35");
    Click(w, "cmdClearCalculation");
    EXPECT_EQ(BoxLines(w), QStringList{"0"});
    Click(w, "cmdMemoryReturn");
    EXPECT_EQ(BoxLines(w), QStringList{"Between 33 and 35"});
    Click(w, "cmdBackspace");
    EXPECT_EQ(BoxLines(w), QStringList{"Between 3 and 35"});
    Click(w, "cmdClearCurrent");
    EXPECT_EQ(BoxLines(w), QStringList{"0"});
    Click(w, "cmdMemoryClear");
    EXPECT_EQ(Child<QLineEdit>(w, "txtMemoryUsed")->text(), "");
    EXPECT_EQ(Child<QLineEdit>(w, "txtMemoryUsed")->toolTip(), "");
    // With nothing stored the tooltip is empty, but the description still reads "Empty" for a
    // screen reader.
    EXPECT_EQ(Child<QLineEdit>(w, "txtMemoryUsed")->accessibleDescription(), "Empty");
    Click(w, "cmdSign(0)");
    Click(w, "cmdSign(1)");
    EXPECT_EQ(BoxLines(w), (QStringList{"0", "Possibly +"}));
}

TEST_F(MainWindowTest, KeyboardMapDrivesTheSameKeys) {
    TestQuestions ask;
    MainWindow w({}, &ask);
    // 20 is the margin offered when the question is first asked; the answer 10 is what is used.
    ask.Margin = [](int margin) {
        EXPECT_EQ(margin, 20);
        return std::optional<std::string>("10");
    };
    w.show();
    QTest::keyClicks(&w, QStringLiteral("12+A5"));
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_EQ(BoxLines(w).size(), 9);
    QTest::keyClicks(&w, QStringLiteral("p*b2n3="));
    EXPECT_EQ(BoxLines(w).mid(4, 4),
              (QStringList{"Between 16.5 and 17.5", "Possibly *", "Between 2 and 3", "="}));
    EXPECT_EQ(BoxLines(w).last(), "HI: 52.5");
    // This continues from the last solution, whose HI of 52.5 minus exactly 9 gives 43.5.
    QTest::keyClicks(&w, QStringLiteral("d-e9"));
    QTest::keyClick(&w, Qt::Key_Enter); // the keypad's Enter solves too
    EXPECT_EQ(BoxLines(w).last(), "HI: 43.5");
    // Backspace after a solution edits the result as a range and drops its last character, turning
    // 43.5 into "43.".
    QTest::keyClick(&w, Qt::Key_Backspace);
    EXPECT_EQ(BoxLines(w).last(), "Between 7.5 and 43.");
}

TEST_F(MainWindowTest, UnmappedCharactersDoNothingAtAll) {
    CountingWindow w;
    w.show();
    QTest::keyClicks(&w, QStringLiteral("12"));
    const int refreshes = w.Refreshes;
    const QString status = Child<StatusLabel>(w, "lblStatus")->text();
    // None of these characters is in the keyboard map, and neither is lowercase c.
    QTest::keyClicks(&w, QStringLiteral(" xyzXYZ#%,;cC!"));
    for (Qt::Key key :
         {Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Left, Qt::Key_F3, Qt::Key_Delete, Qt::Key_Space})
        QTest::keyClick(&w, key);
    // No tape change and no new status sentence: the keys are ignored, not just shown unchanged.
    EXPECT_EQ(w.Refreshes, refreshes);
    EXPECT_EQ(Child<StatusLabel>(w, "lblStatus")->text(), status);
    EXPECT_EQ(BoxLines(w), QStringList{"12"});
}

// The tape takes the focus by Tab alone, so that a screen reader can read it line by line; a
// click leaves the focus where it was. The memory box never keeps it. Keys typed at either
// still reach the keyboard map.
TEST_F(MainWindowTest, OnlyTabFocusesTheTapeAndBackspaceWorksAtBothBoxes) {
    MainWindow w({});
    w.show();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));
    QTest::keyClicks(&w, QStringLiteral("123"));

    // A click on the tape must leave the focus elsewhere; only Tab may move it there.
    QTest::mouseClick(Child<TapeBox>(w, "txtDisplay")->viewport(), Qt::LeftButton);
    EXPECT_NE(QApplication::focusWidget(), Child<TapeBox>(w, "txtDisplay"));
    EXPECT_EQ(Child<TapeBox>(w, "txtDisplay")->focusPolicy(), Qt::TabFocus);
    Child<TapeBox>(w, "txtDisplay")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), Child<TapeBox>(w, "txtDisplay"));
    QTest::keyClick(Child<TapeBox>(w, "txtDisplay"), Qt::Key_Backspace);
    EXPECT_EQ(BoxLines(w), QStringList{"12"});

    // The memory box refuses the focus, yet keys sent to it still reach the keyboard map, as the
    // Backspace and "+4" below show.
    Child<QLineEdit>(w, "txtMemoryUsed")->setFocus();
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), Child<QLineEdit>(w, "txtMemoryUsed"));
    QTest::keyClick(Child<QLineEdit>(w, "txtMemoryUsed"), Qt::Key_Backspace);
    EXPECT_EQ(BoxLines(w), QStringList{"1"});
    QTest::keyClicks(Child<QLineEdit>(w, "txtMemoryUsed"), QStringLiteral("+4"));
    EXPECT_EQ(BoxLines(w), (QStringList{"1", "+", "4"}));
}

TEST_F(MainWindowTest, CopyPutsExactlyTheShownText) {
    QUORVANE_SKIP_WITHOUT_CLIPBOARD();
    TestQuestions ask;
    MainWindow w({}, &ask);
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    // Copy replaces anything already on the clipboard with the shown text, even for an empty tape.
    w.Copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "0\r\n");

    ask.Margin = [](int) { return std::optional<std::string>("10"); };
    for (char c : std::string("12+a5="))
        w.RunKey(*MapCharacter(static_cast<unsigned char>(c)));
    Child<QAction>(w, "mnuCopy")->trigger();
    const QString expected = QString::fromStdString(w.Doc().Text());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    EXPECT_TRUE(expected.endsWith("HI: 17.5"));
    EXPECT_TRUE(expected.contains("\r\nLOW: 16.5\r\n"));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // Only plain text is offered, no rich text.
    EXPECT_EQ(data->formats(), QStringList{"text/plain"});
}

TEST_F(MainWindowTest, UndoRedoAndPasteByTheirChordsAndTheMenu) {
    MainWindow w({});
    w.show();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));
    QTest::keyClicks(&w, QStringLiteral("12+3"));
    // Ctrl+Z undoes the last digit; Ctrl+Shift+Z and Ctrl+Y both redo it.
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(BoxLines(w), (QStringList{"12", "+"}));
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(BoxLines(w), (QStringList{"12", "+", "3"}));
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(BoxLines(w), (QStringList{"12", "+", "3"}));

    QUORVANE_SKIP_WITHOUT_CLIPBOARD();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("5\r\n*\r\nApproximately 2 (+-10%)"));
    // A pasted calculation replaces the whole tape, while a pasted single number or range replaces
    // only the current entry, as the next two pastes show; each paste is one undo step.
    QTest::keyClick(&w, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(BoxLines(w), (QStringList{"5", "*", "Approximately 2 (+-10%)"}));
    clipboard->setText(QStringLiteral("7"));
    QTest::keyClick(&w, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(BoxLines(w), (QStringList{"5", "*", "7"}));
    clipboard->setText(QStringLiteral("Between 1 and 2"));
    Child<QAction>(w, "mnuPaste")->trigger();
    EXPECT_EQ(BoxLines(w), (QStringList{"5", "*", "Between 1 and 2"}));
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(BoxLines(w), (QStringList{"5", "*", "Approximately 2 (+-10%)"}));

    // A clipboard Quorvane cannot read: the message, and nothing changes.
    ModalWatch watch;
    QString text;
    QString title;
    // The watch must be armed before the paste, because the message box is modal.
    watch.Expect(ClickButton(QStringLiteral("OK"), &text, &title));
    clipboard->setText(QStringLiteral("twelve"));
    QTest::keyClick(&w, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(watch.Handled(), 1);
    EXPECT_EQ(text, "The clipboard holds no number or calculation that Quorvane can read.");
    EXPECT_EQ(title, "Quorvane");
    EXPECT_EQ(BoxLines(w), (QStringList{"5", "*", "Approximately 2 (+-10%)"}));
}

TEST_F(MainWindowTest, MenusCarryTheirCaptions) {
    MainWindow w({});
    QStringList top;
    for (QAction* a : Child<QMenuBar>(w, "menuBar")->actions())
        top << a->text();
    // Copy and Paste sit on the bar itself as actions with no menu.
    EXPECT_EQ(top, (QStringList{"&File", "&Edit", "&View", "&Copy", "&Paste", "&Help"}));
    EXPECT_EQ(Child<QMenuBar>(w, "menuBar")->actions().at(0)->menu(), Child<QMenu>(w, "mnuFile"));
    EXPECT_EQ(Child<QMenuBar>(w, "menuBar")->actions().at(1)->menu(), Child<QMenu>(w, "mnuEdit"));
    EXPECT_EQ(Child<QAction>(w, "mnuCopy")->menu(), nullptr);
    EXPECT_EQ(Child<QAction>(w, "mnuPaste")->menu(), nullptr);
    QMenu* view = Child<QMenuBar>(w, "menuBar")->actions().at(2)->menu();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->actions().size(), 2);
    EXPECT_EQ(view->actions().at(0), Child<QAction>(w, "mnuBreakdown"));
    EXPECT_EQ(view->actions().at(1), Child<QAction>(w, "mnuLineNumbers"));
    EXPECT_EQ(Child<QAction>(w, "mnuLineNumbers")->text(), "&Line Numbers");
    EXPECT_TRUE(Child<QAction>(w, "mnuLineNumbers")->isCheckable());
    EXPECT_FALSE(Child<QAction>(w, "mnuLineNumbers")->isChecked()); // off at first
    EXPECT_EQ(Child<QAction>(w, "mnuBreakdown")->text(), "Range &Breakdown");
    EXPECT_EQ(Child<QAction>(w, "mnuBreakdown")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    QMenu* help = Child<QMenuBar>(w, "menuBar")->actions().at(5)->menu();
    ASSERT_NE(help, nullptr);
    QStringList entries;
    for (QAction* a : help->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(entries, (QStringList{"&Topics", "&Getting Started", "-", "A&bout"}));
    bool aboutRan = false;
    QObject::connect(&w, &MainWindow::AboutRequested, &w, [&] { aboutRan = true; });
    Child<QAction>(w, "mnuAbout")->trigger();
    EXPECT_TRUE(aboutRan);
}

TEST_F(MainWindowTest, MessagesAreTitledQuorvaneWithOkAndNoIcon) {
    MainWindow w({});
    w.show();
    ModalWatch watch;
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::Warning;
    int buttons = 0;
    // Records the icon and the button count before clicking OK closes the box.
    watch.Expect([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        buttons = static_cast<int>(box->buttons().size());
        ClickButton(QStringLiteral("OK"), &text, &title)(modal);
    });
    // Dividing by zero stops the solution, so the tape keeps its three entries and gains no "=".
    QTest::keyClicks(&w, QStringLiteral("8/0="));
    EXPECT_EQ(watch.Handled(), 1);
    EXPECT_TRUE(watch.Unexpected().empty()) << watch.Report();
    EXPECT_EQ(text, "A number cannot be divided by zero.");
    EXPECT_EQ(title, "Quorvane");
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(BoxLines(w), (QStringList{"8", "/", "0"}));
}

TEST_F(MainWindowTest, ApproxOpensTheRealMarginDialogShowingTheMargin) {
    MainWindow w({});
    w.show();
    ModalWatch watch;
    QString shown;
    watch.Expect([&](QWidget* modal) {
        auto* dialog = qobject_cast<MarginDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parentWidget(), &w);
        // The dialog opens with the current margin of 20; select-all makes the typed 7 replace it,
        // and Return accepts it.
        shown = dialog->txtWithin->text();
        dialog->txtWithin->selectAll();
        QTest::keyClicks(dialog->txtWithin, QStringLiteral("7"));
        QTest::keyClick(dialog->txtWithin, Qt::Key_Return);
    });
    QTest::keyClicks(&w, QStringLiteral("5a"));
    EXPECT_EQ(watch.Handled(), 1);
    EXPECT_EQ(shown, "20");
    EXPECT_EQ(BoxLines(w), QStringList{"Approximately 5 (+-7%)"});
}

// Grown, the window gives the tape all the extra room; the memory box, the keys and the status
// line keep their size and stay at the bottom edge.
TEST_F(MainWindowTest, AGrownWindowKeepsItsComposition) {
    MainWindow w({});
    w.show();
    QWidget* client = w.findChild<QWidget*>(QStringLiteral("client"));
    std::vector<std::pair<QWidget*, QRect>> before;
    for (QWidget* control : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        before.emplace_back(control, control->geometry());
    const QSize extra(200, 300);
    w.resize(w.size() + extra);
    // The resize reaches the client area asynchronously, so the check waits for it.
    QUORVANE_ASSERT_EVENTUALLY(client->size() == QSize(Px(5715), Px(5535)) + extra, 5000);
    TapeBox* tape = Child<TapeBox>(w, "txtDisplay");
    // The design's column, centred: the tape takes the height, the keypad and the status line
    // stay under it; the separator spans the window.
    for (const auto& [control, rect] : before) {
        SCOPED_TRACE(control->objectName().toStdString());
        if (control == tape) {
            // With 200 by 300 extra, the tape moves 100 right and grows 300 taller, the separator
            // moves 300 down and widens by 200, and every other control moves by (100, 300).
            EXPECT_EQ(control->geometry(),
                      rect.translated(extra.width() / 2, 0).adjusted(0, 0, 0, extra.height()));
        } else if (control->objectName() == "fraStatus") {
            EXPECT_EQ(control->geometry(),
                      rect.translated(0, extra.height()).adjusted(0, 0, extra.width(), 0));
        } else {
            EXPECT_EQ(control->geometry(), rect.translated(extra.width() / 2, extra.height()));
        }
    }
    // The keypad, from the memory box to the "=" key, stands centred under the tape.
    const int panelCentre = (Child<QWidget>(w, "txtMemoryUsed")->geometry().left() +
                             Child<QWidget>(w, "cmdSign(6)")->geometry().right()) /
                            2;
    // The keypad's centre may sit up to Px(120) from the tape's centre.
    EXPECT_LE(std::abs(panelCentre - tape->geometry().center().x()), Px(120));
    EXPECT_GE(tape->geometry().left(), extra.width() / 2);
    EXPECT_LE(tape->geometry().right(), client->width() - extra.width() / 2);
    // More lines show, and the tape still wraps at the box's width.
    EXPECT_GT(tape->viewport()->height(), Px(2295));
    // Back at the design's size, everything is where it was.
    w.resize(w.minimumSizeHint());
    // Shrinking back must undo the growth exactly, with nothing left moved.
    QUORVANE_ASSERT_EVENTUALLY(client->size() == QSize(Px(5715), Px(5535)), 5000);
    for (const auto& [control, rect] : before)
        EXPECT_EQ(control->geometry(), rect) << control->objectName().toStdString();
}

// The longest sentences, about a range of the longest numbers, are shown whole.
TEST_F(MainWindowTest, TheStatusLineShowsTheLongestSentenceWhole) {
    MainWindow w({});
    w.show();
    StatusLabel* status = Child<StatusLabel>(w, "lblStatus");
    for (const char* tape : {"Between 123,456,789,012,345.25 and 987,654,321,098,765.75",
                             "Between -123,456,789,012,345.25 and -987,654,321,098,765.75",
                             "Approximately 987,654,321,098,765.75 (+-99%)"}) {
        SCOPED_TRACE(tape);
        // Pasting straight into the document sets each long sentence without typing it.
        w.Doc().PasteText(QString::fromLatin1(tape));
        QApplication::processEvents();
        // The label must be at least as tall as its text needs at its present width.
        EXPECT_GE(status->height(), status->heightForWidth(status->width()))
            << status->text().toStdString();
        // Inside the window, below the separator.
        const QWidget* client = w.findChild<QWidget*>(QStringLiteral("client"));
        EXPECT_LE(status->geometry().bottom(), client->height());
        EXPECT_GE(status->geometry().top(), Child<QFrame>(w, "fraStatus")->geometry().bottom());
    }
    // An ordinary sentence keeps the design's place.
    w.Doc().PasteText(QStringLiteral("5"));
    // A short sentence leaves the label at its design place and size.
    EXPECT_EQ(status->geometry(), QRect(Px(120), Px(4920), Px(5475), Px(495)));
}

// Typed at the window at its first size, the longest sentences (ranges and approximate numbers of
// fifteen-digit numbers, the most a number keeps) are drawn whole: every row of the wrapped
// text, descenders included, lies inside the label, and the label inside the visible window.
TEST_F(MainWindowTest, TypedLongNumbersNeverClipTheStatusLine) {
    TestQuestions ask;
    ask.Margin = [](int) { return std::optional<std::string>("99"); };
    MainWindow w({}, &ask);
    w.show();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));
    const QSize first = w.size();
    StatusLabel* status = Child<StatusLabel>(w, "lblStatus");
    const QWidget* client = w.findChild<QWidget*>(QStringLiteral("client"));
    int longest = 0;
    struct Case {
        const char* Typed;
        bool Grows; // more digits than a number keeps: only then may the window grow
    };
    // Fifteen-digit numbers must fit at the first size; only the case with many more digits may
    // grow the window.
    for (const auto& [typed, grows] : {
             Case{"b123456789012345n987654321098765", false},
             Case{"b123456789012345", false},
             Case{"b.12345678901234n.98765432109876", false},
             Case{"a987654321098765", false},
             Case{"b123456789012345n987654321098765e", false},
             Case{"5+b123456789012345.5", false},
             Case{"b1234567890123456789012345678901234567890123456789n5", true},
         }) {
        SCOPED_TRACE(typed);
        w.Doc().New();
        QTest::keyClicks(&w, QString::fromLatin1(typed));
        QApplication::processEvents();
        // A window that had to grow has done so.
        QUORVANE_ASSERT_EVENTUALLY(client->height() >= client->minimumHeight(), 5000);
        // Every row as it is drawn, inside the label.
        const QRect inside = status->contentsRect();
        const QList<QRectF> rows = status->Rows(inside.width());
        ASSERT_FALSE(rows.isEmpty());
        // Rows are measured from the contents' corner, so they are moved into the label's own
        // coordinates.
        const QRectF needed = rows.back().translated(inside.topLeft());
        longest = std::max(longest, static_cast<int>(std::ceil(needed.bottom() - inside.top())));
        // QRect::bottom() is one less than the bottom edge, so adding 1 compares against the edge
        // itself.
        EXPECT_LE(needed.bottom(), inside.bottom() + 1) << status->text().toStdString();
        for (const QRectF& row : rows)
            EXPECT_LE(row.right(), inside.width()) << status->text().toStdString();
        // The label's rectangle in window coordinates, to check that it lies wholly inside the
        // window.
        const QRect shown = QRect(status->mapTo(&w, QPoint(0, 0)), status->size());
        EXPECT_TRUE(w.rect().contains(shown)) << "label " << shown.y() << "+" << shown.height()
                                              << " in a window " << w.height() << " high";
        // Clear of the window's edge and of the separator, so that no row touches either.
        EXPECT_LT(status->geometry().bottom(), client->rect().bottom() - 1);
        EXPECT_GE(status->geometry().top(), Child<QFrame>(w, "fraStatus")->geometry().bottom());
        if (!grows) {
            // Any case except the oversized one must leave the window at its first size.
            EXPECT_EQ(w.size(), first);
        }
    }
    // Three rows at the least.
    EXPECT_GE(longest, 3 * status->fontMetrics().lineSpacing() - status->fontMetrics().leading());
}

} // namespace
} // namespace quorvane::ui
