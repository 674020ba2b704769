// Reads generated vocabulary files, writes the words back and reads them
// again: the same words, in the same order.
#include "schema/VocabularyFile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.vocab.txt"));
    const QString again = dir.filePath(QStringLiteral("again.vocab.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    WordList words;
    if (!LoadWordList(words, path))
        std::abort();
    if (!SaveWordList(again, words, false))
        std::abort();
    WordList back;
    if (!LoadWordList(back, again) || back != words)
        std::abort();
    return 0;
}
