/*
 * Exercises the recovery journal. JournalBytes and ReadJournal round-trip a tape, its file and its
 * time. A RecoveryJournal keeps one instance's journal and lock in a folder, writes after a delay
 * through an optional TapeWriter, and reports through Written, Failed and KeptChanged. FindOrphans
 * is expected to offer only journals that no live process locks, to set unreadable ones aside as
 * .bad, and to remove stray temporaries and locks; Adopt and Discard then act on what it found.
 * Tests plant journals by hand, count or cut short writes with custom writers, and wait on signal
 * spies, because writes come later than the calls that ask for them.
 */
#include "document/RecoveryJournal.h"
#include "presentation/TapeReader.h"
#include "presentation/TapeRender.h"
#include "support/Journals.h"
#include "support/ModalWatch.h"
#include "support/WidgetTest.h"
#include "ui/dialogs/MessageBox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace quorvane::ui {
namespace {

using document::DefaultRecoveryFolder;
using document::JournalBytes;
using document::JournalTape;
using document::Orphan;
using document::ReadJournal;
using document::RecoverAnswer;
using document::RecoveryJournal;
using document::RecoveryQuestionText;
using document::SetAsideText;
using quorvane::testing::KeepTape;

using RecoveryJournalTest = quorvane::testing::WidgetTest;
using quorvane::testing::ClickButton;
using quorvane::testing::ModalWatch;
using namespace std::chrono_literals;

// A write delay short enough that tests wait tens of milliseconds rather than the default delay
// that the burst test measures.
constexpr auto Quick = 20ms;
// A three-entry tape (a number, a sign and a range), which the question test expects to be
// reported as Entries: 3.
const std::string Tape = "12\r\n+\r\nApproximately 5 (+-10%)";

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // Returns a marker instead of failing, so a missing file shows up as a mismatch in whichever
    // comparison uses it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // An ASSERT inside a void helper returns only from the helper, so the calling test carries on
    // after this fails.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

int ModeOf(const QString& path) {
    struct stat st {};
    // Keeps only the permission bits (07777 masks off the file type) and returns -1 when stat
    // fails, so a missing path never matches an expected mode.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The tape a journal holds, as the calculator shows it.
std::string TapeOf(const Orphan& orphan) {
    // An unreadable orphan becomes its reason in angle brackets, so a failed comparison against a
    // tape also shows why the read failed.
    return orphan.Readable() ? BuildDisplayText(orphan.Content.Entries)
                             : "<" + orphan.Reason.toStdString() + ">";
}

// Every file in the folder, for a failure message and for leftovers.
QStringList FilesIn(const QString& folder) {
    // Hidden files are included so that dot-named leftovers are counted, and the list is sorted by
    // name so comparisons are stable.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A journal written in full, with its instance gone: what a crashed instance leaves.
QString Journal(const QString& folder, const QString& name, const QByteArray& bytes) {
    // No lock is written beside the journal, so nothing marks it as held by a running instance.
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".journal");
    WriteAll(path, bytes);
    return path;
}

// A writer that counts its writes and otherwise writes as the plain write does.
struct CountingWriter {
    // Shared, so every closure returned by Writer() increments the one count the test reads.
    std::shared_ptr<std::atomic<int>> Count = std::make_shared<std::atomic<int>>(0);
    document::TapeWriter Writer() const {
        // Captures the shared pointer rather than this, so the closure stays valid even if the
        // CountingWriter goes first.
        return [count = Count](QIODevice& device, const QByteArray& bytes) {
            ++*count;
            // A short write reports failure.
            return device.write(bytes) == bytes.size();
        };
    }
};

TEST_F(RecoveryJournalTest, JournalRoundTripsTapeFileAndTime) {
    QTemporaryDir dir;
    struct Case {
        std::string Text;
        QString File;
    };
    const std::vector<Case> cases = {
        {Tape, QString()},
        {Tape, QStringLiteral("/home/est/Kostenschätzung 100%.quorvane")},
        {"7", QStringLiteral("/odd/na\r\nme%0A.quorvane")}, // one number is a tape of one
        {"1\r\n+\r\n2\r\n=\r\n3", QStringLiteral("relative/house.quorvane")},
    };
    for (const Case& c : cases) {
        // The milliseconds and the Z suffix check that sub-second precision and UTC both survive
        // the round trip.
        const QDateTime time =
            QDateTime::fromString(QStringLiteral("2026-12-13T09:20:01.250Z"), Qt::ISODateWithMs);
        // The journal starts with a fixed header line and ends with the tape itself. The odd file
        // name, with CR LF and %0A in it, checks that the file field comes back exactly.
        const QByteArray bytes = JournalBytes({c.Text, c.File, time});
        EXPECT_TRUE(bytes.startsWith("Quorvane recovery 1\r\n")) << bytes.left(40).toStdString();
        EXPECT_TRUE(bytes.endsWith(QByteArray::fromStdString(c.Text)));
        const QString path = Journal(dir.path(), QStringLiteral("round"), bytes);
        const Orphan read = ReadJournal(path);
        ASSERT_TRUE(read.Readable()) << read.Reason.toStdString();
        EXPECT_EQ(read.Content.Kind, PasteKind::Tape);
        EXPECT_EQ(BuildDisplayText(read.Content.Entries), c.Text);
        EXPECT_EQ(read.File, c.File);
        EXPECT_EQ(read.Time, time);
        // The time must come back in UTC, not merely as the same instant.
        EXPECT_EQ(read.Time.timeSpec(), Qt::UTC);
    }
}

TEST_F(RecoveryJournalTest, TwoInstancesKeepTheirOwnJournals) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("recovery"));
    // Held in a unique_ptr so it can be destroyed partway through without Clear, leaving its
    // journal as a crash would.
    auto first = std::make_unique<RecoveryJournal>(folder, document::TapeWriter{}, Quick);
    RecoveryJournal second(folder, {}, Quick);
    QSignalSpy firstWritten(first.get(), &RecoveryJournal::Written);
    QSignalSpy secondWritten(&second, &RecoveryJournal::Written);
    KeepTape(*first, Tape, QString(), true);
    KeepTape(second, "4\r\n*\r\n2", QStringLiteral("/home/est/b.quorvane"), true);
    // Both journals use the short delay, so both writes should land well within the limit.
    QUORVANE_ASSERT_EVENTUALLY(firstWritten.count() == 1 && secondWritten.count() == 1, 5000);
    ASSERT_NE(first->JournalPath(), second.JournalPath());
    EXPECT_EQ(TapeOf(ReadJournal(first->JournalPath())), Tape);
    EXPECT_EQ(TapeOf(ReadJournal(second.JournalPath())), "4\r\n*\r\n2");
    // Both run: neither is offered, not even to a third looking at the folder.
    EXPECT_TRUE(RecoveryJournal::FindOrphans(folder).empty())
        << FilesIn(folder).join(' ').toStdString();

