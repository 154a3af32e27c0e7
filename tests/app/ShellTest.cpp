/*
 * Drives the program's start through Shell, built from a ShellPlaces that points the program,
 * configuration and help folders into a temporary directory, and checks what the user sees: the
 * splash and its timer, the first-run welcome and the settings file it leaves, the About box, a
 * file given to open at start, and the offer to recover a journal left by an instance that ended
 * without closing. Each test calls Main and then waits, up to SlowMs, for windows that come by the
 * event loop. ModalWatch answers each modal with the handlers given to Expect, in order, and keeps
 * anything else as unexpected, which each test checks at its end. Writing 104 zero bytes as the
 * settings file first makes the start a later one, with no welcome question.
 */
#include "app/Shell.h"
#include "app/AboutSplash.h"
#include "document/RecoveryJournal.h"
#include "support/ModalWatch.h"
#include "support/TestQuestions.h"
#include "support/WidgetTest.h"
#include "ui/FlatKey.h"
#include "ui/HelpSystem.h"
#include "ui/MainWindow.h"
#include "ui/TapeBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace quorvane {
namespace {

using AboutTest = testing::WidgetTest;
using HelpPlacesTest = testing::WidgetTest;
using SplashTest = testing::WidgetTest;
using WelcomeTest = testing::WidgetTest;
using OpenAtStartTest = testing::WidgetTest;

using testing::ClickButton;
using testing::ModalWatch;

// One temporary root per test, removed with it. The constructor makes the bin folder so a test can
// write File before a Shell exists; the config folder is left for the program to create.
struct Places {
    QTemporaryDir Root;
    Places() { std::filesystem::create_directories(File().parent_path()); }
    // Builds a fresh ShellPlaces on each call, so one Places can serve two Shells in turn and the
    // second start reads what the first wrote. The interval is the splash's time in milliseconds:
    // Get(2000) gives a timer interval of 2000.
    ShellPlaces Get(int interval) const {
        ShellPlaces p;
        p.ProgramFolder = Root.filePath(QStringLiteral("bin")).toStdString();
        p.ConfigFolder = Root.filePath(QStringLiteral("config")).toStdString();
        std::filesystem::create_directories(p.ProgramFolder);
        // Every test takes its help from the one folder the build names in QUORVANE_HELP_BUILD.
        p.HelpFolders = {QStringLiteral(QUORVANE_HELP_BUILD)};
        p.SplashInterval = interval;
        return p;
    }
    // The settings file beside the program. Because the program folder is writable, the file lands
    // here and not in the config folder.
    std::filesystem::path File() const {
        return std::filesystem::path(Root.filePath(QStringLiteral("bin")).toStdString()) /
               "Quorvane Settings";
    }
};

// How long a loaded machine (the sanitizer build under ctest -j) may take to show a window
// that is due; the waits end as soon as it shows.
constexpr int SlowMs = 20000;

// Gives an empty vector when the file is missing, because the stream fails and the iterator starts
// at its end.
std::vector<char> Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// With 2000 ms and no settings file, Main shows only the splash. MainWindow is still null because
// the unload timer has not fired. A window type of SplashScreen with the frameless hint is what
// leaves it without a title bar.
TEST_F(SplashTest, ShowsWithoutCloseButtonOrTitleBarForTwoSeconds) {
    Places places;
    Shell shell(places.Get(2000));
    shell.Main();
    AboutSplash* splash = shell.Splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(shell.SplashMode);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(splash->cmdClose->isVisible());
    EXPECT_TRUE(splash->tmrUnload->isActive());
    EXPECT_EQ(splash->tmrUnload->interval(), 2000);
    EXPECT_TRUE(splash->tmrUnload->isSingleShot());
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ((splash->windowFlags() & Qt::WindowType_Mask), Qt::SplashScreen);
    EXPECT_EQ(splash->picQuorvane->pixmap().size(), QSize(410, 46));
    EXPECT_EQ(splash->picTollvik->pixmap().size(), QSize(122, 29));
    EXPECT_EQ(splash->lblVersion->text(), "Version 1.2");
    EXPECT_EQ(shell.MainWindow(), nullptr);
}

// A 30 ms splash on a later run. The QPointer becomes null only when the splash is deleted, not
// merely hidden, so the second wait checks that it is really gone.
TEST_F(SplashTest, AfterItsTimeTheMainWindowShowsAndTheSplashIsGone) {
    Places places;
    std::ofstream(places.File(), std::ios::binary).write(std::string(104, '\0').data(), 104);
    Shell shell(places.Get(30));
    ModalWatch watch; // a later run: no welcome may appear
    shell.Main();
    QPointer<AboutSplash> splash = shell.Splash();
    QUORVANE_ASSERT_EVENTUALLY(shell.MainWindow() && shell.MainWindow()->isVisible(), SlowMs);
    QUORVANE_ASSERT_EVENTUALLY(!splash, SlowMs);
    EXPECT_FALSE(shell.SplashMode);
    // Gives a late welcome box time to open before the watch is read.
    QTest::qWait(100);
    EXPECT_TRUE(watch.Unexpected().empty()) << watch.Report();
}

// A 300 ms splash, long enough that the keys arrive while it is still up.
TEST_F(SplashTest, NoKeyClosesItAndTheMainWindowFollowsAfterItsTime) {
    Places places;
    std::ofstream(places.File(), std::ios::binary).write(std::string(104, '\0').data(), 104);
    Shell shell(places.Get(300));
    shell.Main();
    QPointer<AboutSplash> splash = shell.Splash();
    ASSERT_TRUE(splash);
    bool timeUp = false;
    // Records whether the splash's own timer fired, so the final check can tell which way the main
    // window came.
    QObject::connect(splash->tmrUnload, &QTimer::timeout, [&] { timeUp = true; });
    splash->activateWindow();
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_A})
        QTest::keyClick(splash, key);
    // What the keys posted is delivered, but no event loop runs, so the splash's timer cannot
    // fire before the check however slow the machine: a splash gone here went by a key.
    QCoreApplication::sendPostedEvents();
    // Runs pending deleteLater calls, so a splash closed by one of the keys would already be
    // destroyed and its QPointer null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash && splash->isVisible());
    EXPECT_TRUE(splash && splash->tmrUnload->isActive()); // still running its time
    EXPECT_EQ(shell.MainWindow(), nullptr);
    QUORVANE_ASSERT_EVENTUALLY(shell.MainWindow() && shell.MainWindow()->isVisible(), SlowMs);
    EXPECT_TRUE(timeUp); // the main window came by the splash's own timer
    QUORVANE_ASSERT_EVENTUALLY(!splash, SlowMs);
}

