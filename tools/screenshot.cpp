// Writes the pictures in docs/: the main window after the typical calculation
// (12 + Approx. with 10, 5, =), the splash and the Getting Started help topic. Run it under Xvfb or
// the offscreen platform:
//   quorvane_screenshot OUTPUT_FOLDER
#include "app/AboutSplash.h"
#include "presentation/KeyTable.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
    QDir().mkpath(out);

    // The help as the program finds it in the build tree.
    quorvane::ui::MainWindow window(
        {QCoreApplication::applicationDirPath() + QStringLiteral("/../app")});
    window.MarginAsker = [](int) { return std::optional<std::string>("10"); };
    window.show();
    for (char c : std::string("12+a5="))
        window.RunKey(*quorvane::MapCharacter(static_cast<unsigned char>(c)));

    quorvane::AboutSplash splash(true, 60000);
    splash.show();
    window.ShowGettingStarted();

    QTimer::singleShot(300, &app, [&] {
        bool ok = window.grab().save(out + QStringLiteral("/main-window.png"));
        ok = splash.grab().save(out + QStringLiteral("/splash.png")) && ok;
        if (QWidget* help = window.Help().Viewer())
            ok = help->grab().save(out + QStringLiteral("/help.png")) && ok;
        std::printf("%s\n", ok ? "written" : "could not write the pictures");
        app.exit(ok ? 0 : 1);
    });
    return app.exec();
}