    // The first ends without clearing, as a crash would leave it.
    const QString firstPath = first->JournalPath();
    first.reset();
    std::vector<Orphan> orphans = RecoveryJournal::FindOrphans(folder);
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].Path, firstPath);
    EXPECT_EQ(TapeOf(orphans[0]), Tape);
    EXPECT_EQ(orphans[0].Entries(), 3u);
    // While one instance has it before the user, no other instance offers it.
    EXPECT_TRUE(RecoveryJournal::FindOrphans(folder).empty());
    // The second's journal went on untouched.
    EXPECT_EQ(TapeOf(ReadJournal(second.JournalPath())), "4\r\n*\r\n2");
}

TEST_F(RecoveryJournalTest, AJournalLockedByALiveInstanceIsNeverOffered) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QDateTime time = QDateTime::currentDateTimeUtc();
    Journal(folder, QStringLiteral("held"), JournalBytes({Tape, QString(), time}));
    QLockFile live(folder + QStringLiteral("/held.lock"));
    // A stale time of 0 stops QLockFile from ever treating this lock as stale, so only a live
    // holder counts.
    live.setStaleLockTime(0);
    ASSERT_TRUE(live.tryLock(0));
    // However old its lock, a running instance keeps its journal.
    const struct timespec threeDaysAgo[2] = {{time.toSecsSinceEpoch() - 3 * 86400, 0},
                                             {time.toSecsSinceEpoch() - 3 * 86400, 0}};
    // Backdates both timestamps of the lock by three days (3 × 86400 s), showing that age alone
    // does not free a lock that a live instance holds.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder + QStringLiteral("/held.lock")),
                          threeDaysAgo, 0),
              0);
    EXPECT_TRUE(RecoveryJournal::FindOrphans(folder).empty());
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/held.journal")));
    // Once the lock is released, the same journal becomes an orphan.
    live.unlock();
    const std::vector<Orphan> orphans = RecoveryJournal::FindOrphans(folder);
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(TapeOf(orphans[0]), Tape);
}

TEST_F(RecoveryJournalTest, AnotherProcessIsOfferedOnlyOnceKilled) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("recovery"));
    QProcess child;
    // QProcess runs the program the macro names, with the folder as its only argument.
    child.start(QStringLiteral(QUORVANE_RECOVERY_CHILD), {folder});
    ASSERT_TRUE(child.waitForStarted(5000));
    QByteArray said;
    // Output can arrive in pieces, so it is gathered until a whole line is in.
    QUORVANE_ASSERT_EVENTUALLY((said += child.readAllStandardOutput()).contains('\n'), 10000);
    ASSERT_TRUE(said.startsWith("written ")) << said.toStdString();
    // Skips the eight characters of "written " to leave the journal path.
    const QString path = QString::fromLocal8Bit(said.mid(8).trimmed());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(RecoveryJournal::FindOrphans(folder).empty());

    // kill -9: its lock stays behind, naming a process that is gone.
    child.kill();
    ASSERT_TRUE(child.waitForFinished(5000));
    // The lock shares the journal's base name, with .journal replaced by .lock.
    const QString lock = path.chopped(int(std::strlen(".journal"))) + QStringLiteral(".lock");
    ASSERT_TRUE(QFile::exists(lock));
    // The temporary file of a write the kill cut short.
    WriteAll(path + QStringLiteral(".Ab3dE9"), "Quorvane recovery 1\r\nTi");
    std::vector<Orphan> orphans = RecoveryJournal::FindOrphans(folder);
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].Path, path);
    EXPECT_EQ(TapeOf(orphans[0]), "12\r\n+\r\n30");
    EXPECT_EQ(orphans[0].File, "/home/est/child.quorvane");
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".Ab3dE9")));
    // Discard should remove the journal and its lock, leaving the folder empty.
    RecoveryJournal::Discard(orphans[0]);
    EXPECT_EQ(FilesIn(folder), QStringList());
}