// No settings file, so this is a first run. The handler reads the box while it is still open,
// including whether the file exists yet, and then answers No.
TEST_F(WelcomeTest, FirstRunGreetsOnceAndRecordsItWhateverTheAnswer) {
    Places places;
    {
        Shell shell(places.Get(10));
        ModalWatch watch;
        QString text;
        QString title;
        QMessageBox::Icon icon = QMessageBox::Warning;
        bool yesIsDefault = false;
        bool fileWrittenBeforeAnswer = true;
        watch.Expect([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            icon = box->icon();
            // The default button is compared through the abstract button type, because that is
            // what button() returns.
            yesIsDefault = static_cast<QAbstractButton*>(box->defaultButton()) ==
                           box->button(QMessageBox::Yes);
            // Must be false: the file is written only after the question is answered.
            fileWrittenBeforeAnswer = std::filesystem::exists(places.File());
            ClickButton(QStringLiteral("No"), &text, &title)(modal);
        });
        shell.Main();
        // Waits for the answer first and then for the file, because the file follows the answer.
        QUORVANE_ASSERT_EVENTUALLY(watch.Handled() == 1, SlowMs);
        QUORVANE_ASSERT_EVENTUALLY(std::filesystem::exists(places.File()), SlowMs);
        EXPECT_EQ(title, "Quorvane");
        EXPECT_EQ(text, "Welcome!\n\nThank you for using Quorvane, your estimating calculator.\n\n"
                        "Do you want to view the Help topic Getting Started now?\n"
                        "It should take about 5 minutes to read.");
        EXPECT_EQ(icon, QMessageBox::NoIcon);
        EXPECT_TRUE(yesIsDefault);
        EXPECT_FALSE(fileWrittenBeforeAnswer);
        EXPECT_EQ(Read(places.File()), std::vector<char>(104, '\0'));
        // After the record is written the settings are read again, so FirstRun now reads as false.
        EXPECT_EQ(shell.Settings.FirstRun, VbFalse);
        ASSERT_NE(shell.MainWindow(), nullptr);
        // No opened help viewer: answering No opens no help.
        EXPECT_EQ(shell.MainWindow()->Help().Viewer(), nullptr);
        EXPECT_TRUE(watch.Unexpected().empty()) << watch.Report();
    }
    {
        // The same Places, so this start finds the file the first start wrote, and no modal may
        // appear.
        Shell shell(places.Get(10));
        ModalWatch watch;
        shell.Main();
        QUORVANE_ASSERT_EVENTUALLY(shell.MainWindow() && shell.MainWindow()->isVisible(), SlowMs);
        QTest::qWait(100);
        EXPECT_EQ(watch.Handled(), 0);
        EXPECT_TRUE(watch.Unexpected().empty()) << watch.Report();
    }
}

