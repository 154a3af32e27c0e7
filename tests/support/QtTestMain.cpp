#include "ui/AccessibleRoles.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // CTest runs these offscreen; QUORVANE_TEST_PLATFORM runs them on another platform (the
    // Wayland run) over the platform CTest sets for each test.
    const QByteArray chosen = qgetenv("QUORVANE_TEST_PLATFORM");
    if (!chosen.isEmpty())
        qputenv("QT_QPA_PLATFORM", chosen);
    else if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each test process keeps its crash journals to itself, out of the user's state folder:
    // a window a test leaves without closing leaves its journal, which another test's start
    // would offer.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    QApplication app(argc, argv);
    // As the program's main does.
    quorvane::ui::InstallAccessibleRoles();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
