/*
 * Tests ReadTapeFile, whose result carries a Reason that is empty on success, the parsed Content
 * with its Entries, and a Stamp of the file. It checks three things: anything that is not a
 * regular file is refused and named by its kind, a leading byte order mark is skipped when parsing
 * but counted in the stamp, and a file whose name is not UTF-8 can still be opened.
 */
#include "document/TapeFile.h"
#include "document/FileName.h"
#include "support/DiskFaults.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quorvane::document {
namespace {

using quorvane::testing::WriteAll;

// A listening Unix socket at `path`, as a program's would be; closed with the object.
struct Socket {
    explicit Socket(const QByteArray& path) : Fd(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copying at most one byte less than the buffer leaves the last byte of the zeroed address
        // as the terminator, so an over-long path is cut rather than left unterminated.
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        // Bound stays false if either creating the socket or binding it fails, and the test
        // asserts on it before relying on the socket file.
        Bound = Fd >= 0 && ::bind(Fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Socket() {
        if (Fd >= 0)
            ::close(Fd);
    }
    int Fd;
    bool Bound = false;
};

TEST(TapeFileTest, WhatIsNoRegularFileIsNamedForWhatItIs) {
    QTemporaryDir dir;
    const QByteArray socketPath = QFile::encodeName(dir.filePath(QStringLiteral("s")));
    Socket socket(socketPath);
    ASSERT_TRUE(socket.Bound);
    struct Case {
        QString Path;
        QString Reason;
    };
    const Case cases[] = {
        {FilePathFromBytes(socketPath), QStringLiteral("it is a socket, not a file")},
        {dir.path(), QStringLiteral("it is a folder, not a file")},
        {QStringLiteral("/dev/null"), QStringLiteral("it is a device, not a file")},
        {dir.filePath(QStringLiteral("none")), QStringLiteral("the file does not exist")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        EXPECT_EQ(ReadTapeFile(c.Path).Reason, c.Reason);
    }
}

TEST(TapeFileTest, AByteOrderMarkIsReadAndIgnored) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bom.quorvane"));
    WriteAll(path, "\xEF\xBB\xBF"
                   "12\r\n+\r\n3");
    const TapeFileContent read = ReadTapeFile(path);
    ASSERT_EQ(read.Reason, QString());
    ASSERT_EQ(read.Content.Entries.size(), 3u);
    // The digits "12" come back as "012", the same form as "07" for "7" in the next test.
    EXPECT_EQ(read.Content.Entries[0].XText, "012");
    // The stamp is of the file as it is on disk, mark and all.
    ASSERT_TRUE(read.Stamp);
    // The 11 bytes are the 3 bytes of the mark plus the 8 bytes of "12\r\n+\r\n3".
    EXPECT_EQ(read.Stamp->Size, 11);
    EXPECT_EQ(read.Stamp->Hash, ContentHash("\xEF\xBB\xBF"
                                            "12\r\n+\r\n3"));
}

TEST(TapeFileTest, ANameThatIsNoUtf8Opens) {
    QTemporaryDir dir;
    const QByteArray name = QFile::encodeName(dir.path()) + "/\xff\xfe.quorvane";
    // The file is created through fopen with the raw bytes, so its name on disk is exactly those
    // bytes and not something Qt has re-encoded.
    FILE* raw = std::fopen(name.constData(), "wb");
    ASSERT_NE(raw, nullptr);
    std::fputs("7", raw);
    std::fclose(raw);
    const TapeFileContent read = ReadTapeFile(FilePathFromBytes(name));
    EXPECT_EQ(read.Reason, QString());
    ASSERT_EQ(read.Content.Entries.size(), 1u);
    EXPECT_EQ(read.Content.Entries[0].XText, "07");
}

} // namespace
} // namespace quorvane::document
