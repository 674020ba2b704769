/*
 * Reads SQL files as text together with the encoding found, and writes text back in an encoding
 * the caller passes, normally the one reading returned. Reading tries the byte-order marks first,
 * then UTF-8 or Latin-1, and flags content holding a zero character as binary. Writing may switch
 * Latin-1 to UTF-8, so the caller should keep the encoding it returns.
 */
#include "app/SqlFile.h"

#include "app/AppError.h"
#include "app/AtomicSave.h"
#include "app/TextBytes.h"

#include <QFile>
#include <QStringEncoder>
#include <algorithm>
#include <optional>

namespace {

bool fitsLatin1(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
}

struct Bom {
    SqlFileEncoding encoding;
    QStringConverter::Encoding converter;
    QByteArray bytes;
    int width;  // bytes per code unit
    bool bigEndian;
};

// Longest first: the UTF-32 LE mark begins with the UTF-16 LE one.
const Bom kBoms[] = {
    {SqlFileEncoding::Utf32LE, QStringConverter::Utf32LE, QByteArray("\xff\xfe\x00\x00", 4), 4,
     false},
    {SqlFileEncoding::Utf32BE, QStringConverter::Utf32BE, QByteArray("\x00\x00\xfe\xff", 4), 4,
     true},
    {SqlFileEncoding::Utf16LE, QStringConverter::Utf16LE, QByteArray("\xff\xfe", 2), 2, false},
    {SqlFileEncoding::Utf16BE, QStringConverter::Utf16BE, QByteArray("\xfe\xff", 2), 2, true},
};

// Null means the encoding is written without a mark.
const Bom* bomOf(SqlFileEncoding encoding) {
    for (const Bom& bom : kBoms)
        if (bom.encoding == encoding)
            return &bom;
    return nullptr;
}

// The text after a byte-order mark, when the bytes are valid in its encoding:
// whole code units, surrogates in pairs, no value beyond U+10FFFF. A second
// mark is a character of the text, so it comes back on saving.
std::optional<QString> decodeAfterBom(QByteArrayView bytes, const Bom& bom) {
    // The bytes must begin with the mark, which the caller has checked.
    bytes = bytes.sliced(bom.bytes.size());
    if (bytes.size() % bom.width != 0)
        return std::nullopt;
    auto unit = [&](qsizetype at) {
        char32_t value = 0;
        for (int i = 0; i < bom.width; ++i) {
            // The bytes 41 00 give 0x41 in little-endian order with shifts 0 and 8; big-endian
            // reverses the shifts.
            const int shift = 8 * (bom.bigEndian ? bom.width - 1 - i : i);
            value |= char32_t(static_cast<unsigned char>(bytes[at + i])) << shift;
        }
        return value;
    };
    QString text;
    text.reserve(bytes.size() / bom.width);
    for (qsizetype at = 0; at < bytes.size(); at += bom.width) {
        const char32_t c = unit(at);
        // Pairs are consumed whole below, so a low surrogate met here has no high one before it.
        if (QChar::isLowSurrogate(c) || c > 0x10ffff)
            return std::nullopt;
        if (!QChar::isHighSurrogate(c)) {
            text += QChar::fromUcs4(c);
            continue;
        }
        // Surrogates are valid only in UTF-16, and a high one needs a low one right after it: D83D
        // DE00 passes, D83D at the end does not.
        if (bom.width != 2 || at + 2 >= bytes.size() || !QChar::isLowSurrogate(unit(at + 2)))
            return std::nullopt;
        text += QChar(char16_t(c));
        at += 2;
        text += QChar(char16_t(unit(at)));
    }
    return text;
}

}  // namespace

SqlFileText ReadSqlFileText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        RaiseAppError(file.errorString());
    const QByteArray bytes = file.readAll();
    // A read that fails midway still returns the bytes it got; without this check a partial text
    // could later be saved over the whole file.
    if (file.error() != QFileDevice::NoError)
        RaiseAppError(file.errorString());
    return DecodeSqlFileBytes(bytes);
}

SqlFileText DecodeSqlFileBytes(const QByteArray& bytes) {
    SqlFileText read;
    bool marked = false;
    // A mark that fails to decode lets the next one try. FF FE 00 00 41 00 leaves two bytes after
    // the UTF-32 mark, not a whole unit, but as UTF-16 it reads as a zero character and "A", hence
    // binary.
    for (const Bom& bom : kBoms) {
        if (!bytes.startsWith(bom.bytes))
            continue;
        marked = true;
        if (const std::optional<QString> text = decodeAfterBom(QByteArrayView(bytes), bom)) {
            read.text = *text;
            read.encoding = bom.encoding;
            read.binary = read.text.contains(QChar(0));
            return read;
        }
    }
    if (marked) {
        // Marked as UTF-16 or UTF-32 but not valid in it: kept byte for byte.
        read.text = QString::fromLatin1(bytes);
        // Latin-1 maps each byte to one character, so saving unedited text restores the same
        // bytes.
        read.encoding = SqlFileEncoding::Latin1;
        read.binary = true;
        return read;
    }
    bool utf8 = false;
    read.text = DecodeUtf8OrLatin1(bytes, &utf8);
    read.encoding = utf8 ? SqlFileEncoding::Utf8 : SqlFileEncoding::Latin1;
    read.binary = bytes.contains('\0');
    return read;
}

QString ReadSqlFile(const QString& path, SqlFileEncoding& encoding) {
    SqlFileText read = ReadSqlFileText(path);
    encoding = read.encoding;
    return std::move(read.text);
}

SqlFileEncoding WriteSqlFile(const QString& path, const QString& text, SqlFileEncoding encoding) {
    // A character above U+00FF, such as the euro sign, would be lost in Latin-1.
    if (encoding == SqlFileEncoding::Latin1 && !fitsLatin1(text))
        encoding = SqlFileEncoding::Utf8;
    QByteArray bytes;
    if (const Bom* bom = bomOf(encoding)) {
        // The encoder is not asked for a mark, so the table's bytes are put in front by hand.
        QStringEncoder encode(bom->converter, QStringEncoder::Flag::Stateless);
        bytes = bom->bytes + QByteArray(encode(text));
    } else {
        bytes = encoding == SqlFileEncoding::Latin1 ? text.toLatin1() : text.toUtf8();
    }
    SaveFileAtomically(path, bytes);
    return encoding;
}
