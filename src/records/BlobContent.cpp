/*
 * Decides how a binary value is shown. ClassifyBlob first asks FindImageStart for an image
 * signature, then tries the bytes as UTF-8 text, and falls back to HexDump. A picture result
 * carries only the offset of the image, while the other two carry finished text. Nothing is kept
 * between calls.
 */
#include "records/BlobContent.h"

#include <QStringDecoder>

namespace {

// The length is passed in because some signatures contain zero bytes; the size is tested first, so
// memcmp stays inside the array.
bool startsWithAt(const QByteArray& bytes, qsizetype at, const char* sig, qsizetype len) {
    return bytes.size() >= at + len && memcmp(bytes.constData() + at, sig, size_t(len)) == 0;
}

bool imageAt(const QByteArray& b, qsizetype at) {
    return startsWithAt(b, at, "\x89PNG\r\n\x1a\n", 8) || startsWithAt(b, at, "\xFF\xD8\xFF", 3) ||
           startsWithAt(b, at, "GIF87a", 6) || startsWithAt(b, at, "GIF89a", 6) ||
           startsWithAt(b, at, "II*\0", 4) || startsWithAt(b, at, "MM\0*", 4) ||
           (startsWithAt(b, at, "RIFF", 4) && startsWithAt(b, at + 8, "WEBP", 4)) ||
           // A bitmap file: "BM", then its size and two zero reserved words.
           (startsWithAt(b, at, "BM", 2) && startsWithAt(b, at + 6, "\0\0\0\0", 4));
}

bool readableText(const QString& text) {
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u < 32 && u != '\n' && u != '\r' && u != '\t')
            return false;
    }
    return true;
}

}  // namespace

qsizetype FindImageStart(const QByteArray& bytes) {
    if (imageAt(bytes, 0))
        return 0;
    // An OLE object (Access's picture fields) starts with 0x15 0x1C.
    if (!startsWithAt(bytes, 0, "\x15\x1c", 2))
        return -1;
    const qsizetype room = std::min<qsizetype>(bytes.size(), 512);
    // The first signature found after the two-byte mark wins; only its start must lie below 512,
    // its other bytes may run past.
    for (qsizetype at = 2; at < room; ++at) {
        if (imageAt(bytes, at))
            return at;
    }
    return -1;
}

BlobContent ClassifyBlob(const QByteArray& bytes) {
    BlobContent c;
    const qsizetype image = FindImageStart(bytes);
    if (image >= 0) {
        c.kind = BlobContent::Picture;
        c.pictureOffset = image;
        return c;
    }
    // Stateless makes a sequence cut off at the end of the bytes an error, not input kept for a
    // next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // Empty bytes decode without error, so they are tested apart and end as Hex with an empty
    // dump.
    if (!bytes.isEmpty() && !utf8.hasError() && readableText(text)) {
        c.kind = BlobContent::Text;
        c.text = text;
        return c;
    }
    c.kind = BlobContent::Hex;
    c.text = HexDump(bytes);
    return c;
}

QString HexDump(const QByteArray& bytes, qsizetype maxBytes) {
    const qsizetype n = std::min(bytes.size(), maxBytes);
    QString out;
    out.reserve(n / 16 * 78 + 80);
    static const char digits[] = "0123456789ABCDEF";
    for (qsizetype line = 0; line < n; line += 16) {
        out += QStringLiteral("%1  ").arg(line, 8, 16, QLatin1Char('0')).toUpper();
        QString ascii;
        for (qsizetype i = line; i < line + 16; ++i) {
            if (i < n) {
                // Unsigned, since where char is signed a byte from 0x80 up would give a negative
                // index; 0xA7 gives A, then 7.
                const uchar b = uchar(bytes.at(i));
                out += QLatin1Char(digits[b >> 4]);
                out += QLatin1Char(digits[b & 15]);
                out += QLatin1Char(' ');
                ascii += (b >= 32 && b < 127) ? QLatin1Char(char(b)) : QLatin1Char('.');
            } else {
                // Holds the place of a missing byte so that the ASCII column lines up: 20 bytes
                // leave 12 such gaps on the second line.
                out += QStringLiteral("   ");
            }
            if (i == line + 7)
                out += QLatin1Char(' ');
        }
        out += QLatin1Char(' ') + ascii + QLatin1Char('\n');
    }
    if (bytes.size() > n)
        out += QStringLiteral("... %1 more bytes\n").arg(bytes.size() - n);
    return out;
}
