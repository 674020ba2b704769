/*
 * Decodes bytes strictly as UTF-8 with Latin-1 as the fallback, and cuts text into lines in a
 * single pass.
 */
#include "app/TextBytes.h"

#include <QStringDecoder>

QString DecodeUtf8OrLatin1(const QByteArray& bytes, bool* isUtf8) {
    // Stateless: a sequence cut off at the end of the bytes is an error too.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                    QStringDecoder::Flag::Stateless);
    // The decoder call returns a lazy proxy; storing it as a QString runs the decoding, so
    // hasError has to be asked after this.
    QString text = decode(bytes);
    const bool utf8 = !decode.hasError();
    if (isUtf8)
        *isUtf8 = utf8;
    return utf8 ? text : QString::fromLatin1(bytes);
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF counts as one line end: "a\r\nb" gives "a" and "b" with no empty line between
        // them.
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}
