#include "support/WidgetTest.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTest>

namespace quorvane::testing {

void WidgetTest::SetUp() {
    guard_.emplace();
}

void WidgetTest::TearDown() {
    EXPECT_TRUE(guard_->Unexpected().empty()) << "unexpected modal windows:\n" << guard_->Report();
    guard_.reset();
}

bool ActivateWindow(QWidget* window) {
    QApplication::setActiveWindow(window);
    if (QGuiApplication::platformName() == QStringLiteral("wayland"))
        return QTest::qWaitForWindowExposed(window);
    return QTest::qWaitForWindowActive(window);
}

bool ClipboardNeedsRealInput() {
    return QGuiApplication::platformName() == QStringLiteral("wayland");
}

} // namespace quorvane::testing
