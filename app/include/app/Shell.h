#pragma once

#include "app/AboutSplash.h"
#include "app/Settings.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

namespace quorvane {

namespace ui {
class MainWindow;
}

inline constexpr const char* WelcomeText =
    "Welcome!\r\n\r\nThank you for using Quorvane, your estimating calculator.\r\n\r\n"
    "Do you want to view the Help topic Getting Started now?\r\n"
    "It should take about 5 minutes to read.";

// What varies from outside the program, so tests can point it at temporary folders.
struct ShellPlaces {
    // The program's folder for the settings file; empty for an installed program, whose
    // settings live in each user's configuration folder alone.
    std::filesystem::path ProgramFolder;
    std::filesystem::path ConfigFolder;
    QStringList HelpFolders;
    int SplashInterval = 2000; // ms
    // A file to open once the main window shows (from the command line); empty for none.
    QString OpenAtStart;
};

// The application shell: start-up through the splash, the first-run welcome and the About
// window. It owns the main window.
class Shell : public QObject {
    Q_OBJECT
public:
    explicit Shell(ShellPlaces places);
    ~Shell() override;

    // Reads the settings and shows the splash; the event loop does the rest.
    void Main();
    // The splash's time is up: the main window, then the welcome on a first run.
    void SplashElapsed();
    void ShowWelcome();
    void ShowAbout();

    bool SplashMode = false;
    SettingsFile Settings;

    ui::MainWindow* MainWindow() const { return main_.get(); }
    AboutSplash* Splash() const { return splash_; }

private:
    ShellPlaces places_;
    std::unique_ptr<ui::MainWindow> main_;
    QPointer<AboutSplash> splash_;
};

// The folders to look for the help in: the program's own, then its installed data folder.
QStringList DefaultHelpFolders(const QString& programFolder);

} // namespace quorvane
