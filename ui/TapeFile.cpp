#include "ui/TapeFile.h"

#include "presentation/TapeReader.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::ui {
namespace {

// What a path that is no regular file is, for the reason a file is refused.
QString KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a named pipe, not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a file");
    return QStringLiteral("it is not a regular file");
}

// Opens `path` for reading if it is a regular file. Opening does not wait: a named pipe with no
// writer, or a device, would hold the window up for good in a plain open. The file descriptor,
// or -1 with the reason.
int OpenRegularFile(const QString& path, QString& reason) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        reason = errno == ENOENT ? QStringLiteral("the file does not exist")
                                 : QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        reason = KindOf(status.st_mode);
        ::close(fd);
        return -1;
    }
    // A regular file reads as it always does; blocking again is only tidy.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

TapeFileContent ReadTapeFile(const QString& path) {
    TapeFileContent read;
    const int fd = OpenRegularFile(path, read.Reason);
    if (fd < 0)
        return read;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        read.Reason = file.errorString();
        ::close(fd);
        return read;
    }
    // Read one byte past the limit, so that a file that grows while it is read is refused too.
    const QByteArray bytes = file.read(static_cast<qint64>(MaxPastedBytes) + 1);
    if (file.error() != QFileDevice::NoError) {
        read.Reason = file.errorString();
        return read;
    }
    if (bytes.size() > static_cast<qsizetype>(MaxPastedBytes)) {
        read.Reason = QStringLiteral("it is larger than %1 MiB, more than a tape can hold")
                          .arg(MaxPastedBytes >> 20);
        return read;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(bytes);
    if (bytes.contains('\0') || utf8.hasError()) {
        read.Reason = QStringLiteral("it is not a text file");
        return read;
    }
    return ReadTapeText(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

TapeFileContent ReadTapeText(std::string_view text) {
    TapeFileContent read;
    read.Content = ReadPastedText(text);
    switch (read.Content.Kind) {
    case PasteKind::Unreadable:
        read.Reason = QStringLiteral("it holds no number or calculation that Quorvane can read");
        break;
    case PasteKind::TooLong:
        read.Reason = QStringLiteral("its calculation has more entries than the tape can hold");
        break;
    case PasteKind::Number:
        // Opened, a number is a whole tape of one number.
        read.Content.Kind = PasteKind::Tape;
        break;
    case PasteKind::Tape:
        break;
    }
    return read;
}

QString WriteTapeFile(const QString& path, const QByteArray& bytes, const TapeWriter& writer) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const bool written =
        writer ? writer(file, bytes) : file.write(bytes) == static_cast<qint64>(bytes.size());
    if (!written) {
        QString reason = file.errorString();
        if (reason.isEmpty() || file.error() == QFileDevice::NoError)
            reason = QStringLiteral("not all of it could be written");
        file.cancelWriting();
        file.commit(); // discards the temporary file; the old one is untouched
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace quorvane::ui
