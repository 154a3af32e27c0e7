#include "document/SafeWrite.h"

#include "document/FileName.h"

#include <QCryptographicHash>
#include <QIODevice>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::document {
namespace {

QString ErrnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// An unbuffered device over a file descriptor: every write reaches the kernel at once, so a
// full disk or a size limit is seen by the write that meets it, not later at a flush whose
// failure is easily lost.
class FdDevice : public QIODevice {
public:
    explicit FdDevice(int fd) : fd_(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    int Error() const { return error_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd_, data + done, std::size_t(size - done));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                error_ = errno;
                setErrorString(ErrnoText(errno));
                return done > 0 ? done : -1;
            }
            done += n;
        }
        return done;
    }

private:
    int fd_;
    int error_ = 0;
};

// The file a path names, a symbolic link followed; the path itself when it names none yet.
QByteArray TargetOf(const QByteArray& path) {
    struct stat link {};
    if (::lstat(path.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    char resolved[PATH_MAX];
    return ::realpath(path.constData(), resolved) ? QByteArray(resolved) : path;
}

// Makes a new temporary file beside `target`, named after it with six letters more: the
// descriptor and its name, or -1.
int MakeTemporary(const QByteArray& target, mode_t mode, QByteArray& name) {
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + '.';
        for (int i = 0; i < 6; ++i)
            name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        const int fd =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

QString SyncFolderOf(const QByteArray& target) {
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder =
        slash < 0 ? QByteArray(".") : target.left(std::max<qsizetype>(slash, 1));
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return ErrnoText(errno);
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    // Some file systems cannot sync a folder at all; that is no failure of this write.
    if (synced != 0 && error != EINVAL && error != EROFS)
        return ErrnoText(error);
    return {};
}

std::int64_t Nanoseconds(const struct timespec& t) {
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::optional<FileStamp> StatOf(const QByteArray& path) {
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return std::nullopt;
    return StampOf(st, {});
}

// The whole content of a regular file, read without waiting on anything else; nothing when it
// cannot be read.
std::optional<QByteArray> ReadWhole(const QByteArray& path, std::int64_t expected) {
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray content;
    content.reserve(qsizetype(std::max<std::int64_t>(expected, 0)));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        content.append(buffer, n);
    }
    ::close(fd);
    return content;
}

} // namespace

QString WriteFileAtomically(const QString& path, const QByteArray& bytes,
                            const WriteOptions& options) {
    const QByteArray target = TargetOf(FilePathBytes(path));
    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return NotAFileReason(old.st_mode);

    // A new file gets 0666 less the umask from open() itself: the umask is the process's, and
    // asking for it would change it for every thread a moment.
    const mode_t createMode = options.NewFileMode ? *options.NewFileMode : 0666;
    QByteArray temporary;
    const int fd = MakeTemporary(target, exists ? 0600 : createMode, temporary);
    if (fd < 0)
        return ErrnoText(errno);
    QString failure;
    const auto fail = [&](const QString& reason) {
        failure = reason;
        return false;
    };
    const auto writeAll = [&]() -> bool {
        FdDevice device(fd);
        const bool written = options.Writer
                                 ? options.Writer(device, bytes)
                                 : device.write(bytes) == static_cast<qint64>(bytes.size());
        if (!written)
            return fail(device.Error() != 0 ? device.errorString()
                                            : QStringLiteral("not all of it could be written"));
        if (exists) {
            // The file keeps what it was: its mode, and its owner and group where this
            // process may give them (root saving another user's file).
            if (::fchmod(fd, old.st_mode & 07777) != 0)
                return fail(ErrnoText(errno));
            if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
                ::fchown(fd, old.st_uid, old.st_gid) != 0)
                (void)::fchown(fd, uid_t(-1), old.st_gid); // the group alone, if that may be
        } else if (options.NewFileMode && ::fchmod(fd, *options.NewFileMode) != 0) {
            return fail(ErrnoText(errno));
        }
        if (::fsync(fd) != 0)
            return fail(ErrnoText(errno));
        return true;
    };
    bool done = writeAll();
    if (::close(fd) != 0 && done)
        done = fail(ErrnoText(errno));
    if (done && ::rename(temporary.constData(), target.constData()) != 0)
        done = fail(ErrnoText(errno));
    if (!done) {
        ::unlink(temporary.constData());
        return failure;
    }
    return SyncFolderOf(target);
}

FileStamp StampOf(const struct stat& status, const QByteArray& content) {
    FileStamp stamp;
    stamp.Size = status.st_size;
    stamp.ModifiedNs = Nanoseconds(status.st_mtim);
    stamp.Device = status.st_dev;
    stamp.Inode = status.st_ino;
    stamp.Hash = ContentHash(content);
    return stamp;
}

QString NotAFileReason(mode_t mode) {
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

QByteArray ContentHash(const QByteArray& content) {
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256);
}

std::optional<FileStamp> StampFile(const QString& path, const QByteArray& content) {
    std::optional<FileStamp> stamp = StatOf(FilePathBytes(path));
    if (stamp)
        stamp->Hash = ContentHash(content);
    return stamp;
}

DiskChange CheckOnDisk(const FileStamp& known, const QString& path) {
    const QByteArray bytes = FilePathBytes(path);
    const std::optional<FileStamp> now = StatOf(bytes);
    if (!now)
        return errno == ENOENT || errno == ENOTDIR ? DiskChange::Gone : DiskChange::None;
    if (now->SameStat(known))
        return DiskChange::None;
    if (now->Size != known.Size)
        return DiskChange::Changed;
    const std::optional<QByteArray> content = ReadWhole(bytes, now->Size);
    if (!content)
        return DiskChange::None; // it cannot be read: the save will say why, if it fails
    return ContentHash(*content) == known.Hash ? DiskChange::None : DiskChange::Changed;
}

} // namespace quorvane::document
