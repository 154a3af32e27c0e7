/*
 * Runs start-up. Main loads the settings and shows a splash that deletes itself on close; its
 * Elapsed signal leads to SplashElapsed. SplashElapsed builds the main window once, shows it,
 * closes the splash, offers recovery, gives the welcome on a first run, and queues the start file
 * to open. ShowAbout runs the same dialog modally as the About window.
 */
#include "app/Shell.h"

#include "app/AboutSplash.h"
#include "ui/MainWindow.h"
#include "ui/dialogs/MessageBox.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QTimer>

namespace quorvane {
namespace {

void CentreOnScreen(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace

QStringList DefaultHelpFolders(const QString& programFolder) {
    return {programFolder,
            QDir(programFolder).absoluteFilePath(QStringLiteral("../share/quorvane"))};
}

Shell::Shell(ShellPlaces places)
    : Settings(places.ProgramFolder, places.ConfigFolder), places_(std::move(places)) {}

Shell::~Shell() {
    // splash_ is a QPointer and goes null once the splash deletes itself, so only a live splash is
    // deleted here.
    if (splash_)
        delete splash_;
}

void Shell::Main() {
    Settings.LoadSettings();
    SplashMode = true;
    splash_ = new AboutSplash(SplashMode, places_.SplashInterval);
    splash_->setAttribute(Qt::WA_DeleteOnClose);
    connect(splash_, &AboutSplash::Elapsed, this, &Shell::SplashElapsed);
    CentreOnScreen(splash_);
    splash_->show();
}

void Shell::SplashElapsed() {
    SplashMode = false;
    if (!main_) {
        main_ = std::make_unique<ui::MainWindow>(places_.HelpFolders);
        main_->setWindowIcon(QIcon(QStringLiteral(":/quorvane/quorvane.png")));
        connect(main_.get(), &ui::MainWindow::AboutRequested, this, &Shell::ShowAbout);
        main_->adjustSize();
        CentreOnScreen(main_.get());
    }
    main_->show();
    main_->activateWindow();
    // The splash has already set its elapsed flag, so this close emits no second Elapsed.
    if (splash_)
        splash_->close();
    main_->OfferRecovery();
    if (Settings.FirstRun == VbTrue)
        ShowWelcome();
    if (!places_.OpenAtStart.isEmpty()) {
        // Once the window has shown itself, so a message about the file has a window to sit on.
        QTimer::singleShot(0, main_.get(),
                           [this, file = places_.OpenAtStart] { main_->Doc().OpenFile(file); });
        // Cleared so a later call opens nothing again.
        places_.OpenAtStart.clear();
    }
}

void Shell::ShowWelcome() {
    const bool yes = ui::AskYesNo(main_.get(), QString::fromUtf8(WelcomeText));
    // Written whatever the answer; a folder that takes no file only means the welcome returns.
    Settings.RecordWelcomeGiven();
    // Reread so FirstRun reflects what was written; a failed write leaves the welcome due.
    Settings.LoadSettings();
    if (yes && main_)
        main_->ShowGettingStarted();
}

void Shell::ShowAbout() {
    // SplashMode is false by now, so this is the About window with its Close button, and the
    // interval is unused.
    AboutSplash about(SplashMode, 0, main_.get());
    about.exec();
}

} // namespace quorvane
