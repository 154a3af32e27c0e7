// Nothing lost without a word: saves the disk refuses, files someone else changed, recovered
// work and a journal that cannot be kept, each through the real window.
#include "document/RecoveryJournal.h"
#include "document/TapeFile.h"
#include "presentation/TapeRender.h"
#include "support/DiskFaults.h"
#include "support/TestQuestions.h"
#include "support/WidgetTest.h"
#include "ui/MainWindow.h"
#include "ui/StatusLabel.h"
#include "ui/TapeBox.h"
#include "ui/breakdown/BreakdownWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <optional>

namespace quorvane::ui {
namespace {

using document::DefaultRecoveryFolder;
using document::FileQuestion;
using document::OverwriteAnswer;
using document::SaveAnswer;

using quorvane::testing::Child;
using quorvane::testing::FileSizeLimit;
using quorvane::testing::ReadAll;
using quorvane::testing::TestQuestions;
using quorvane::testing::WriteAll;
using SafeSaveTest = quorvane::testing::WidgetTest;

constexpr int SlowMs = 5000;

void Type(MainWindow& w, const QString& keys) {
    QTest::keyClicks(&w, keys);
}

void Trigger(MainWindow& w, const char* action) {
    Child<QAction>(w, action)->trigger();
}

std::string Shown(const MainWindow& w) {
    return Child<TapeBox>(w, "txtDisplay")->ShownText();
}

QString Status(const MainWindow& w) {
    return Child<QLabel>(w, "lblStatus")->text();
}

QStringList Journals() {
    return QDir(DefaultRecoveryFolder()).entryList({QStringLiteral("*.journal")}, QDir::Files);
}

QByteArray JournalOnDisk() {
    const QStringList journals = Journals();
    return journals.size() == 1
               ? ReadAll(QDir(DefaultRecoveryFolder()).filePath(journals[0]))
               : QByteArray("<" + QByteArray::number(journals.size()) + " journals>");
}

// A window whose questions the test answers, with what it was told.
struct Rig {
    TestQuestions Questions;
    QStringList Told;
    QStringList Asked;
    MainWindow W{{}, &Questions};
    Rig() {
        Questions.Told = [this](const QString& text) { Told << text; };
        W.show();
    }
};

// The full disk of the report: the file holds "1 + 2 = 3", the disk takes no more, and the
// user saves a longer tape. Every step of the write is checked, so the failure is told and
// nothing is lost: the old file byte for byte, the mark, and the journal.
TEST_F(SafeSaveTest, ASaveTheDiskRefusesIsToldAndLosesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.quorvane"));
    Rig rig;
    Type(rig.W, QStringLiteral("1+2="));
    ASSERT_TRUE(rig.W.Doc().SaveFile(path));
    const QByteArray old = ReadAll(path);
    Type(rig.W, QStringLiteral("+5="));
    QUORVANE_ASSERT_EVENTUALLY(JournalOnDisk().contains("\r\n5\r\n"), SlowMs);
    const QByteArray journal = JournalOnDisk();
    {
        FileSizeLimit full(old.size());
        ASSERT_TRUE(full.Ok());
        Trigger(rig.W, "mnuSave");
        // And Save As onto the same file, which goes the same road.
        rig.Questions.FileName = [&](FileQuestion) { return path; };
        Trigger(rig.W, "mnuSaveAs");
    }
    const QString told = QStringLiteral("Quorvane cannot save \"%1\": File too large.")
                             .arg(QDir::toNativeSeparators(path));
    EXPECT_EQ(rig.Told, (QStringList{told, told}));
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_TRUE(rig.W.isWindowModified());
    EXPECT_EQ(JournalOnDisk(), journal);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("f.quorvane")});
    // With room again, the same Save goes through and the journal goes.
    Trigger(rig.W, "mnuSave");
    EXPECT_EQ(ReadAll(path), QByteArray::fromStdString(Shown(rig.W)));
    EXPECT_FALSE(rig.W.isWindowModified());
    QUORVANE_ASSERT_EVENTUALLY(Journals().isEmpty(), SlowMs);
}

