#include "support/WidgetTest.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTest>

namespace quorvane::testing {

void WidgetTest::SetUp() {
    guard_.emplace();
    // A state folder of the test's own: the crash journals of windows an earlier test left
    // without closing are not this test's to find.
    state_.emplace();
    previousState_ = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", state_->path().toLocal8Bit());
}

void WidgetTest::TearDown() {
    EXPECT_TRUE(guard_->Unexpected().empty()) << "unexpected modal windows:\n" << guard_->Report();
    guard_.reset();
    qputenv("XDG_STATE_HOME", previousState_);
}

bool ActivateWindow(QWidget* window) {
    QApplication::setActiveWindow(window);
    if (QGuiApplication::platformName() == QStringLiteral("wayland"))
        return QTest::qWaitForWindowExposed(window);
    return QTest::qWaitForWindowActive(window);
}

bool CompositorPlacesAndFocusesWindows() {
    return QGuiApplication::platformName() == QStringLiteral("wayland");
}

bool ClipboardNeedsRealInput() {
    return QGuiApplication::platformName() == QStringLiteral("wayland");
}

} // namespace quorvane::testing