TEST_F(RecoveryJournalTest, AJournalThatCannotBeReadIsSetAsideWithAMessage) {
    QTemporaryDir dir;
    // A valid header, for the cases whose fault lies in the body.
    const QByteArray header = "Quorvane recovery 1\r\nTime: 2026-12-13T09:20:00.000Z\r\n\r\n";
    struct Case {
        const char* Name;
        QByteArray Bytes;
        const char* Reason;
    };
    // Each case names its own folder, the bytes of the one journal in it, and part of the reason
    // expected. The huge body is 20 KiB over MaxPastedBytes and the long one is 10 bytes under it,
    // so only the first is refused for size; the second is refused for its content.
    const std::vector<Case> cases = {
        {"binary", header + QByteArray("12\0+\0003", 7), "not a text file"},
        {"latin1",
         header + "1\xE9"
                  "2",
         "not a text file"},
        {"foreign", "Shopping list\r\nmilk\r\n", "not a whole Quorvane recovery journal"},
        {"noheader", "12\r\n+\r\n3", "not a whole Quorvane recovery journal"},
        {"cut", "Quorvane recovery 1\r\nTime: 2026-12-13T09:2", "not a whole"},
        {"badtime", "Quorvane recovery 1\r\nTime: yesterday\r\n\r\n12", "not a whole"},
        {"notape", header + "hello world", "calculation that Quorvane can read"},
        {"empty", QByteArray(), "not a whole"},
        {"huge", header + QByteArray(qsizetype(MaxPastedBytes) + 20 * 1024, '1'), "larger than"},
        {"long", header + QByteArray(qsizetype(MaxPastedBytes) - 10, 'x'),
         "calculation that Quorvane can read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString folder = dir.filePath(QString::fromLatin1(c.Name));
        const QString path = Journal(folder, QStringLiteral("j"), c.Bytes);
        std::vector<Orphan> orphans = RecoveryJournal::FindOrphans(folder);
        ASSERT_EQ(orphans.size(), 1u);
        const Orphan& bad = orphans[0];
        EXPECT_FALSE(bad.Readable());
        EXPECT_TRUE(bad.Reason.contains(QString::fromLatin1(c.Reason))) << bad.Reason.toStdString();
        // Setting aside appends .bad to the name, keeps the bytes unchanged, and leaves the orphan
        // holding no claim.
        EXPECT_EQ(bad.Path, path + QStringLiteral(".bad"));
        EXPECT_EQ(ReadAll(bad.Path), c.Bytes);
        EXPECT_FALSE(bad.Claim);
        const QString message = SetAsideText(bad);
        EXPECT_TRUE(message.contains(bad.Path)) << message.toStdString();
        EXPECT_TRUE(message.contains(bad.Reason)) << message.toStdString();
        // Set aside once: never offered or reported again, its lock gone.
        EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("j.journal.bad")});
        EXPECT_TRUE(RecoveryJournal::FindOrphans(folder).empty());
    }
}

TEST_F(RecoveryJournalTest, BadJournalsComeFirstThenTheRestNewestFirst) {
    QTemporaryDir dir;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Journal(dir.path(), QStringLiteral("old"), JournalBytes({"1", QString(), now.addDays(-2)}));
    Journal(dir.path(), QStringLiteral("new"), JournalBytes({"2", QString(), now}));
    Journal(dir.path(), QStringLiteral("bad"), "junk");
    Journal(dir.path(), QStringLiteral("mid"), JournalBytes({"3", QString(), now.addSecs(-60)}));
    const std::vector<Orphan> orphans = RecoveryJournal::FindOrphans(dir.path());
    std::vector<std::string> order;
    for (const Orphan& o : orphans)
        order.push_back(o.Readable() ? TapeOf(o) : "bad");
    // Unreadable journals come first, then the rest by journal time, newest first: 2 (now), 3 (a
    // minute ago), 1 (two days ago). Neither file names nor creation order affect this.
    EXPECT_EQ(order, (std::vector<std::string>{"bad", "2", "3", "1"}));
}

