#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

class QIODevice;

namespace quorvane::document {

// Writes `bytes` to the device; false when it could not write them all.
using TapeWriter = std::function<bool(QIODevice& device, const QByteArray& bytes)>;

struct WriteOptions {
    // The mode of a file that does not exist yet; without it, 0666 less the umask. A file that
    // exists keeps its own mode, and its owner and group where the process may set them.
    std::optional<mode_t> NewFileMode;
    // Stands in for the plain write in tests; it writes to the real temporary file.
    TapeWriter Writer;
};

// Writes `bytes` to `path` whole or not at all: into a temporary file beside it, each write
// checked, synced to the disk, renamed over the old file, then the folder synced. The reason
// for a failure ("No space left on device"), or an empty text; on failure the old file is
// untouched and no temporary file is left. A symbolic link is followed to its file.
QString WriteFileAtomically(const QString& path, const QByteArray& bytes,
                            const WriteOptions& options = {});

// What a file was when this session last read or wrote it, to tell whether someone else has
// changed it since.
struct FileStamp {
    std::int64_t Size = 0;
    std::int64_t ModifiedNs = 0;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    QByteArray Hash; // of the content

    bool SameStat(const FileStamp& other) const {
        return Size == other.Size && ModifiedNs == other.ModifiedNs && Device == other.Device &&
               Inode == other.Inode;
    }
};

// The stamp of a file looked at with stat() whose content is `content`.
FileStamp StampOf(const struct stat& status, const QByteArray& content);

// The stamp of the file at `path` whose content is `content` (just read or written); nothing
// when it cannot be looked at.
std::optional<FileStamp> StampFile(const QString& path, const QByteArray& content);

enum class DiskChange { None, Changed, Gone };

// Whether the file at `path` still holds what `known` says. Only a file whose size, time or
// identity differs is read: one of the same size has changed only when its content differs.
DiskChange CheckOnDisk(const FileStamp& known, const QString& path);

// Why a path that is no regular file cannot be read or written as one ("it is a named pipe,
// not a file").
QString NotAFileReason(mode_t mode);

// A file's content hash as stamps keep it.
QByteArray ContentHash(const QByteArray& content);

} // namespace quorvane::document
