#pragma once

#include "engine/Pasted.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <string_view>

class QIODevice;

namespace quorvane::ui {

// A Quorvane file is the tape's text exactly as Copy writes it: UTF-8, lines ended by CR LF.
inline constexpr const char* FileSuffix = "quorvane";
inline constexpr const char* FileMimeType = "application/x-quorvane";

// What opening a file found: a whole tape to put in place of the current one, or the reason
// it cannot be opened (empty when it can).
struct TapeFileContent {
    PasteContent Content;
    QString Reason;
};

// Reads a file as Paste reads the clipboard. Refused, with a reason: a file that is missing or
// unreadable, longer than a paste may be, not UTF-8 text, or text the paste reader cannot
// read. One number alone is a tape of that one number.
TapeFileContent ReadTapeFile(const QString& path);

// Reads a file's text, already checked to be UTF-8 within the size a paste may have, as Open
// reads it: refused with a reason where the paste reader reads no calculation; one number
// alone is a tape of that one number.
TapeFileContent ReadTapeText(std::string_view text);

// Writes `bytes` to the device; false when it could not write them all.
using TapeWriter = std::function<bool(QIODevice& device, const QByteArray& bytes)>;

// Writes `bytes` to `path` through a save file, which takes the old file's place only once
// the whole text is written: on any failure the old file stays as it was. The reason for a
// failure, or an empty text. `writer` stands in for the plain write in tests.
QString WriteTapeFile(const QString& path, const QByteArray& bytes, const TapeWriter& writer = {});

} // namespace quorvane::ui
