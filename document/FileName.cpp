/*
 * Converts file paths between raw bytes and QString so that any byte sequence survives the round
 * trip. FilePathFromBytes decodes each valid UTF-8 sequence and turns every other byte into a lone
 * low surrogate. FilePathBytes encodes runs of ordinary text as UTF-8 and turns those surrogates
 * back into their bytes.
 */
#include "document/FileName.h"

namespace quorvane::document {
namespace {

// An undecodable byte b becomes the code unit EscapeBase + b. Bytes below 0x80 always decode, so
// escapes fall only in 0xDC80 to 0xDCFF.
constexpr char16_t EscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at `at`, or 0 when its first byte starts none.
qsizetype ValidSequence(QByteArrayView bytes, qsizetype at) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the input counts as invalid, so its lead byte is escaped
    // alone.
    if (at + length > bytes.size())
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Indexed by length, this is the smallest code each length may carry. The bytes C0 80 give
    // code 0, below 0x80, so they are overlong; C0 and then 80 are each escaped.
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool overlong = code < Smallest[length];
    // Surrogates cannot be encoded in UTF-8, so none can decode into a code unit that looks like
    // an escape.
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

} // namespace

QString FilePathFromBytes(QByteArrayView bytes) {
    QString path;
    path.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype length = ValidSequence(bytes, at);
        if (length == 0) {
            path += QChar(char16_t(EscapeBase + static_cast<unsigned char>(bytes[at])));
            ++at;
            continue;
        }
        path += QString::fromUtf8(bytes.sliced(at, length));
        at += length;
    }
    return path;
}

QByteArray FilePathBytes(const QString& path) {
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype runStart = 0;
    const auto flush = [&](qsizetype end) {
        if (end > runStart)
            bytes += QStringView(path).sliced(runStart, end - runStart).toUtf8();
    };
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path.at(i).unicode();
        const bool escaped = unit >= EscapeBase + 0x80 && unit <= EscapeBase + 0xFF;
        // A low surrogate after a high one is half of a letter, not an escaped byte.
        const bool paired = i > 0 && path.at(i - 1).isHighSurrogate();
        if (escaped && !paired) {
            flush(i);
            // For example, 0xDCFF gives back the byte 0xFF.
            bytes += char(unit - EscapeBase);
            runStart = i + 1;
        }
    }
    flush(path.size());
    return bytes;
}

} // namespace quorvane::document
