#include "editor/TextFile.h"

#include "app/AppError.h"

#include <QFile>
#include <QStringDecoder>

QString ReadTextFile(const QString& path) {
    QFile file(path);
    // Binary mode: the line ends stay as the file has them.
    if (!file.open(QIODevice::ReadOnly))
        RaiseAppError(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        RaiseAppError(file.errorString());
    // Keep a leading byte-order mark as a character, so saving the text again
    // gives the same bytes.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decode(bytes);
}

void WriteTextFile(const QString& path, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        RaiseAppError(file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush())
        RaiseAppError(file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError)
        RaiseAppError(file.errorString());
}
