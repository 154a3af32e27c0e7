/*
 * Drives a MarginDialog through Qt Test and GoogleTest, covering its title, size, window flags,
 * the text and geometry of its controls, which keystrokes and pastes its box accepts, how the
 * up-down control clamps, which keys and buttons close it with which result, and where focus
 * lands. Most tests build an OpenDialog, which shows a dialog seeded with 20 and waits until the
 * window is exposed before sending any input.
 */
#include "ui/dialogs/MarginDialog.h"
#include "support/WidgetTest.h"
#include "ui/Twips.h"
#include "ui/dialogs/UpDown.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace quorvane::ui {
namespace {

using MarginDialogTest = quorvane::testing::WidgetTest;

// Gives each test or loop pass a fresh, visible dialog, so no typed or pasted text carries over
// from one case to the next.
struct OpenDialog {
    MarginDialog Dialog{20, nullptr};
    OpenDialog() {
        Dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Dialog));
    }
    QLineEdit* Box() { return Dialog.txtWithin; }
};

TEST_F(MarginDialogTest, LayoutAndFlags) {
    MarginDialog d(10, nullptr);
    EXPECT_EQ(d.windowTitle(), "Quorvane");
    EXPECT_EQ(d.size(), QSize(Px(2535), Px(1635)));
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(d.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(d.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(d.txtWithin->text(), "10");
    EXPECT_EQ(d.txtWithin->geometry(), QRect(Px(900), Px(660), Px(480), Px(375)));
    EXPECT_EQ(d.updWithin->geometry(), QRect(Px(1380), Px(660), Px(255), Px(375)));
    EXPECT_EQ(d.cmdOK->text(), "OK");
    EXPECT_TRUE(d.cmdOK->isDefault());
    EXPECT_EQ(d.cmdCancel->text(), "Cancel");
    EXPECT_FALSE(d.cmdCancel->isDefault());
    auto* label = d.findChild<QLabel*>(QStringLiteral("lblWithin"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "This number is within the following margin:");
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lblPercent"))->text(), "%");
}

TEST_F(MarginDialogTest, TypingTakesOnlyUpToTwoDigits) {
    OpenDialog o;
    // None of these characters is a digit, so each keystroke is refused and the seeded 20 stays.
    QTest::keyClicks(o.Box(), QStringLiteral("a.- x"));
    EXPECT_EQ(o.Box()->text(), "20");
    o.Box()->clear();
    QTest::keyClicks(o.Box(), QStringLiteral("a.- x"));
    EXPECT_EQ(o.Box()->text(), "");
    // Letters are dropped and the box stops at two digits, so 1b2c3 leaves 12 and the 3 is
    // refused.
    QTest::keyClicks(o.Box(), QStringLiteral("1b2c3"));
    EXPECT_EQ(o.Box()->text(), "12");
    QTest::keyClick(o.Box(), Qt::Key_Backspace);
    EXPECT_EQ(o.Box()->text(), "1");
}

TEST_F(MarginDialogTest, PastedTextThatIsNotOneOrTwoDigitsIsRefused) {
    QUORVANE_SKIP_WITHOUT_CLIPBOARD();
    // Each pair is the pasted text and the text expected afterwards. The whole box is selected
    // first so a paste replaces it. Anything but one or two digits leaves 20, and 05 keeps its
    // leading zero.
    const std::pair<const char*, const char*> cases[] = {
        {"5a", "20"}, {"123", "20"}, {" 7", "20"}, {"-5", "20"}, {"7", "7"}, {"05", "05"},
    };
    for (const auto& [pasted, result] : cases) {
        OpenDialog o;
        QGuiApplication::clipboard()->setText(QString::fromLatin1(pasted));
        o.Box()->selectAll();
        o.Box()->paste();
        EXPECT_EQ(o.Box()->text(), result) << pasted;
    }
}

TEST_F(MarginDialogTest, SpinnerStepsWithinZeroAndNinetyNine) {
    OpenDialog o;
    o.Box()->setText(QStringLiteral("98"));
    // 98 steps to 99, and a second up-click stays at the cap of 99.
    QTest::mouseClick(o.Dialog.updWithin->UpButton(), Qt::LeftButton);
    EXPECT_EQ(o.Box()->text(), "99");
    QTest::mouseClick(o.Dialog.updWithin->UpButton(), Qt::LeftButton);
    EXPECT_EQ(o.Box()->text(), "99");
    o.Box()->setText(QStringLiteral("1"));
    // From 1, two steps down stop at the floor of 0. An empty box then steps up to 1.
    o.Dialog.updWithin->StepDown();
    o.Dialog.updWithin->StepDown();
    EXPECT_EQ(o.Box()->text(), "0");
    o.Box()->clear();
    o.Dialog.updWithin->StepUp();
    EXPECT_EQ(o.Box()->text(), "1");
}

TEST_F(MarginDialogTest, EnterIsOkEscapeAndCloseDoNothingCancelRejects) {
    {
        OpenDialog o;
        // Escape and close() are both expected to leave the dialog open. Only Return, which
        // reaches the default OK button, closes it as Accepted.
        QTest::keyClick(o.Box(), Qt::Key_Escape);
        EXPECT_TRUE(o.Dialog.isVisible());
        o.Dialog.close();
        EXPECT_TRUE(o.Dialog.isVisible());
        QTest::keyClick(o.Box(), Qt::Key_Return);
        EXPECT_FALSE(o.Dialog.isVisible());
        EXPECT_EQ(o.Dialog.result(), QDialog::Accepted);
    }
    {
        OpenDialog o;
        QTest::mouseClick(o.Dialog.cmdCancel, Qt::LeftButton);
        EXPECT_FALSE(o.Dialog.isVisible());
        EXPECT_EQ(o.Dialog.result(), QDialog::Rejected);
    }
    {
        OpenDialog o;
        QTest::mouseClick(o.Dialog.cmdOK, Qt::LeftButton);
        EXPECT_EQ(o.Dialog.result(), QDialog::Accepted);
    }
}

TEST_F(MarginDialogTest, TheBoxHasTheFocusWhenItOpens) {
    OpenDialog o;
    // Focus is checked only once the window is active.
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&o.Dialog));
    EXPECT_EQ(QApplication::focusWidget(), o.Box());
}

} // namespace
} // namespace quorvane::ui
