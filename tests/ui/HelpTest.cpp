#include "support/ModalWatch.h"
#include "support/TestQuestions.h"
#include "support/WidgetTest.h"
#include "ui/HelpSystem.h"
#include "ui/MainWindow.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace quorvane::ui {
namespace {

using quorvane::testing::Child;
using quorvane::testing::TestQuestions;
using HelpTest = quorvane::testing::WidgetTest;

using quorvane::testing::ClickButton;
using quorvane::testing::ModalWatch;

// A program folder holding the help as it is installed beside the program.
struct ProgramFolder {
    QTemporaryDir Dir;
    explicit ProgramFolder(bool withHelp = true) {
        if (!withHelp)
            return;
        QDir help(Dir.filePath(HelpSystem::HelpFolderName()));
        QDir().mkpath(help.path());
        const QDir source(QStringLiteral(QUORVANE_HELP_SOURCE));
        for (const QString& f : source.entryList(QDir::Files))
            QFile::copy(source.filePath(f), help.filePath(f));
    }
    QStringList Folders() const { return {Dir.path()}; }
};

TEST_F(HelpTest, TopicsAndGettingStartedOpenTheirPages) {
    ProgramFolder folder;
    MainWindow w(folder.Folders());
    w.show();
    Child<QAction>(w, "mnuTopics")->trigger();
    HelpViewer* viewer = w.Help().Viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->source().toLocalFile().endsWith("/index.html"));
    EXPECT_TRUE(viewer->toPlainText().contains("calculator for estimates"));

    Child<QAction>(w, "mnuGettingStarted")->trigger();
    EXPECT_EQ(w.Help().Viewer(), viewer); // one help window, like the platform's viewer
    EXPECT_TRUE(viewer->source().toLocalFile().endsWith("/getting-started.html"));
    EXPECT_TRUE(viewer->toPlainText().contains("Getting Started"));
}

TEST_F(HelpTest, AMinimizedHelpWindowComesBackWhenAskedForAgain) {
    ProgramFolder folder;
    MainWindow w(folder.Folders());
    w.show();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));
    for (const char* action : {"mnuTopics", "mnuGettingStarted"}) {
        SCOPED_TRACE(action);
        Child<QAction>(w, action)->trigger();
        HelpViewer* viewer = w.Help().Viewer();
        ASSERT_NE(viewer, nullptr);
        viewer->showMinimized();
        QUORVANE_ASSERT_EVENTUALLY(viewer->isMinimized(), 2000);
        ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));
        Child<QAction>(w, action)->trigger();
        ASSERT_EQ(w.Help().Viewer(), viewer);
        EXPECT_FALSE(viewer->isMinimized());
        EXPECT_TRUE(viewer->isVisible());
        // Wayland leaves activation to the compositor.
        if (QGuiApplication::platformName() != QLatin1String("wayland")) {
            QUORVANE_ASSERT_EVENTUALLY(viewer->isActiveWindow(), 2000);
        }
    }
}

TEST_F(HelpTest, LinksLeaveNeitherTheHelpNorTheMachine) {
    ProgramFolder folder;
    HelpSystem help(folder.Folders());
    ASSERT_TRUE(help.ShowDefaultTopic(nullptr));
    HelpViewer* viewer = help.Viewer();
    const QUrl start = viewer->source();
    Q_EMIT viewer->anchorClicked(QUrl(QStringLiteral("https://example.com/")));
    EXPECT_EQ(viewer->source(), start);
    Q_EMIT viewer->anchorClicked(QUrl(QStringLiteral("../../etc/passwd")));
    EXPECT_EQ(viewer->source(), start);
    Q_EMIT viewer->anchorClicked(QUrl(QStringLiteral("memory.html")));
    EXPECT_TRUE(viewer->source().toLocalFile().endsWith("/memory.html"));

    // Style sheets and pictures load from the help folder only.
    const int css = QTextDocument::StyleSheetResource;
    EXPECT_TRUE(viewer->loadResource(css, QUrl(QStringLiteral("help.css"))).isValid());
    EXPECT_FALSE(viewer->loadResource(css, QUrl(QStringLiteral("../../x.css"))).isValid());
    EXPECT_FALSE(
        viewer->loadResource(css, QUrl(QStringLiteral("https://example.com/a.css"))).isValid());
    EXPECT_FALSE(
        viewer->loadResource(css, QUrl::fromLocalFile(QStringLiteral("/etc/hostname"))).isValid());
    help.CloseAll();
}

