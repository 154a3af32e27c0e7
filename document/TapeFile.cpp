#include "document/TapeFile.h"

#include "document/FileName.h"
#include "presentation/TapeReader.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::document {
namespace {

// Opens `path` for reading if it is a regular file. Opening does not wait: a named pipe with no
// writer, or a device, would hold the window up for good in a plain open. The file descriptor,
// or -1 with the reason.
int OpenRegularFile(const QString& path, QString& reason, struct stat& status) {
    const QByteArray name = FilePathBytes(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        // A socket cannot be opened at all; say what it is rather than the system's riddle.
        struct stat what {};
        if (error != ENOENT && ::stat(name.constData(), &what) == 0 && !S_ISREG(what.st_mode))
            reason = NotAFileReason(what.st_mode);
        else
            reason = error == ENOENT ? QStringLiteral("the file does not exist")
                                     : QString::fromLocal8Bit(std::strerror(error));
        return -1;
    }
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        reason = NotAFileReason(status.st_mode);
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
    struct stat status {};
    const int fd = OpenRegularFile(path, read.Reason, status);
    if (fd < 0)
        return read;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        read.Reason = file.errorString();
        ::close(fd);
        return read;
    }
    TextBytes text = ReadTextBytes(file, static_cast<qint64>(MaxPastedBytes));
    if (!text.Reason.isEmpty()) {
        read.Reason = std::move(text.Reason);
        return read;
    }
    const QByteArray& bytes = text.Bytes;
    TapeFileContent content =
        ReadTapeText(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (content.Reason.isEmpty()) {
        content.Stamp = StampOf(status, bytes);
    }
    return content;
}

TextBytes ReadTextBytes(QFile& file, qint64 limit) {
    TextBytes text;
    text.Bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        text.Reason = file.errorString();
    else if (text.Bytes.size() > limit)
        text.Reason = TooLargeReason();
    else if (text.Bytes.contains('\0') || !text.Bytes.isValidUtf8())
        text.Reason = QStringLiteral("it is not a text file");
    if (!text.Reason.isEmpty())
        text.Bytes.clear();
    return text;
}

QString TooLargeReason() {
    return QStringLiteral("it is larger than %1 MiB, more than a tape can hold")
        .arg(MaxPastedBytes >> 20);
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    constexpr std::string_view Mark = "\xEF\xBB\xBF";
    return text.substr(text.starts_with(Mark) ? Mark.size() : 0);
}

TapeFileContent ReadTapeText(std::string_view text) {
    TapeFileContent read;
    read.Content = ReadPastedText(WithoutByteOrderMark(text));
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

} // namespace quorvane::document