TEST_F(RecoveryJournalTest, AnUnwritableFolderCostsOneMessageAndNothingElse) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("state"));
    // A plain file where the folder should be blocks both that folder and any path beneath it.
    WriteAll(file, "a file where the state folder would be");
    struct Case {
        const char* Name;
        QString Folder;
        document::TapeWriter Writer;
        const char* Says;
    };
    const std::vector<Case> cases = {
        {"folder is a file", file, {}, "is a file, not a folder"},
        {"under a file", file + QStringLiteral("/quorvane/recovery"), {}, "is a file"},
        {"disk full", dir.filePath(QStringLiteral("full")),
         [](QIODevice&, const QByteArray&) { return false; }, "not all of it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RecoveryJournal journal(c.Folder, c.Writer, Quick);
        QSignalSpy failed(&journal, &RecoveryJournal::Failed);
        QSignalSpy written(&journal, &RecoveryJournal::Written);
        // Three rounds of change and wait, with Failed expected once over the journal's whole
        // life, not once per attempt.
        for (int round = 0; round < 3; ++round) {
            KeepTape(journal, Tape, QString(), true);
            // Three times the delay gives each round's write time to be attempted before the
            // journal is drained.
            QTest::qWait(3 * int(Quick.count()));
            journal.WaitForIdle();
        }
        journal.Clear();
        journal.WaitForIdle();
        // Delivers any queued signals before the spies are counted.
        QCoreApplication::processEvents();
        ASSERT_EQ(failed.count(), 1);
        const QString sentence = failed.at(0).at(0).toString();
        EXPECT_TRUE(sentence.contains(QString::fromLatin1(c.Says))) << sentence.toStdString();
        EXPECT_TRUE(sentence.endsWith(QLatin1Char('.'))) << sentence.toStdString();
        EXPECT_EQ(written.count(), 0);
        EXPECT_FALSE(QFile::exists(journal.JournalPath()));
    }
    EXPECT_EQ(ReadAll(file), "a file where the state folder would be");
    // The disk-full writer fails on every write, yet no temporary file may be left behind.
    EXPECT_EQ(FilesIn(dir.filePath(QStringLiteral("full"))), QStringList()); // no temporaries
}

TEST_F(RecoveryJournalTest, AWriteCutShortLeavesTheOldJournalWhole) {
    QTemporaryDir dir;
    auto halfway = std::make_shared<std::atomic<bool>>(false);
    auto journal = std::make_unique<RecoveryJournal>(
        dir.path(),
        [halfway](QIODevice& device, const QByteArray& bytes) {
            if (!*halfway)
                return device.write(bytes) == bytes.size();
            device.write(bytes.left(bytes.size() / 2));
            return false; // the power goes: never committed
        },
        Quick);
    QSignalSpy written(journal.get(), &RecoveryJournal::Written);
    QSignalSpy failed(journal.get(), &RecoveryJournal::Failed);
    KeepTape(*journal, Tape, QStringLiteral("/home/est/house.quorvane"), true);
    QUORVANE_ASSERT_EVENTUALLY(written.count() == 1, 5000);
    const QByteArray before = ReadAll(journal->JournalPath());

    *halfway = true;
    KeepTape(*journal, Tape + "\r\n*\r\n3", QStringLiteral("/home/est/house.quorvane"), true);
    QUORVANE_ASSERT_EVENTUALLY(failed.count() == 1, 5000);
    EXPECT_EQ(written.count(), 1);
    // The earlier journal stays byte for byte, so a failed write must not replace it.
    EXPECT_EQ(ReadAll(journal->JournalPath()), before);
    // Two files are expected, the journal and its lock, with no temporary left from the failed
    // write.
    EXPECT_EQ(FilesIn(dir.path()).size(), 2) << FilesIn(dir.path()).join(' ').toStdString();
    // Destroying without Clear leaves the older, whole journal to be found.
    journal.reset();
    const std::vector<Orphan> orphans = RecoveryJournal::FindOrphans(dir.path());
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(TapeOf(orphans[0]), Tape);
    EXPECT_EQ(orphans[0].File, "/home/est/house.quorvane");
}

TEST_F(RecoveryJournalTest, ABurstOfChangesIsWrittenOnceASecondAfterTheFirst) {
    QTemporaryDir dir;
    CountingWriter counter;
    // No delay is given, so this test measures the default delay.
    RecoveryJournal journal(dir.path(), counter.Writer());
    QSignalSpy written(&journal, &RecoveryJournal::Written);
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    // Five changes 150 ms apart span 750 ms, which is under the one second counted from the first
    // change, so nothing is written yet.
    for (int i = 1; i <= 5; ++i) {
        KeepTape(journal, std::to_string(i), QString(), true);
        QTest::qWait(150);
    }
    EXPECT_EQ(*counter.Count, 0); // 750 ms of changes, the first not yet a second old
    EXPECT_FALSE(QFile::exists(journal.JournalPath()));
    QUORVANE_ASSERT_EVENTUALLY(written.count() == 1, 5000);
    // Qt's coarse timers may fire up to 5% early.
    EXPECT_GE(sinceFirst.elapsed(), 950);
    EXPECT_LE(sinceFirst.elapsed(), 2000);
    EXPECT_EQ(*counter.Count, 1);
    // Only the last tape, 5, is written, because the burst collapses into a single write.
    EXPECT_EQ(TapeOf(ReadJournal(journal.JournalPath())), "5");
    // Nothing is written while nothing changes.
    QTest::qWait(1300);
    EXPECT_EQ(*counter.Count, 1);
    // After the write, with nothing changed since, no write is left waiting.
    EXPECT_FALSE(journal.WritePending());
}

