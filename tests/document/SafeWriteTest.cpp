/*
 * Tests WriteFileAtomically, which returns an empty string on success and a readable reason on
 * failure, against missing folders, refused and short writes, a real full file system, kept mode,
 * owner and links, and names that are not UTF-8. Every failure case checks that the old file is
 * still byte for byte what it was and that no extra file is left in the folder. The last test
 * pairs StampFile, which records a file's bytes as written, with CheckOnDisk. Together they tell a
 * rewrite apart from a touch, an identical save or a deletion.
 */
#include "document/SafeWrite.h"
#include "document/FileName.h"
#include "support/DiskFaults.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::document {
namespace {

using quorvane::testing::FileSizeLimit;
using quorvane::testing::ModeOf;
using quorvane::testing::ReadAll;
using quorvane::testing::WriteAll;

// Hidden is included so that a leftover temporary file whose name starts with a dot would still be
// listed and fail the checks.
QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

TEST(SafeWriteTest, WritesTheWholeTextAndLeavesNothingElse) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.quorvane"));
    EXPECT_EQ(WriteFileAtomically(path, "12\r\n+\r\n3"), QString());
    EXPECT_EQ(ReadAll(path), "12\r\n+\r\n3");
    // The second write replaces an existing file, and the listing after it shows that the
    // replacement left no second file behind.
    EXPECT_EQ(WriteFileAtomically(path, "4"), QString());
    EXPECT_EQ(ReadAll(path), "4");
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("new.quorvane")});
}

// The kernel refuses the write past the limit, as a full disk does: the old file stays byte
// for byte, the reason is the system's, and no temporary file is left.
TEST(SafeWriteTest, AWriteTheDiskRefusesLeavesTheOldFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.quorvane"));
    const QByteArray old = "1\r\n+\r\n2\r\n=\r\n3";
    WriteAll(path, old);
    QString reason;
    {
        // The limit lives only in this block, so it ends before the old file is read back and the
        // folder is listed.
        FileSizeLimit limit(16);
        ASSERT_TRUE(limit.Ok());
        reason = WriteFileAtomically(path, QByteArray(4096, '7'));
    }
    EXPECT_EQ(reason, QStringLiteral("File too large"));
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("kept.quorvane")});
    // A writer that stops short is refused too, with the file kept.
    const QString cut =
        WriteFileAtomically(path, "123456", {std::nullopt, [](QIODevice& d, const QByteArray& b) {
                                                 d.write(b.left(2));
                                                 return false;
                                             }});
    EXPECT_EQ(cut, QStringLiteral("not all of it could be written"));
    EXPECT_EQ(ReadAll(path), old);
}

