#include "support/ModalWatch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

namespace quorvane::testing {
namespace {

// Long past the watch's 20 ms polls, far short of the test's time-out.
constexpr int RescueMs = 10000;

struct Outcome {
    ::testing::TestPartResultArray Failures;
    bool Rescued = false; // the window was still open when the rescue came
    qint64 Ms = 0;
    bool StillVisible = true;
};

// Opens a message box with OK under a watch with `handler`, recording into `out` the failures
// reported meanwhile instead of failing this test. Should the box stay open, a rescue timer closes
// it, so that a watch that lets a window hang makes this test fail rather than hang.
void RunBox(ModalWatch::Handler handler, Outcome& out) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quorvane"), QStringLiteral("Proceed?"),
                    QMessageBox::Ok);
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, &box, [&] {
        out.Rescued = true;
        box.done(0);
    });
    QElapsedTimer clock;
    {
        ::testing::ScopedFakeTestPartResultReporter record(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
            &out.Failures);
        ModalWatch watch;
        watch.Expect(std::move(handler));
        rescue.start(RescueMs);
        clock.start();
        box.exec();
        out.Ms = clock.elapsed();
    }
    out.StillVisible = box.isVisible();
}

bool Reported(const Outcome& out, const std::string& words) {
    for (int i = 0; i < out.Failures.size(); ++i)
        if (std::string(out.Failures.GetTestPartResult(i).message()).find(words) !=
            std::string::npos)
            return true;
    return false;
}

TEST(ModalWatchTest, AHandlerThatClosesTheWindowReportsNothing) {
    Outcome out;
    RunBox(ClickButton(QStringLiteral("OK")), out);
    EXPECT_FALSE(out.Rescued);
    EXPECT_FALSE(out.StillVisible);
    EXPECT_EQ(out.Failures.size(), 0);
}

TEST(ModalWatchTest, AHandlerWhoseAssertionFailsClosesTheWindowAndFails) {
    Outcome out;
    RunBox(
        [](QWidget* modal) {
            ASSERT_EQ(modal->windowTitle(), QStringLiteral("Not this title"));
            ClickButton(QStringLiteral("OK"))(modal);
        },
        out);
    EXPECT_FALSE(out.Rescued) << "the window was left open for " << out.Ms << " ms";
    EXPECT_LT(out.Ms, RescueMs);
    EXPECT_FALSE(out.StillVisible);
    ASSERT_EQ(out.Failures.size(), 2);
    EXPECT_TRUE(out.Failures.GetTestPartResult(0).fatally_failed());
    EXPECT_TRUE(out.Failures.GetTestPartResult(1).nonfatally_failed());
    EXPECT_TRUE(Reported(out, "left the window open")) << out.Failures.GetTestPartResult(1);
}

TEST(ModalWatchTest, AButtonThatIsNotThereClosesTheWindowAndFails) {
    Outcome out;
    RunBox(ClickButton(QStringLiteral("Yes")), out);
    EXPECT_FALSE(out.Rescued) << "the window was left open for " << out.Ms << " ms";
    EXPECT_LT(out.Ms, RescueMs);
    EXPECT_FALSE(out.StillVisible);
    EXPECT_EQ(out.Failures.size(), 2);
    EXPECT_TRUE(Reported(out, "no button \"Yes\""));
    EXPECT_TRUE(Reported(out, "left the window open"));
}

} // namespace
} // namespace quorvane::testing