// Steady typing never pauses for a second: the journal keeps up with it all the same, never
// more than a second behind and never more often than once a second.
TEST_F(RecoveryJournalTest, SteadyTypingIsJournaledEverySecond) {
    QTemporaryDir dir;
    CountingWriter counter;
    // A 400 ms delay against changes every 180 ms. If each change restarted the delay, no write
    // would come until typing stopped; the test expects writes throughout.
    RecoveryJournal journal(dir.path(), counter.Writer(), 400ms);
    QSignalSpy written(&journal, &RecoveryJournal::Written);
    std::vector<qint64> writes;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&journal, &RecoveryJournal::Written, &journal,
                     [&] { writes.push_back(clock.elapsed()); });
    for (int i = 1; i <= 20; ++i) {
        KeepTape(journal, std::to_string(i), QString(), true);
        QTest::qWait(180);
    }
    // Waits for any write still in progress before the timings are read.
    journal.WaitForIdle();
    // 3.6 s of changes 180 ms apart: a write about every 400-540 ms, none before 380 ms.
    ASSERT_GE(writes.size(), 5u);
    EXPECT_LE(writes.size(), 10u);
    // 380 rather than 400, because Qt's coarse timers may fire up to 5% early (400 × 0.95).
    EXPECT_GE(writes.front(), 380);
    EXPECT_LE(writes.front(), 1000);
    for (std::size_t i = 1; i < writes.size(); ++i)
        EXPECT_GE(writes[i] - writes[i - 1], 380) << "write " << i;
    // The tapes are the change numbers 1 to 20, so the last tape written shows how far the journal
    // kept up.
    const int last = std::stoi(TapeOf(ReadJournal(journal.JournalPath())));
    EXPECT_GE(last, 15); // at most about a write's delay behind the typing
}

// Given a source, the journal reads the tape once, when it writes it, and not at each change;
// what is left to read when its owner goes is read before the owner's tape is gone.
TEST_F(RecoveryJournalTest, ASourceIsReadOnlyWhenTheJournalIsWritten) {
    QTemporaryDir dir;
    int reads = 0;
    std::string tape = "1";
    // Counts each read and returns whatever tape holds at that moment, so the test can tell when,
    // and how often, the journal read it.
    const auto source = [&] {
        ++reads;
        return JournalTape{tape, QStringLiteral("/tmp/roof.quorvane"), {}};
    };
    {
        RecoveryJournal journal(dir.path(), {}, std::chrono::milliseconds(200));
        QSignalSpy written(&journal, &RecoveryJournal::Written);
        for (const char* text : {"1", "1\r\n+", "1\r\n+\r\n2"}) {
            tape = text;
            // Three changes within the 200 ms delay. The test expects no read at any change, only
            // at the write.
            journal.Changed(source, true);
        }
        EXPECT_EQ(reads, 0);
        QUORVANE_ASSERT_EVENTUALLY(written.count() == 1, 5000);
        // One read for one write, and that read saw the last of the three tapes.
        EXPECT_EQ(reads, 1);
        const Orphan written1 = ReadJournal(journal.JournalPath());
        EXPECT_EQ(TapeOf(written1), "1\r\n+\r\n2");
        EXPECT_EQ(written1.File, "/tmp/roof.quorvane");
        // A change left to write when the owner goes: read at once, written as the journal goes.
        tape = "7";
        journal.Changed(source, true);
        // TakeSource reads the pending change now, while tape is still 7. The later change to
        // "gone" and the unchanged count show that the source is not called again.
        journal.TakeSource();
        tape = "gone";
        EXPECT_EQ(reads, 2);
    }
    EXPECT_EQ(reads, 2);
    // The destructor wrote the pending 7 without another read.
    const QStringList left = QDir(dir.path()).entryList({QStringLiteral("*.journal")});
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(TapeOf(ReadJournal(dir.filePath(left[0]))), "7");
}

TEST_F(RecoveryJournalTest, ATapeThatNeedsNoJournalDeletesIt) {
    QTemporaryDir dir;
    CountingWriter counter;
    RecoveryJournal journal(dir.path(), counter.Writer(), Quick);
    QSignalSpy written(&journal, &RecoveryJournal::Written);
    KeepTape(journal, Tape, QStringLiteral("/home/est/a.quorvane"), true);
    QUORVANE_ASSERT_EVENTUALLY(written.count() == 1, 5000);
    ASSERT_TRUE(QFile::exists(journal.JournalPath()));
    // Undone back to what is saved.
    KeepTape(journal, "12", QStringLiteral("/home/est/a.quorvane"), false);
    QUORVANE_ASSERT_EVENTUALLY(!QFile::exists(journal.JournalPath()), 5000);
    // A change taken back before its write is never written.
    KeepTape(journal, Tape, QString(), true);
    // A change that needs a journal, followed within the delay by one that does not, so the count
    // stays at the first write's 1.
    KeepTape(journal, "0", QString(), false);
    QTest::qWait(5 * int(Quick.count()));
    journal.WaitForIdle();
    EXPECT_EQ(*counter.Count, 1);
    EXPECT_FALSE(QFile::exists(journal.JournalPath()));
}

TEST_F(RecoveryJournalTest, ClearDeletesTheJournalAndDropsAChangeNotYetWritten) {
    QTemporaryDir dir;
    CountingWriter counter;
    auto journal = std::make_unique<RecoveryJournal>(dir.path(), counter.Writer(), Quick);
    QSignalSpy written(journal.get(), &RecoveryJournal::Written);
    KeepTape(*journal, Tape, QString(), true);
    QUORVANE_ASSERT_EVENTUALLY(written.count() == 1, 5000);
    KeepTape(*journal, Tape + "\r\n+\r\n1", QString(), true);
    // Clear runs before the pending write fires, so the queued change is dropped and the counter
    // stays at 1.
    journal->Clear();
    journal.reset(); // a normal close: the window clears, then goes
    EXPECT_EQ(*counter.Count, 1);
    EXPECT_EQ(FilesIn(dir.path()), QStringList());
    EXPECT_TRUE(RecoveryJournal::FindOrphans(dir.path()).empty());
}

