#pragma once

#include "document/SafeWrite.h"
#include "engine/Pasted.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>
#include <string_view>

namespace quorvane::document {

// A Quorvane file is the tape's text exactly as Copy writes it: UTF-8, lines ended by CR LF.
inline constexpr const char* FileSuffix = "quorvane";
inline constexpr const char* FileMimeType = "application/x-quorvane";

// What opening a file found: a whole tape to put in place of the current one, or the reason
// it cannot be opened (empty when it can).
struct TapeFileContent {
    PasteContent Content;
    QString Reason;
    // What the file was as it was read, to tell later whether someone else changed it.
    std::optional<FileStamp> Stamp;
};

// Reads a file as Paste reads the clipboard. Refused, with a reason: a file that is missing or
// unreadable, longer than a paste may be, not UTF-8 text, or text the paste reader cannot
// read. One number alone is a tape of that one number. A UTF-8 byte-order mark at the start,
// as many editors write, is read and ignored.
TapeFileContent ReadTapeFile(const QString& path);

// Reads a file's text, already checked to be UTF-8 within the size a paste may have, as Open
// reads it: refused with a reason where the paste reader reads no calculation; one number
// alone is a tape of that one number.
TapeFileContent ReadTapeText(std::string_view text);

// Reads up to `limit` bytes of text from an open file, for a tape file and a journal alike:
// the bytes, or why they cannot be a tape's text (unreadable; more than `limit`, which reading
// one byte past it tells even of a file that grows meanwhile; not UTF-8 text without NUL).
struct TextBytes {
    QByteArray Bytes;
    QString Reason;
};
TextBytes ReadTextBytes(QFile& file, qint64 limit);
// Why a text is refused for its size.
QString TooLargeReason();

// The bytes of a file's text, without a leading UTF-8 byte-order mark.
std::string_view WithoutByteOrderMark(std::string_view text);

} // namespace quorvane::document
