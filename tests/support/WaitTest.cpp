/*
 * Checks that QUORVANE_ASSERT_EVENTUALLY fails fatally, naming its timeout and condition, when the
 * condition stays false, and that it runs the event loop while waiting.
 */
#include "support/WidgetTest.h"

#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace quorvane::testing {
namespace {

TEST(AssertEventually, FailsTheTestWhenTheConditionNeverHolds) {
    EXPECT_FATAL_FAILURE(QUORVANE_ASSERT_EVENTUALLY(false, 50), "still false after 50 ms: false");
}

TEST(AssertEventually, RunsTheEventLoopUntilTheConditionHolds) {
    bool done = false;
    // The timer fires only while the event loop runs, so `done` turns true only because the macro
    // pumps events.
    QTimer::singleShot(30, [&] { done = true; });
    QUORVANE_ASSERT_EVENTUALLY(done, 5000);
    EXPECT_TRUE(done);
}

} // namespace
} // namespace quorvane::testing
