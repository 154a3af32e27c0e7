#include "ui/TapeFile.h"

#include "presentation/TapeReader.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace quorvane::ui {

TapeFileContent ReadTapeFile(const QString& path) {
    TapeFileContent read;
    const QFileInfo info(path);
    if (!info.exists()) {
        read.Reason = QStringLiteral("the file does not exist");
        return read;
    }
    if (info.isDir()) {
        read.Reason = QStringLiteral("it is a folder, not a file");
        return read;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.Reason = file.errorString();
        return read;
    }
    // Read one byte past the limit, so that a file of unknown size (a pipe) is refused too.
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
    read.Content = ReadPastedText(std::string_view(bytes.constData(), std::size_t(bytes.size())));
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
