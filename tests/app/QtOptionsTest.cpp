// Qt's own options, given on the command line and passed on as the program passes them, reach
// the windows. The application is made once, in main, from those options.
#include "app/CommandLine.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

TEST(QtOptions, ReachTheWindows) {
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft) << "-reverse";
    EXPECT_TRUE(qApp->styleSheet().endsWith(QStringLiteral("sheet.qss"))) << "-stylesheet";
    quorvane::ui::MainWindow w({});
    w.show();
    ASSERT_NE(w.windowHandle(), nullptr);
    EXPECT_EQ(w.windowHandle()->title(), QStringLiteral("Sums")) << "-qwindowtitle, first window";
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir dir;
    const QByteArray sheet = (dir.path() + QStringLiteral("/sheet.qss")).toLocal8Bit();
    std::ofstream(sheet.toStdString()) << "QLabel { font-weight: bold; }\n";
    QList<QByteArray> toolkit =
        quorvane::ParseCommandLine({"quorvane", "--platform=offscreen", "-reverse",
                                    "--qwindowtitle=Sums", "-stylesheet", sheet})
            .Toolkit;
    std::vector<char*> args;
    for (QByteArray& a : toolkit)
        args.push_back(a.data());
    args.push_back(nullptr);
    int count = static_cast<int>(toolkit.size());
    QApplication app(count, args.data());
    return RUN_ALL_TESTS();
}