TEST_F(SafeSaveTest, APdfTheDiskRefusesIsToldAndTheOldOneStays) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("quote.pdf"));
    WriteAll(pdf, "%PDF- an older quote");
    Rig rig;
    Type(rig.W, QStringLiteral("12*3="));
    {
        FileSizeLimit full(64);
        ASSERT_TRUE(full.Ok());
        EXPECT_FALSE(rig.W.ExportPdf(pdf));
    }
    EXPECT_EQ(rig.Told, QStringList{QStringLiteral("Quorvane cannot write the PDF \"%1\": File too "
                                                   "large.")
                                        .arg(QDir::toNativeSeparators(pdf))});
    EXPECT_EQ(ReadAll(pdf), "%PDF- an older quote");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("quote.pdf")});
}

// A spreadsheet the disk refuses, or whose folder is gone, is told with the file and the reason;
// an older file of that name stays as it was, and nothing is left beside it.
TEST_F(SafeSaveTest, ASpreadsheetThatCannotBeWrittenIsToldAndTheOldOneStays) {
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("quote.csv"));
    WriteAll(csv, "line,name\r\n1,older\r\n");
    struct Case {
        QString Path;
        rlim_t Limit; // bytes the disk takes; 0 for no limit
        const char* Reason;
    };
    const Case cases[] = {
        {csv, 64, "File too large"},
        {dir.filePath(QStringLiteral("gone/quote.csv")), 0, "No such file or directory"},
    };
    Rig rig;
    Type(rig.W, QStringLiteral("12*3="));
    QString answer;
    rig.Questions.FileName = [&](FileQuestion) { return answer; };
    for (const Case& c : cases) {
        rig.Told.clear();
        answer = c.Path;
        {
            std::optional<FileSizeLimit> full;
            if (c.Limit > 0) {
                full.emplace(c.Limit);
                ASSERT_TRUE(full->Ok());
            }
            Trigger(rig.W, "mnuExportCsv");
        }
        EXPECT_EQ(
            rig.Told,
            QStringList{QStringLiteral("Quorvane cannot write the spreadsheet \"%1\": %2.")
                            .arg(QDir::toNativeSeparators(c.Path), QString::fromLatin1(c.Reason))})
            << c.Reason;
        EXPECT_EQ(ReadAll(csv), "line,name\r\n1,older\r\n") << c.Reason;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
                  QStringList{QStringLiteral("quote.csv")});
    }
    // With room, the same export goes through.
    EXPECT_TRUE(rig.W.ExportCsv(csv));
    EXPECT_TRUE(ReadAll(csv).startsWith("line,name,kind,entry,low,high\r\n1,,number,12,12,12\r\n"));
}

TEST_F(SafeSaveTest, AChartTheDiskRefusesIsToldAndTheOldOneStays) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    WriteAll(png, "an older chart");
    MainWindow w({});
    w.show();
    w.Doc().PasteText(QStringLiteral("1,500\r\n*\r\nBetween 2 and 3\r\n=\r\nLOW: 3,000\r\n"
                                     "LOW-AVG: 3,375\r\nAVG: 3,750\r\nHI-AVG: 4,125\r\nHI: 4,500"));
    w.ShowBreakdown();
    ASSERT_NE(w.Breakdown(), nullptr);
    QString reason;
    {
        FileSizeLimit full(64);
        ASSERT_TRUE(full.Ok());
        reason = w.Breakdown()->WriteChart(png);
    }
    EXPECT_EQ(reason, QStringLiteral("File too large"));
    EXPECT_EQ(ReadAll(png), "an older chart");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("chart.png")});
    EXPECT_EQ(w.Breakdown()->WriteChart(png), QString());
    EXPECT_TRUE(ReadAll(png).startsWith("\x89PNG"));
}

