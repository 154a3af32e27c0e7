#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// GoogleTest under a QCoreApplication: an event loop for timers and threads, and no window
// system at all.
int main(int argc, char** argv) {
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