TEST_F(HelpTest, AHelpFolderGoneWhileOpenLetsNothingOutsideIn) {
    ProgramFolder folder;
    QTemporaryDir elsewhere;
    QFile outside(elsewhere.filePath(QStringLiteral("outside.css")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("p { color: red; }");
    outside.close();
    const QUrl outsideUrl = QUrl::fromLocalFile(outside.fileName());

    HelpSystem help(folder.Folders());
    ASSERT_TRUE(help.ShowDefaultTopic(nullptr));
    HelpViewer* viewer = help.Viewer();
    const int css = QTextDocument::StyleSheetResource;
    EXPECT_FALSE(viewer->loadResource(css, outsideUrl).isValid());

    // The folder is removed while the viewer is open: it no longer has a place on disk that
    // a path could be inside of.
    ASSERT_TRUE(QDir(folder.Dir.filePath(HelpSystem::HelpFolderName())).removeRecursively());
    const QUrl start = viewer->source();
    EXPECT_FALSE(viewer->loadResource(css, outsideUrl).isValid());
    EXPECT_FALSE(viewer->loadResource(css, QUrl(QStringLiteral("help.css"))).isValid());
    Q_EMIT viewer->anchorClicked(outsideUrl);
    EXPECT_EQ(viewer->source().toString().toStdString(), start.toString().toStdString());
    help.CloseAll();
}

TEST_F(HelpTest, ClosingTheMainWindowClosesTheHelp) {
    ProgramFolder folder;
    auto* w = new MainWindow(folder.Folders());
    w->show();
    w->ShowGettingStarted();
    QPointer<HelpViewer> viewer = w->Help().Viewer();
    ASSERT_TRUE(viewer);
    w->close();
    EXPECT_TRUE(!viewer || !viewer->isVisible());
    delete w;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(viewer);
}

TEST_F(HelpTest, MissingHelpIsReportedAndChangesNothing) {
    ProgramFolder empty(false);
    MainWindow w(empty.Folders());
    w.show();
    QTest::keyClicks(&w, QStringLiteral("12+"));
    const std::string before = w.Doc().Text();
    ModalWatch watch;
    QString text;
    QString title;
    watch.Expect(ClickButton(QStringLiteral("OK"), &text, &title));
    watch.Expect(ClickButton(QStringLiteral("OK")));
    w.ShowTopics();
    w.ShowGettingStarted();
    EXPECT_EQ(watch.Handled(), 2);
    EXPECT_TRUE(watch.Unexpected().empty()) << watch.Report();
    EXPECT_EQ(title, "Quorvane");
    EXPECT_TRUE(text.contains("could not be found"));
    EXPECT_EQ(w.Help().Viewer(), nullptr);
    EXPECT_EQ(w.Doc().Text(), before);
}

// The help opens beside the calculator, so that the two can be read side by side.
TEST_F(HelpTest, HelpOpensBesideTheCalculator) {
    if (quorvane::testing::CompositorPlacesAndFocusesWindows())
        GTEST_SKIP() << "Wayland leaves where a window opens to the compositor";
    ProgramFolder folder;
    MainWindow w(folder.Folders());
    w.move(w.screen()->availableGeometry().topLeft() + QPoint(10, 10));
    w.show();
    ASSERT_TRUE(quorvane::testing::ActivateWindow(&w));
    Child<QAction>(w, "mnuGettingStarted")->trigger();
    HelpViewer* viewer = w.Help().Viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(viewer->frameGeometry().intersects(w.frameGeometry()))
        << "help at " << viewer->x() << "," << viewer->y() << ", calculator at " << w.x() << ","
        << w.y() << " " << w.frameGeometry().width();
    EXPECT_GE(viewer->frameGeometry().left(), w.frameGeometry().right());
}

// The Keyboard topic names the keys the program answers beyond the keypad's.
TEST_F(HelpTest, TheKeyboardTopicNamesEveryKeyOfTheWindow) {
    QFile page(QStringLiteral(QUORVANE_HELP_SOURCE "/keyboard.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    QTextDocument document;
    document.setHtml(QString::fromUtf8(page.readAll()));
    const QString text = document.toPlainText();
    for (const char* key : {"F1", "F2", "Ctrl+B", "Ctrl+C", "Ctrl+Z", "Ctrl+V", "Alt"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(key))) << key;
}

} // namespace
} // namespace quorvane::ui