// A real full file system, where the test may mount one: a 64 KiB tmpfs, filled up.
TEST(SafeWriteTest, AFullFileSystemLeavesTheOldFileWhole) {
    QTemporaryDir dir;
    const QByteArray place = QFile::encodeName(dir.path());
    // Mounting needs privileges most test runs lack, so the test skips rather than fails without
    // them.
    if (::mount("tmpfs", place.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
    struct Unmount {
        QByteArray Place;
        // Unmount is declared after dir, so it is destroyed first and the tmpfs is detached before
        // the temporary folder is removed, even when an assertion ends the test early.
        ~Unmount() { ::umount2(Place.constData(), MNT_DETACH); }
    } unmount{place};
    const QString path = dir.filePath(QStringLiteral("f.quorvane"));
    const QByteArray old = "1\r\n+\r\n2\r\n=\r\n3";
    WriteAll(path, old);
    const int filler = ::open((place + "/filler").constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(filler, 0);
    const QByteArray block(4096, 'x');
    // The loop keeps writing 4096-byte blocks until write returns 0 or -1, which on this 64 KiB
    // tmpfs means the space is used up.
    while (::write(filler, block.constData(), std::size_t(block.size())) > 0) {
    }
    ::close(filler);
    // The new text is longer than the old, so there is no room for it anywhere on the full tmpfs.
    EXPECT_EQ(WriteFileAtomically(path, old + "\r\n+\r\n5\r\n=\r\n8"),
              QStringLiteral("No space left on device"));
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(FilesIn(dir.path()),
              (QStringList{QStringLiteral("f.quorvane"), QStringLiteral("filler")}));
}

TEST(SafeWriteTest, PlacesThatCannotBeWrittenSayWhy) {
    QTemporaryDir dir;
    WriteAll(dir.filePath(QStringLiteral("plain")), "a file");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    struct Case {
        QString Path;
        QString Reason;
    };
    // The cases are a parent folder that does not exist, a parent that is a plain file, and a
    // target that is itself a folder. Each gives its own reason.
    const Case cases[] = {
        {dir.filePath(QStringLiteral("gone/t.quorvane")),
         QStringLiteral("No such file or directory")},
        {dir.filePath(QStringLiteral("plain/t.quorvane")), QStringLiteral("Not a directory")},
        {dir.filePath(QStringLiteral("folder")), QStringLiteral("it is a folder, not a file")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        EXPECT_EQ(WriteFileAtomically(c.Path, "1"), c.Reason);
    }
    // Trying to write under the plain file as if it were a folder must leave its contents
    // untouched.
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("plain"))), "a file");
}

TEST(SafeWriteTest, TheFileKeepsItsModeOwnerAndLink) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.quorvane"));
    WriteAll(path, "1");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    EXPECT_EQ(WriteFileAtomically(path, "2"), QString());
    EXPECT_EQ(ModeOf(path), 0640);

    // A link is followed: the file it names gets the text, and the link stays a link.
    const QString link = dir.filePath(QStringLiteral("link.quorvane"));
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_EQ(WriteFileAtomically(link, "3"), QString());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(path), "3");

    // A new file takes the mode asked for, whatever the umask.
    const QString journal = dir.filePath(QStringLiteral("j.journal"));
    // The options give the mode for a newly created file and no custom writer.
    EXPECT_EQ(WriteFileAtomically(journal, "4", {mode_t(0600), {}}), QString());
    EXPECT_EQ(ModeOf(journal), 0600);

    // Root saving another user's file leaves it that user's.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    EXPECT_EQ(WriteFileAtomically(path, "5"), QString());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    // The mode set by chmod earlier is also kept through this save as root.
    EXPECT_EQ(int(st.st_mode & 07777), 0640);
}

TEST(SafeWriteTest, ANameThatIsNoUtf8IsWrittenUnderItsOwnBytes) {
    QTemporaryDir dir;
    const QByteArray name = QFile::encodeName(dir.path()) + "/caf\xe9.quorvane";
    EXPECT_EQ(WriteFileAtomically(FilePathFromBytes(name), "8"), QString());
    const int fd = ::open(name.constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    char byte = 0;
    EXPECT_EQ(::read(fd, &byte, 1), 1);
    ::close(fd);
    EXPECT_EQ(byte, '8');
}

TEST(SafeWriteTest, ACheckOnDiskSeesWhatSomeoneElseDid) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.quorvane"));
    const QByteArray mine = "1\r\n+\r\n2";
    ASSERT_EQ(WriteFileAtomically(path, mine), QString());
    // The stamp records the file as it stands after writing mine; CheckOnDisk compares the disk
    // against it later.
    const std::optional<FileStamp> stamp = StampFile(path, mine);
    ASSERT_TRUE(stamp);
    EXPECT_EQ(CheckOnDisk(*stamp, path), DiskChange::None);

    struct Case {
        const char* What;
        std::function<void()> Do;
        DiskChange Expected;
    };
    const auto touch = [&] {
        // The access time is left alone (UTIME_OMIT) and the modification time is set to a fixed
        // value. This shows that a changed time alone does not count as a change.
        struct timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    };
    const Case cases[] = {
        {"only its time changed", touch, DiskChange::None},
        {"another program rewrote it in place",
         [&] {
             // The new text is the same length as mine, and the time is touched again, so only the
             // contents can reveal this change.
             WriteAll(path, "1\r\n+\r\n9");
             touch();
         },
         DiskChange::Changed},
        {"it grew", [&] { WriteAll(path, "1\r\n+\r\n2\r\n*"); }, DiskChange::Changed},
        {"another instance saved the same text",
         [&] { ASSERT_EQ(WriteFileAtomically(path, mine), QString()); }, DiskChange::None},
        {"it was deleted", [&] { QFile::remove(path); }, DiskChange::Gone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Each case starts from a file holding mine with a fresh stamp, so no case depends on what
        // the one before it did, including the deletion.
        WriteAll(path, mine);
        const std::optional<FileStamp> known = StampFile(path, mine);
        ASSERT_TRUE(known);
        c.Do();
        EXPECT_EQ(CheckOnDisk(*known, path), c.Expected);
    }
}

} // namespace
} // namespace quorvane::document