TEST_F(RecoveryJournalTest, GoingWithoutClearKeepsTheLastChange) {
    QTemporaryDir dir;
    CountingWriter counter;
    QString path;
    {
        // An hour's delay keeps any write from happening while the journal lives.
        RecoveryJournal journal(dir.path(), counter.Writer(), std::chrono::hours(1));
        KeepTape(journal, Tape, QStringLiteral("/home/est/a.quorvane"), true);
        path = journal.JournalPath();
        EXPECT_FALSE(QFile::exists(path));
    }
    // Destruction without Clear writes the pending change once, leaving it for FindOrphans.
    EXPECT_EQ(*counter.Count, 1);
    const std::vector<Orphan> orphans = RecoveryJournal::FindOrphans(dir.path());
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].Path, path);
    EXPECT_EQ(TapeOf(orphans[0]), Tape);
}

TEST_F(RecoveryJournalTest, TheFolderIsMadeWithMode0700) {
    QTemporaryDir dir;
    const QString made = dir.filePath(QStringLiteral("state/quorvane/recovery"));
    const QString kept = dir.filePath(QStringLiteral("kept"));
    ASSERT_TRUE(QDir().mkdir(kept));
    // An existing folder at 0755 is expected to be tightened too, not only folders the journal
    // creates.
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0755), 0);
    for (const QString& folder : {made, kept}) {
        RecoveryJournal journal(folder, {}, Quick);
        QSignalSpy written(&journal, &RecoveryJournal::Written);
        KeepTape(journal, Tape, QString(), true);
        QUORVANE_ASSERT_EVENTUALLY(written.count() == 1, 5000);
        EXPECT_EQ(ModeOf(folder), 0700) << folder.toStdString();
    }
    // Each parent created along the way, not just the last, should get 0700.
    EXPECT_EQ(ModeOf(dir.filePath(QStringLiteral("state/quorvane"))), 0700);
    EXPECT_EQ(ModeOf(dir.filePath(QStringLiteral("state"))), 0700);
}

// A folder others may write in, or another user's, could hold anyone's journal: nothing is
// kept there and nothing found there is offered; the status line names the folder once.
TEST_F(RecoveryJournalTest, AFolderOthersCouldWriteInIsNeverUsed) {
    QTemporaryDir dir;
    const QByteArray journal = JournalBytes(
        {Tape, QStringLiteral("/home/est/f.quorvane"), QDateTime::currentDateTimeUtc()});
    struct Case {
        const char* What;
        int Mode;
        bool OtherOwner;
        const char* Says;
    };
    const Case cases[] = {
        {"mode 0777", 0777, false, "others may write in the folder"},
        {"mode 0770", 0770, false, "others may write in the folder"},
        {"another user's", 0700, true, "the folder belongs to another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const QString folder = dir.filePath(QString::fromLatin1(c.What));
        Journal(folder, QStringLiteral("planted"), journal);
        // The mode is set after the journal is planted, so the folder is already loose before any
        // search.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode_t(c.Mode)), 0);
        if (c.OtherOwner) {
            // Changing an owner needs root, so without root this case is skipped.
            if (::geteuid() != 0)
                continue; // only root can make a folder another user's
            ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
        }
        EXPECT_TRUE(RecoveryJournal::FindOrphans(folder).empty());
        RecoveryJournal mine(folder, {}, Quick);
        QSignalSpy failed(&mine, &RecoveryJournal::Failed);
        QSignalSpy kept(&mine, &RecoveryJournal::KeptChanged);
        KeepTape(mine, Tape, QString(), true);
        QUORVANE_ASSERT_EVENTUALLY(failed.count() == 1, 5000);
        // The message quotes the folder in native separators and ends with the case's reason.
        EXPECT_EQ(failed.at(0).at(0).toString(),
                  QStringLiteral("No recovery journal can be kept in %1: %2.")
                      .arg(QDir::toNativeSeparators(folder), QString::fromLatin1(c.Says)));
        ASSERT_EQ(kept.count(), 1);
        // KeptChanged fires once, carrying false, and Kept() agrees.
        EXPECT_FALSE(kept.at(0).at(0).toBool());
        EXPECT_FALSE(mine.Kept());
        EXPECT_FALSE(QFile::exists(mine.JournalPath()));
        EXPECT_EQ(ModeOf(folder), c.Mode); // left as it was
    }
}

TEST_F(RecoveryJournalTest, JournalsAreMadePrivateAndOnlyPrivateOnesAreOffered) {
    QTemporaryDir dir;
    {
        RecoveryJournal mine(dir.path(), {}, Quick);
        QSignalSpy written(&mine, &RecoveryJournal::Written);
        KeepTape(mine, Tape, QString(), true);
        QUORVANE_ASSERT_EVENTUALLY(written.count() == 1, 5000);
        // A journal this instance writes is readable and writable by its owner alone.
        EXPECT_EQ(ModeOf(mine.JournalPath()), 0600);
    }
    ASSERT_EQ(RecoveryJournal::FindOrphans(dir.path()).size(), 1u);
    const QByteArray bytes = JournalBytes(
        {Tape, QStringLiteral("/home/est/f.quorvane"), QDateTime::currentDateTimeUtc()});
    const QString writable = Journal(dir.path(), QStringLiteral("writable"), bytes);
    // A world-writable journal planted beside the private one.
    ASSERT_EQ(::chmod(QFile::encodeName(writable).constData(), 0666), 0);
    // As root, a journal owned by another user is planted too.
    if (::geteuid() == 0) {
        const QString others = Journal(dir.path(), QStringLiteral("others"), bytes);
        ASSERT_EQ(::chown(QFile::encodeName(others).constData(), 65534, 65534), 0);
    }
    const std::vector<Orphan> orphans = RecoveryJournal::FindOrphans(dir.path());
    ASSERT_EQ(orphans.size(), 1u); // this user's own, and no other
    // The empty file field marks the one offered as this instance's own journal, which was written
    // with no file, not one of the planted journals that name a file.
    EXPECT_TRUE(orphans[0].File.isEmpty());
    EXPECT_TRUE(QFile::exists(writable)); // not this instance's to delete either
}

// The question says when the journal's file has changed on disk since the tape was kept.
TEST_F(RecoveryJournalTest, TheQuestionSaysWhenTheFileChangedSinceTheJournal) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("roof.quorvane"));
    // The file's modification time is now. An orphan time a minute earlier means the file changed
    // after the tape was kept; a minute later means it did not.
    WriteAll(file, "4");
    Orphan orphan;
    orphan.Content.Kind = PasteKind::Tape;
    orphan.Content.Entries.assign(1, FreshEntry());
    orphan.File = file;
    orphan.Time = QDateTime::currentDateTimeUtc().addSecs(-60);
    EXPECT_TRUE(RecoveryQuestionText(orphan).endsWith(
        QStringLiteral("\r\nThe file has changed on disk since this tape was kept.")));
    orphan.Time = QDateTime::currentDateTimeUtc().addSecs(60);
    // Otherwise the text ends with the file line, showing the path in native separators.
    EXPECT_TRUE(RecoveryQuestionText(orphan).endsWith(QDir::toNativeSeparators(file)));
}