// Answering Yes opens the help viewer. The viewer's source must be the Getting Started page, and
// by then the settings file must exist.
TEST_F(WelcomeTest, YesOpensGettingStartedAfterWritingTheFile) {
    Places places;
    Shell shell(places.Get(10));
    ModalWatch watch;
    watch.Expect(ClickButton(QStringLiteral("Yes")));
    shell.Main();
    QUORVANE_ASSERT_EVENTUALLY(shell.MainWindow() && shell.MainWindow()->Help().Viewer(), SlowMs);
    EXPECT_TRUE(std::filesystem::exists(places.File()));
    EXPECT_TRUE(shell.MainWindow()->Help().Viewer()->source().toLocalFile().endsWith(
        "getting-started.html"));
    // Closes the main window while the help viewer is still open, before the shell is destroyed.
    shell.MainWindow()->close();
}

TEST_F(AboutTest, IsModalWithCloseAndOpensAfreshEachTime) {
    Places places;
    std::ofstream(places.File(), std::ios::binary).write(std::string(104, '\0').data(), 104);
    Shell shell(places.Get(10));
    shell.Main();
    QUORVANE_ASSERT_EVENTUALLY(shell.MainWindow() && shell.MainWindow()->isVisible(), SlowMs);

    // Sends the key through the window handle, the way the window system delivers it, and
    // processEvents delivers it at once.
    auto typeSeven = [&] {
        QTest::keyClick(shell.MainWindow()->windowHandle(), Qt::Key_7);
        QCoreApplication::processEvents();
    };
    ModalWatch watch;
    std::vector<AboutSplash*> seen;
    // Runs while About is modal. Both triggers below return only after their About has closed,
    // which is why Handled reads 2 at once with no wait.
    auto check = [&](QWidget* modal) {
        auto* about = qobject_cast<AboutSplash*>(modal);
        ASSERT_NE(about, nullptr);
        seen.push_back(about);
        EXPECT_TRUE(about->isModal());
        EXPECT_FALSE(about->SplashMode());
        EXPECT_EQ(about->parentWidget(), shell.MainWindow());
        EXPECT_TRUE(about->cmdClose->isVisible());
        EXPECT_EQ(about->cmdClose->text(), "Close");
        // In About mode the unload timer has no interval and does not run, so only Close ends the
        // box.
        EXPECT_EQ(about->tmrUnload->interval(), 0);
        EXPECT_FALSE(about->tmrUnload->isActive());
        // The main window takes no input while About is open: a key typed at it, by the
        // window system's road, changes nothing.
        const std::string shown =
            testing::Child<ui::TapeBox>(*shell.MainWindow(), "txtDisplay")->ShownText();
        typeSeven();
        EXPECT_EQ(testing::Child<ui::TapeBox>(*shell.MainWindow(), "txtDisplay")->ShownText(),
                  shown);
        // Escape leaves About open; Close, clicked or pressed with Space where the focus
        // starts, closes it.
        QTest::keyClick(about, Qt::Key_Escape);
        EXPECT_TRUE(about->isVisible());
        // The first About is closed with the mouse, the second with Space on Close, where the
        // focus must start. This shows both ways close it and that a new box is made each time.
        if (seen.size() == 1) {
            QTest::mouseClick(about->cmdClose, Qt::LeftButton);
        } else {
            EXPECT_EQ(about->focusWidget(), about->cmdClose);
            QTest::keyClick(about->cmdClose, Qt::Key_Space);
        }
    };
    watch.Expect(check);
    watch.Expect(check);
    // Both triggers go to the same action, so each one opens its own About.
    testing::Child<QAction>(*shell.MainWindow(), "mnuAbout")->trigger();
    testing::Child<QAction>(*shell.MainWindow(), "mnuAbout")->trigger();
    EXPECT_EQ(watch.Handled(), 2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(watch.Unexpected().empty()) << watch.Report();
    EXPECT_FALSE(shell.SplashMode);

    // With About closed the same key reaches the calculator, once.
    ASSERT_TRUE(quorvane::testing::ActivateWindow(shell.MainWindow()));
    typeSeven();
    EXPECT_EQ(testing::Child<ui::TapeBox>(*shell.MainWindow(), "txtDisplay")->ShownText(), "7");
}

} // namespace
} // namespace quorvane

