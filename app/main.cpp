#include "app/CommandLine.h"
#include "app/Settings.h"
#include "app/Shell.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include <cstdio>
#include <vector>

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // Answered before the toolkit starts, so they need no display.
    const quorvane::CommandLine command = quorvane::ParseCommandLine(arguments);
    std::fputs(command.Out.c_str(), stdout);
    std::fputs(command.Err.c_str(), stderr);
    if (!command.Run)
        return command.ExitCode;
    const quorvane::DisplayCheck display = quorvane::CheckDisplay(arguments);
    if (!display.Reachable) {
        std::fputs(quorvane::NoDisplayMessage, stderr);
        return 1;
    }
    if (!display.Platform.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(display.Platform));

    // Qt reads most of its own options only as "-name value": the "--name=value" spellings
    // taken above go on split in two. The list outlives the application that keeps argv.
    QList<QByteArray> raw;
    for (int i = 0; i < argc; ++i)
        raw << QByteArray(argv[i]);
    QList<QByteArray> toolkitArguments = quorvane::ToolkitArguments(raw);
    std::vector<char*> toolkitArgv;
    for (QByteArray& argument : toolkitArguments)
        toolkitArgv.push_back(argument.data());
    toolkitArgv.push_back(nullptr);
    int toolkitArgc = static_cast<int>(toolkitArguments.size());

    QApplication app(toolkitArgc, toolkitArgv.data());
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