// Someone else changed the file after it was opened: Save asks, with Cancel the default, and
// nothing is overwritten without Overwrite.
TEST_F(SafeSaveTest, AFileChangedOnDiskIsNeverOverwrittenWithoutAsking) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.quorvane"));
    const QString other = dir.filePath(QStringLiteral("other.quorvane"));
    WriteAll(path, "1\r\n+\r\n2");
    const QByteArray theirs = "1\r\n+\r\n2\r\n*\r\n100";
    struct Case {
        const char* What;
        OverwriteAnswer Answer;
        QByteArray Expected; // the file afterwards; empty for the tape as shown
        bool Modified;
    };
    const Case cases[] = {
        {"Cancel", OverwriteAnswer::Cancel, theirs, true},
        {"Save As", OverwriteAnswer::SaveAs, theirs, false},
        {"Overwrite", OverwriteAnswer::Overwrite, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        WriteAll(path, "1\r\n+\r\n2");
        Rig rig;
        ASSERT_TRUE(rig.W.Doc().OpenFile(path));
        Type(rig.W, QStringLiteral("+3"));
        WriteAll(path, theirs); // another program, between Open and Save
        rig.Questions.Overwrite = [&](const QString& text) {
            rig.Asked << text;
            return c.Answer;
        };
        rig.Questions.FileName = [&](FileQuestion) { return other; };
        Trigger(rig.W, "mnuSave");
        EXPECT_EQ(rig.Asked, QStringList{QStringLiteral("\"%1\" has changed on disk since it was "
                                                        "opened. Overwrite it?")
                                             .arg(QDir::toNativeSeparators(path))});
        EXPECT_EQ(ReadAll(path),
                  c.Expected.isEmpty() ? QByteArray::fromStdString(Shown(rig.W)) : c.Expected);
        EXPECT_EQ(rig.W.isWindowModified(), c.Modified);
        if (c.Answer == OverwriteAnswer::SaveAs) {
            EXPECT_EQ(ReadAll(other), QByteArray::fromStdString(Shown(rig.W)));
        }
        // Asked once: the same change is not asked about again after Overwrite.
        if (c.Answer == OverwriteAnswer::Overwrite) {
            Type(rig.W, QStringLiteral("+4"));
            Trigger(rig.W, "mnuSave");
            EXPECT_EQ(rig.Asked.size(), 1);
        }
        QFile::remove(other);
    }
}

TEST_F(SafeSaveTest, TwoWindowsOnOneFileAskBeforeOverwritingEachOther) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("both.quorvane"));
    WriteAll(path, "10");
    Rig first, second;
    ASSERT_TRUE(first.W.Doc().OpenFile(path));
    ASSERT_TRUE(second.W.Doc().OpenFile(path));
    Type(second.W, QStringLiteral("+1"));
    Trigger(second.W, "mnuSave");
    EXPECT_TRUE(second.Asked.isEmpty());
    const QByteArray saved = ReadAll(path);
    Type(first.W, QStringLiteral("*2"));
    first.Questions.Overwrite = [&](const QString& text) {
        first.Asked << text;
        return OverwriteAnswer::Cancel;
    };
    Trigger(first.W, "mnuSave");
    EXPECT_EQ(first.Asked.size(), 1);
    EXPECT_EQ(ReadAll(path), saved);
    EXPECT_TRUE(first.W.isWindowModified());
}

// Back at the front, the window says once that its file has changed or gone; it reads
// nothing again by itself, and a deleted file is simply written again by Save.
TEST_F(SafeSaveTest, ComingBackToTheFrontSaysOnceThatTheFileChangedOrWent) {
    if (quorvane::testing::CompositorPlacesAndFocusesWindows())
        GTEST_SKIP() << "the compositor decides which window is active";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("roof.quorvane"));
    WriteAll(path, "5");
    Rig rig;
    QWidget elsewhere;
    elsewhere.resize(200, 100);
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
    ASSERT_TRUE(rig.W.Doc().OpenFile(path));
    // Another window in front, then this one again, as a click or Alt+Tab would do.
    const auto comeBack = [&] {
        QApplication::setActiveWindow(&elsewhere);
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&rig.W);
        QCoreApplication::processEvents();
        ASSERT_TRUE(rig.W.isActiveWindow());
    };
    comeBack();
    const QString before = Status(rig.W);
    EXPECT_FALSE(before.contains(QStringLiteral("on disk")));

    WriteAll(path, "5\r\n+\r\n6");
    comeBack();
    EXPECT_EQ(Status(rig.W), QStringLiteral("\"roof.quorvane\" has changed on disk since it was "
                                            "opened; Save will ask before overwriting it."));
    Type(rig.W, QStringLiteral("+"));
    const QString afterKey = Status(rig.W);
    comeBack();
    EXPECT_EQ(Status(rig.W), afterKey); // said once
    EXPECT_EQ(Shown(rig.W), "5\r\n+");  // not read again

    QFile::remove(path);
    comeBack();
    EXPECT_EQ(Status(rig.W),
              QStringLiteral("\"roof.quorvane\" is no longer on disk; Save will write it again."));
    Trigger(rig.W, "mnuSave");
    EXPECT_TRUE(rig.Asked.isEmpty());
    EXPECT_EQ(ReadAll(path), "5\r\n+");
}