namespace quorvane {
namespace {

// DefaultHelpFolders(bin) names the folder beside the program and the installed share/quorvane
// folder. A folder counts only once it holds index.html: the installed folder already exists here,
// but FindHelp still finds nothing.
TEST_F(HelpPlacesTest, FoundBesideTheProgramAndInTheInstalledDataFolder) {
    QTemporaryDir prefix;
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    const QString installed = prefix.filePath(QStringLiteral("share/quorvane/Quorvane Help"));
    QDir().mkpath(bin);
    QDir().mkpath(installed);
    {
        ui::HelpSystem help(DefaultHelpFolders(bin));
        EXPECT_FALSE(help.FindHelp());
    }
    QFile index(installed + QStringLiteral("/index.html"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.close();
    ui::HelpSystem help(DefaultHelpFolders(bin));
    ASSERT_TRUE(help.FindHelp());
    // Canonical paths are compared, so symbolic links or relative parts in the temporary path
    // cannot fail a match.
    EXPECT_EQ(QFileInfo(help.FindHelp()->absolutePath()).canonicalFilePath(),
              QFileInfo(installed).canonicalFilePath());
    // Beside the program wins, as in the build tree.
    QDir().mkpath(bin + QStringLiteral("/Quorvane Help"));
    QFile local(bin + QStringLiteral("/Quorvane Help/index.html"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.close();
    // The same HelpSystem now finds the folder beside the program, so FindHelp looks again on each
    // call instead of keeping its first answer.
    EXPECT_EQ(QFileInfo(help.FindHelp()->absolutePath()).canonicalFilePath(),
              QFileInfo(bin + QStringLiteral("/Quorvane Help")).canonicalFilePath());
}

// `quorvane FILE`: the file opens once the main window shows, or its message sits on it.
TEST_F(OpenAtStartTest, TheFileOpensOnceTheMainWindowShows) {
    // A later run, with a good file given to open. Any modal fails the test, because no Expect was
    // given.
    Places places;
    std::ofstream(places.File(), std::ios::binary).write(std::string(104, '\0').data(), 104);
    const QString file = places.Root.filePath(QStringLiteral("start.quorvane"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The display must show these bytes exactly, CRLF line ends included.
        out.write("12\r\n+\r\nBetween 1 and 2");
    }
    ShellPlaces given = places.Get(10);
    given.OpenAtStart = file;
    Shell shell(std::move(given));
    ModalWatch watch; // nothing to say about a good file
    shell.Main();
    QUORVANE_ASSERT_EVENTUALLY(shell.MainWindow() && shell.MainWindow()->isVisible(), SlowMs);
    QUORVANE_ASSERT_EVENTUALLY(
        testing::Child<ui::TapeBox>(*shell.MainWindow(), "txtDisplay")->ShownText() ==
            "12\r\n+\r\nBetween 1 and 2",
        SlowMs);
    // The title carries the file name, the [*] modified marker and an en dash before the program
    // name.
    EXPECT_EQ(shell.MainWindow()->windowTitle(), "start.quorvane[*] \u2013 Quorvane");
    EXPECT_TRUE(watch.Unexpected().empty()) << watch.Report();
}

TEST_F(OpenAtStartTest, AFileThatCannotBeOpenedIsToldOnTheShownWindow) {
    // A missing file, and a named pipe that nobody writes to, which a plain open would wait on
    // for good: either is told, and the window goes on answering keys.
    for (const char* name : {"nowhere.quorvane", "pipe.quorvane"}) {
        SCOPED_TRACE(name);
        // A fresh Places for each name, so the two cases share no folders.
        Places places;
        std::ofstream(places.File(), std::ios::binary).write(std::string(104, '\0').data(), 104);
        const QString file = places.Root.filePath(QString::fromLatin1(name));
        const bool pipe = std::string(name) == "pipe.quorvane";
        if (pipe) {
            // Made with 0600 permissions and never opened for writing, so any reader of it would
            // wait.
            ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        }
        ShellPlaces given = places.Get(10);
        given.OpenAtStart = file;
        Shell shell(std::move(given));
        ModalWatch watch;
        QString text;
        bool windowShown = false;
        watch.Expect([&](QWidget* modal) {
            // Captured while the message is open: the main window must already be visible and must
            // be the message's parent.
            windowShown = shell.MainWindow() && shell.MainWindow()->isVisible() &&
                          modal->parentWidget() == shell.MainWindow();
            ClickButton(QStringLiteral("OK"), &text)(modal);
        });
        shell.Main();
        QUORVANE_ASSERT_EVENTUALLY(watch.Handled() == 1, SlowMs);
        EXPECT_TRUE(windowShown);
        EXPECT_EQ(text, QStringLiteral("Quorvane cannot open \"%1\": %2.")
                            .arg(QDir::toNativeSeparators(file),
                                 pipe ? QStringLiteral("it is a named pipe, not a file")
                                      : QStringLiteral("the file does not exist")));
        // Nothing was opened, so the title stays the plain program name.
        EXPECT_EQ(shell.MainWindow()->windowTitle(), "Quorvane");
        QTest::keyClicks(shell.MainWindow(), QStringLiteral("7"));
        EXPECT_EQ(testing::Child<ui::TapeBox>(*shell.MainWindow(), "txtDisplay")->ShownText(), "7");
        EXPECT_TRUE(shell.MainWindow()->close()); // an untitled tape goes without a question
    }
}

// A tape left by an instance that ended without closing: offered once the window shows, before
// a file given on the command line opens.
using RecoveryAtStartTest = testing::WidgetTest;

// Where must stay declared before File, whose initializer uses Where.Root. The constructor writes
// a zero settings file so no welcome gets in the way. It then puts "gone.journal" into the default
// recovery folder, which is outside the temporary root, so each test must leave that folder with
// no journals for the next one.
struct Crashed {
    Places Where;
    QString Folder = document::DefaultRecoveryFolder();
    QString File = Where.Root.filePath(QStringLiteral("roof.quorvane"));
    Crashed(const std::string& tape, bool withFile) {
        std::ofstream(Where.File(), std::ios::binary).write(std::string(104, '\0').data(), 104);
        QDir().mkpath(Folder);
        QFile journal(Folder + QStringLiteral("/gone.journal"));
        EXPECT_TRUE(journal.open(QIODevice::WriteOnly));
        // The journal names roof.quorvane only when withFile is true, and carries a time one
        // minute ago.
        journal.write(document::JournalBytes(
            {tape, withFile ? File : QString(), QDateTime::currentDateTimeUtc().addSecs(-60)}));
    }
    QStringList Journals() const {
        return QDir(Folder).entryList({QStringLiteral("*.journal")}, QDir::Files);
    }
    // A file given on the command line, holding "3 + 4".
    QString Given() const {
        const QString given = Where.Root.filePath(QStringLiteral("given.quorvane"));
        QFile file(given);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("3\r\n+\r\n4");
        return given;
    }
};

// The file on disk holds "4" and the journal holds "12 + 5". Recover must show the journal's tape
// under the file's title, marked modified, with one undo step.
TEST_F(RecoveryAtStartTest, RecoverPutsTheTapeBackModifiedAsOneStepOfItsFile) {
    Crashed crashed("12\r\n+\r\n5", true);
    {
        QFile file(crashed.File);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("4");
    }
    Shell shell(crashed.Where.Get(10));
    ModalWatch watch;
    QString question;
    watch.Expect(ClickButton(QStringLiteral("Recover"), &question));
    shell.Main();
    QUORVANE_ASSERT_EVENTUALLY(watch.Handled() == 1, SlowMs);
    EXPECT_TRUE(question.startsWith(
        QStringLiteral("Quorvane closed before this tape was saved. Recover it?")));
    ui::MainWindow& w = *shell.MainWindow();
    EXPECT_EQ(testing::Child<ui::TapeBox>(w, "txtDisplay")->ShownText(), "12\r\n+\r\n5");
    EXPECT_EQ(w.windowTitle(), "roof.quorvane[*] \u2013 Quorvane");
    EXPECT_TRUE(w.isWindowModified());
    EXPECT_EQ(w.Doc().Calc().Steps().UndoSteps(), 1u);
    // The orphan is this instance's journal now: one journal, not two.
    EXPECT_EQ(crashed.Journals().size(), 1);
    // Closed normally (its changes discarded), nothing is left behind.
    watch.Expect(ClickButton(QStringLiteral("Discard")));
    // The tape is modified, so closing asks a question, which the Discard expectation answers.
    EXPECT_TRUE(w.close());
    // The journal is removed by its own thread, soon after.
    QUORVANE_ASSERT_EVENTUALLY(crashed.Journals().isEmpty(), SlowMs);
    EXPECT_TRUE(watch.Unexpected().empty()) << watch.Report();
}

// The journal names no file, and a file is given to open at start. The handler records whether
// that file is already the document while the recovery question is open, and it must not be.
TEST_F(RecoveryAtStartTest, DiscardDeletesTheJournalAndAFileGivenOpensAfterTheQuestion) {
    Crashed crashed("7\r\n*\r\n6", false);
    const QString given = crashed.Given();
    ShellPlaces places = crashed.Where.Get(10);
    places.OpenAtStart = given;
    Shell shell(std::move(places));
    ModalWatch watch;
    bool fileOpenYet = true;
    watch.Expect([&](QWidget* modal) {
        fileOpenYet = shell.MainWindow()->Doc().FilePath() == QFileInfo(given).absoluteFilePath();
        ClickButton(QStringLiteral("Discard"))(modal);
    });
    shell.Main();
    QUORVANE_ASSERT_EVENTUALLY(watch.Handled() == 1, SlowMs);
    EXPECT_FALSE(fileOpenYet);
    // Checked at once, not awaited: Discard has removed the journal by the time the answer is
    // handled.
    EXPECT_TRUE(crashed.Journals().isEmpty());
    QUORVANE_ASSERT_EVENTUALLY(
        testing::Child<ui::TapeBox>(*shell.MainWindow(), "txtDisplay")->ShownText() ==
            "3\r\n+\r\n4",
        SlowMs);
    EXPECT_TRUE(watch.Unexpected().empty()) << watch.Report();
}

// Recovered, an untitled tape is unsaved work: the file given on the command line opens only
// after the question about it, and Cancel keeps the tape and leaves the file unopened.
TEST_F(RecoveryAtStartTest, AFileGivenAfterRecoverAsksAboutTheRecoveredTapeFirst) {
    // Two expectations, answered in order: Recover for the recovery question, then Cancel for the
    // save question that opening the given file raises.
    Crashed crashed("7\r\n*\r\n6", false);
    const QString given = crashed.Given();
    ShellPlaces places = crashed.Where.Get(10);
    places.OpenAtStart = given;
    Shell shell(std::move(places));
    ModalWatch watch;
    QString question;
    watch.Expect(ClickButton(QStringLiteral("Recover")));
    watch.Expect(ClickButton(QStringLiteral("Cancel"), &question));
    shell.Main();
    QUORVANE_ASSERT_EVENTUALLY(watch.Handled() == 2, SlowMs);
    EXPECT_EQ(question, QStringLiteral("Do you want to save the recovered tape?"));
    ui::MainWindow& w = *shell.MainWindow();
    EXPECT_EQ(testing::Child<ui::TapeBox>(w, "txtDisplay")->ShownText(), "7\r\n*\r\n6");
    EXPECT_TRUE(w.Doc().FilePath().isEmpty());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Recovered[*] \u2013 Quorvane"));
    EXPECT_TRUE(w.isWindowModified());
    // A normal close asks too; Discard lets it go and leaves nothing behind.
    watch.Expect(ClickButton(QStringLiteral("Discard")));
    EXPECT_TRUE(w.close());
    // The close question has been answered by the time close returns, so the count is 3 with no
    // wait.
    EXPECT_EQ(watch.Handled(), 3);
    QUORVANE_ASSERT_EVENTUALLY(crashed.Journals().isEmpty(), SlowMs);
    EXPECT_TRUE(watch.Unexpected().empty()) << watch.Report();
}

TEST_F(RecoveryAtStartTest, AfterANormalCloseNothingIsLeftAndNothingIsAsked) {
    Places places;
    std::ofstream(places.File(), std::ios::binary).write(std::string(104, '\0').data(), 104);
    // Made before both Shells, so it covers both starts and the close.
    ModalWatch watch; // any question fails the test
    {
        Shell shell(places.Get(10));
        shell.Main();
        QUORVANE_ASSERT_EVENTUALLY(shell.MainWindow() && shell.MainWindow()->isVisible(), SlowMs);
        QTest::keyClicks(shell.MainWindow(), QStringLiteral("12+5"));
        // Long enough for the journal to be written.
        QTest::qWait(1500);
        EXPECT_FALSE(QDir(document::DefaultRecoveryFolder())
                         .entryList({QStringLiteral("*.journal")}, QDir::Files)
                         .isEmpty());
        // The tape "12+5" is on an untitled document, and this close raises no question, since the
        // watch has no handler.
        EXPECT_TRUE(shell.MainWindow()->close());
    }
    EXPECT_TRUE(QDir(document::DefaultRecoveryFolder())
                    .entryList({QStringLiteral("*.journal")}, QDir::Files)
                    .isEmpty());
    Shell again(places.Get(10));
    again.Main();
    QUORVANE_ASSERT_EVENTUALLY(again.MainWindow() && again.MainWindow()->isVisible(), SlowMs);
    QTest::qWait(100);
    // "0" followed by CRLF is a fresh tape: the second start recovered nothing.
    EXPECT_EQ(testing::Child<ui::TapeBox>(*again.MainWindow(), "txtDisplay")->ShownText(), "0\r\n");
    EXPECT_TRUE(watch.Unexpected().empty()) << watch.Report();
}

} // namespace
} // namespace quorvane
