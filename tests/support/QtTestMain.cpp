#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // CTest runs these offscreen; QUORVANE_TEST_PLATFORM runs them on another platform (the
    // Wayland run) over the platform CTest sets for each test.
    const QByteArray chosen = qgetenv("QUORVANE_TEST_PLATFORM");
    if (!chosen.isEmpty())
        qputenv("QT_QPA_PLATFORM", chosen);
    else if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
