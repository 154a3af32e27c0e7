#include "support/WidgetTest.h"

#include <QGuiApplication>

namespace quorvane::testing {

void WidgetTest::SetUp() {
    guard_.emplace();
}

void WidgetTest::TearDown() {
    EXPECT_TRUE(guard_->Unexpected().empty()) << "unexpected modal windows:\n" << guard_->Report();
    guard_.reset();
}

bool ClipboardNeedsRealInput() {
    return QGuiApplication::platformName() == QStringLiteral("wayland");
}

} // namespace quorvane::testing
