#pragma once

#include "support/ModalWatch.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

class QWidget;

namespace quorvane::testing {

// The fixture of every widget test: a modal window that the test itself does not expect (no
// ModalWatch of its own answers it) is closed, so the test goes on instead of hanging, and the
// test fails at its end.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::optional<ModalWatch> guard_;
    std::optional<QTemporaryDir> state_;
    QByteArray previousState_;
};

// Makes `window` the active window and waits for it. Wayland leaves activation to the
// compositor and tells no client of it, so there it waits until the window is shown.
bool ActivateWindow(QWidget* window);

// Wayland hands the clipboard only to a client that has the keyboard focus from a real input
// event, which a headless compositor never sends: clipboard tests skip there.
bool ClipboardNeedsRealInput();
// Wayland leaves where a window opens, and which window takes the keyboard, to the compositor:
// a client can neither place its windows nor move the focus to another of its windows.
bool CompositorPlacesAndFocusesWindows();

#define QUORVANE_SKIP_WITHOUT_CLIPBOARD()                                                          \
    if (::quorvane::testing::ClipboardNeedsRealInput())                                            \
    GTEST_SKIP() << "Wayland gives the clipboard only to a client with real keyboard focus"

} // namespace quorvane::testing

// Runs the event loop until `condition` holds, for at most `ms` milliseconds, and fails the
// test (returning from it) when it never does. Qt's QTRY_ and QVERIFY macros report to QTest's
// own runner alone: under GoogleTest they return from the test quietly, and it passes.
#define QUORVANE_ASSERT_EVENTUALLY(condition, ms)                                                  \
    ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(condition); }, (ms)))               \
        << "still false after " << (ms) << " ms: " #condition
