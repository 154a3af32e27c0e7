#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace quorvane::document {

// A file name is whatever bytes the file system holds, valid UTF-8 or not. These carry any name
// through a QString and back unchanged: valid UTF-8 reads as its letters, and every other byte
// as a lone surrogate (U+DC80 + the byte), which no valid text holds. Qt's own conversion would
// turn such a byte into U+FFFD, and the name would no longer reach its file.
QString FilePathFromBytes(QByteArrayView bytes);
QByteArray FilePathBytes(const QString& path);

} // namespace quorvane::document
