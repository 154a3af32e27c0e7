#pragma once

#include <QDir>
#include <QString>

#include <string_view>

namespace quorvane {

// The layers below speak UTF-8; Qt speaks QString.
inline QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A path as messages name it: in quotes, with the system's own separators.
inline QString Quoted(const QString& path) {
    return QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
}

} // namespace quorvane
