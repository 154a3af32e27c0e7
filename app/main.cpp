#include "app/CommandLine.h"
#include "app/Settings.h"
#include "app/Shell.h"
#include "ui/AccessibleRoles.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include <cstdio>
#include <vector>

int main(int argc, char* argv[]) {
    QList<QByteArray> arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QByteArray(argv[i]);

    // Answered before the toolkit starts, so they need no display.
    quorvane::CommandLine command = quorvane::ParseCommandLine(arguments);
    std::fputs(command.Out.c_str(), stdout);
    std::fputs(command.Err.c_str(), stderr);
    if (!command.Run)
        return command.ExitCode;
    const quorvane::DisplayCheck display = quorvane::CheckDisplay(command);
    if (!display.Reachable) {
        std::fputs(quorvane::NoDisplayMessage, stderr);
        return 1;
    }
    if (!display.Platform.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(display.Platform));

    // The toolkit's arguments outlive the application that keeps their argv.
    std::vector<char*> toolkitArgv;
    for (QByteArray& argument : command.Toolkit)
        toolkitArgv.push_back(argument.data());
    toolkitArgv.push_back(nullptr);
    int toolkitArgc = static_cast<int>(command.Toolkit.size());

    QApplication app(toolkitArgc, toolkitArgv.data());
    quorvane::ui::InstallAccessibleRoles();
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
    // Docks and compositors pair the window with the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUORVANE_DESKTOP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quorvane/quorvane.png")));

    const QString programFolder = QCoreApplication::applicationDirPath();
    quorvane::ShellPlaces places;
    // An installed program keeps each user's settings in that user's configuration folder and
    // never reads or writes its own folder; a built or unpacked one keeps them beside itself.
    const bool installed = quorvane::InstalledLayout(programFolder.toStdString());
    if (!installed)
        places.ProgramFolder = programFolder.toStdString();
    places.ConfigFolder = quorvane::SettingsFile::UserConfigFolder();
    places.HelpFolders = quorvane::DefaultHelpFolders(programFolder);
    // Named from the folder the program was started in.
    if (!command.File.isEmpty())
        places.OpenAtStart = QFileInfo(command.File).absoluteFilePath();

    quorvane::Shell shell(std::move(places));
    shell.Main();
    return app.exec();
}