TEST_F(RecoveryJournalTest, NothingIsMadeUntilATapeNeedsAJournal) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("recovery"));
    {
        RecoveryJournal journal(folder, {}, Quick);
        // Only a tape that needs no journal, then Clear. Neither step may create the folder.
        KeepTape(journal, "0", QString(), false);
        journal.Clear();
        QTest::qWait(3 * int(Quick.count()));
        journal.WaitForIdle();
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(RecoveryJournalTest, AdoptMakesTheOrphanThisInstancesJournal) {
    QTemporaryDir dir;
    const QDateTime time = QDateTime::currentDateTimeUtc().addSecs(-600);
    const QString old = Journal(dir.path(), QStringLiteral("gone"),
                                JournalBytes({Tape, QStringLiteral("/home/est/h.quorvane"), time}));
    std::vector<Orphan> orphans = RecoveryJournal::FindOrphans(dir.path());
    ASSERT_EQ(orphans.size(), 1u);
    {
        RecoveryJournal journal(dir.path(), {}, Quick);
        // Adopt should move the orphan's journal to this instance's path and release its claim.
        ASSERT_TRUE(journal.Adopt(orphans[0]));
        EXPECT_FALSE(QFile::exists(old));
        EXPECT_FALSE(orphans[0].Claim);
        EXPECT_EQ(TapeOf(ReadJournal(journal.JournalPath())), Tape);
        // This instance runs: its journal is offered to no one.
        EXPECT_TRUE(RecoveryJournal::FindOrphans(dir.path()).empty());
        // Clear removes the journal, and destruction removes the lock, leaving the folder empty.
        journal.Clear();
    }
    EXPECT_EQ(FilesIn(dir.path()), QStringList());
}

TEST_F(RecoveryJournalTest, AdoptThatCannotMoveTheJournalLeavesTheOrphanAsItWas) {
    QTemporaryDir dir;
    const QString orphans = dir.filePath(QStringLiteral("orphans"));
    const QString old = Journal(orphans, QStringLiteral("gone"),
                                JournalBytes({Tape, QString(), QDateTime::currentDateTimeUtc()}));
    const QString file = dir.filePath(QStringLiteral("state"));
    WriteAll(file, "not a folder");
    std::vector<Orphan> found = RecoveryJournal::FindOrphans(orphans);
    ASSERT_EQ(found.size(), 1u);
    // The folder path is a plain file, so the journal cannot be moved there.
    RecoveryJournal journal(file, {}, Quick);
    QSignalSpy failed(&journal, &RecoveryJournal::Failed);
    EXPECT_FALSE(journal.Adopt(found[0]));
    // A second failed Adopt adds no second Failed signal.
    EXPECT_FALSE(journal.Adopt(found[0]));
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(found[0].Path, old);
    // The orphan keeps its path, its claim and its journal, as though no adoption had been tried.
    EXPECT_TRUE(found[0].Claim);
    EXPECT_EQ(TapeOf(ReadJournal(old)), Tape);
}

TEST_F(RecoveryJournalTest, LocksLeftWithoutAJournalAreCleanedAndLiveOnesKept) {
    QTemporaryDir dir;
    // An instance on this machine that ended before it wrote a journal, and one that runs.
    QProcess ended;
    // true exits at once, so the process id it had belongs to a process that has ended.
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted(5000));
    const QByteArray pid = QByteArray::number(ended.processId());
    ASSERT_TRUE(ended.waitForFinished(5000));
    // A lock file in QLockFile's layout (process id, application name, host) that names the ended
    // process, with no journal beside it.
    WriteAll(dir.filePath(QStringLiteral("ended.lock")),
             pid + "\nquorvane\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    QLockFile live(dir.filePath(QStringLiteral("live.lock")));
    live.setStaleLockTime(0);
    ASSERT_TRUE(live.tryLock(0));
    EXPECT_TRUE(RecoveryJournal::FindOrphans(dir.path()).empty());
    // Only the live lock remains. The dead one is removed even though it had no journal to offer.
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("live.lock")});
}