// A tape recovered from a crash is unsaved work, titled or not: every road that would replace
// it asks first, and Cancel keeps it.
TEST_F(SafeSaveTest, ARecoveredTapeIsAskedAboutBeforeAnythingReplacesIt) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("given.quorvane"));
    WriteAll(file, "3\r\n+\r\n4");
    const std::string tape = "7\r\n*\r\n6";
    struct Road {
        const char* What;
        std::function<void(MainWindow&)> Go;
    };
    const Road roads[] = {
        {"close", [](MainWindow& w) { w.close(); }},
        {"New", [](MainWindow& w) { Trigger(w, "mnuNew"); }},
        {"Open", [](MainWindow& w) { Trigger(w, "mnuOpen"); }},
        {"a drop, or quorvane FILE", [&](MainWindow& w) { w.Doc().Drop(file, QString()); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.What);
        Rig rig;
        rig.Questions.FileName = [&](FileQuestion) { return file; };
        rig.Questions.SaveChanges = [&](const QString& text) {
            rig.Asked << text;
            return SaveAnswer::Cancel;
        };
        ASSERT_TRUE(rig.W.Doc().Recover(document::ReadTapeText(tape).Content, QString()));
        EXPECT_EQ(rig.W.windowTitle(), QStringLiteral("Recovered[*] \u2013 Quorvane"));
        EXPECT_TRUE(rig.W.isWindowModified());
        road.Go(rig.W);
        EXPECT_EQ(rig.Asked,
                  QStringList{QStringLiteral("Do you want to save the recovered tape?")});
        EXPECT_TRUE(rig.W.isVisible());
        EXPECT_EQ(Shown(rig.W), tape);
        EXPECT_TRUE(rig.W.Doc().FilePath().isEmpty());

        // Discard lets it go; the file opens or the window closes.
        rig.Questions.SaveChanges = [](const QString&) { return SaveAnswer::Discard; };
        road.Go(rig.W);
        EXPECT_TRUE(!rig.W.isVisible() || Shown(rig.W) != tape);
    }
}

TEST_F(SafeSaveTest, ARecoveredTapeSavedOrCopiedGoesWithoutAQuestion) {
    QTemporaryDir dir;
    const std::string tape = "7\r\n*\r\n6";
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copied" : "saved");
        Rig rig;
        rig.Questions.SaveChanges = [&](const QString& text) {
            rig.Asked << text;
            return SaveAnswer::Cancel;
        };
        ASSERT_TRUE(rig.W.Doc().Recover(document::ReadTapeText(tape).Content, QString()));
        if (copy) {
            rig.W.Copy();
            EXPECT_EQ(rig.W.windowTitle(), QStringLiteral("Quorvane"));
        } else {
            ASSERT_TRUE(rig.W.Doc().SaveFile(dir.filePath(QStringLiteral("r.quorvane"))));
        }
        Trigger(rig.W, "mnuNew");
        EXPECT_TRUE(rig.Asked.isEmpty());
        EXPECT_EQ(Shown(rig.W), "0");
    }
}

// A journal the disk refuses: the one before stays whole, the status line says so once, and
// the title shows for as long as nothing is kept; the next write that goes through clears it.
TEST_F(SafeSaveTest, AJournalTheDiskRefusesIsToldAndMarkedUntilOneGoesThrough) {
    Rig rig;
    Type(rig.W, QStringLiteral("12+"));
    QUORVANE_ASSERT_EVENTUALLY(JournalOnDisk().startsWith("Quorvane recovery 1"), SlowMs);
    const QByteArray kept = JournalOnDisk();
    {
        FileSizeLimit full(kept.size());
        ASSERT_TRUE(full.Ok());
        Type(rig.W, QStringLiteral("5"));
        QUORVANE_ASSERT_EVENTUALLY(
            rig.W.windowTitle().endsWith(QStringLiteral("(no recovery journal)")), SlowMs);
        EXPECT_TRUE(
            Status(rig.W).startsWith(QStringLiteral("No recovery journal can be kept in ")));
        EXPECT_TRUE(Status(rig.W).endsWith(QStringLiteral(": File too large.")))
            << Status(rig.W).toStdString();
        Type(rig.W, QStringLiteral("6"));
        QTest::qWait(1300);
        EXPECT_EQ(JournalOnDisk(), kept);
    }
    Type(rig.W, QStringLiteral("7"));
    QUORVANE_ASSERT_EVENTUALLY(rig.W.windowTitle() == QStringLiteral("Quorvane"), SlowMs);
    EXPECT_TRUE(JournalOnDisk().endsWith("\r\n567"));
}

} // namespace
} // namespace quorvane::ui
