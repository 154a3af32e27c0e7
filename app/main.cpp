#include "app/Shell.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationVersion(QStringLiteral("1.2"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quorvane/quorvane.png")));

    const QString programFolder = QCoreApplication::applicationDirPath();
    quorvane::ShellPlaces places;
    places.ProgramFolder = programFolder.toStdString();
    places.ConfigFolder = quorvane::SettingsFile::UserConfigFolder();
    places.HelpFolders = quorvane::DefaultHelpFolders(programFolder);

    quorvane::Shell shell(std::move(places));
    shell.Main();
    return app.exec();
}
