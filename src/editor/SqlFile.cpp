/*
 * Reads and writes whole SQL files so that unedited text goes back as the same bytes. ReadSqlFile
 * tries UTF-8, falls back to Latin-1 and reports its choice through encoding, which the caller
 * passes on to WriteSqlFile.
 */
#include "editor/SqlFile.h"

#include "app/AppError.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

namespace {

// U+00E9 fits in a byte; the euro sign, U+20AC, does not.
bool fitsLatin1(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
}

}  // namespace

QString ReadSqlFile(const QString& path, SqlFileEncoding& encoding) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        RaiseAppError(file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll returns a plain byte array even on failure, so only error() reveals a broken read.
    if (file.error() != QFileDevice::NoError)
        RaiseAppError(file.errorString());
    // Stateless: a sequence cut off at the end of the file is an error too.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                    QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    if (!decode.hasError()) {
        encoding = SqlFileEncoding::Utf8;
        return text;
    }
    // Not UTF-8, most likely an older 8-bit code page: keep every byte as it is.
    encoding = SqlFileEncoding::Latin1;
    return QString::fromLatin1(bytes);
}

SqlFileEncoding WriteSqlFile(const QString& path, const QString& text, SqlFileEncoding encoding) {
    // Checked before converting, because toLatin1 would replace characters that do not fit.
    if (encoding == SqlFileEncoding::Latin1 && !fitsLatin1(text))
        encoding = SqlFileEncoding::Utf8;
    const QByteArray bytes = encoding == SqlFileEncoding::Latin1 ? text.toLatin1() : text.toUtf8();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        RaiseAppError(file.errorString());
    // Written bytes may still be buffered; flushing brings out errors such as a full disk.
    if (file.write(bytes) != bytes.size() || !file.flush())
        RaiseAppError(file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError)
        RaiseAppError(file.errorString());
    return encoding;
}