TEST_F(RecoveryJournalTest, DiscardDeletesTheJournalAndItsLock) {
    QTemporaryDir dir;
    Journal(dir.path(), QStringLiteral("gone"),
            JournalBytes({Tape, QString(), QDateTime::currentDateTimeUtc()}));
    std::vector<Orphan> orphans = RecoveryJournal::FindOrphans(dir.path());
    ASSERT_EQ(orphans.size(), 1u);
    // Finding the orphan creates its lock beside it, although the planted journal had none.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("gone.lock"))));
    RecoveryJournal::Discard(orphans[0]);
    EXPECT_EQ(FilesIn(dir.path()), QStringList());
}

TEST_F(RecoveryJournalTest, TheQuestionNamesTheTimeTheEntriesAndTheFile) {
    Orphan orphan;
    orphan.Time = QDateTime::fromString(QStringLiteral("2026-12-13T23:40:00Z"), Qt::ISODate);
    orphan.Content.Kind = PasteKind::Tape;
    const QString ask = QStringLiteral("Quorvane closed before this tape was saved. Recover it?");
    struct Case {
        std::size_t Entries;
        QString File;
        QTimeZone Zone;
        QString Expected;
    };
    // 23:40 UTC shifted +2 h crosses midnight into 14 December at 01:40, and −5 h gives 18:40.
    // Counts are grouped with commas, as in 32,767, and the file line appears only when a file is
    // set.
    const std::vector<Case> cases = {
        {1, QString(), QTimeZone::utc(),
         ask + "\r\n\r\nLast changed: 13 December 2026, 23:40\r\nEntries: 1"},
        {201, QStringLiteral("/home/est/house.quorvane"), QTimeZone(2 * 3600),
         ask + "\r\n\r\nLast changed: 14 December 2026, 01:40\r\nEntries: 201\r\n"
               "File: /home/est/house.quorvane"},
        {32767, QString(), QTimeZone(-5 * 3600),
         ask + "\r\n\r\nLast changed: 13 December 2026, 18:40\r\nEntries: 32,767"},
    };
    for (const Case& c : cases) {
        orphan.Content.Entries.assign(c.Entries, FreshEntry());
        orphan.File = c.File;
        EXPECT_EQ(RecoveryQuestionText(orphan, c.Zone), c.Expected);
    }
}

TEST_F(RecoveryJournalTest, TheQuestionOffersRecoverByDefaultAndDiscard) {
    Orphan orphan;
    orphan.Time = QDateTime::currentDateTimeUtc();
    // Parsed from Tape, so the question reports Entries: 3.
    orphan.Content = ReadPastedText(Tape);
    orphan.File = QStringLiteral("/home/est/house.quorvane");
    QString seenText;
    QString seenTitle;
    QString defaultButton;
    ModalWatch watch;
    watch.Expect([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        // Records the default button before clicking Recover on the first of the two questions.
        ClickButton(QStringLiteral("Recover"), &seenText, &seenTitle)(modal);
    });
    watch.Expect(ClickButton(QStringLiteral("Discard")));
    EXPECT_EQ(AskRecover(nullptr, RecoveryQuestionText(orphan)), RecoverAnswer::Recover);
    EXPECT_EQ(AskRecover(nullptr, RecoveryQuestionText(orphan)), RecoverAnswer::Discard);
    EXPECT_EQ(watch.Handled(), 2);
    EXPECT_EQ(defaultButton, "Recover");
    EXPECT_EQ(seenTitle, "Quorvane");
    QString expected = RecoveryQuestionText(orphan);
    // The box is expected to show CR LF as LF, so the expected text is converted the same way.
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(seenText, expected);
    EXPECT_TRUE(seenText.contains(QStringLiteral("Entries: 3")));
}

TEST(RecoveryFolderTest, FollowsXdgStateHome) {
    // The variable is saved so later tests see the environment they started with.
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/var/tmp/st");
    EXPECT_EQ(DefaultRecoveryFolder(), "/var/tmp/st/quorvane/recovery");
    qputenv("XDG_STATE_HOME", "relative/st"); // not absolute: ignored
    EXPECT_EQ(DefaultRecoveryFolder(), QDir::homePath() + "/.local/state/quorvane/recovery");
    qunsetenv("XDG_STATE_HOME");
    EXPECT_EQ(DefaultRecoveryFolder(), QDir::homePath() + "/.local/state/quorvane/recovery");
    // A variable that was unset stays unset, because qunsetenv already ran.
    if (!saved.isNull())
        qputenv("XDG_STATE_HOME", saved);
}

} // namespace
} // namespace quorvane::ui
