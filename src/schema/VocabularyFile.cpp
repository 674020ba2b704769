#include "schema/VocabularyFile.h"

#include "app/AppGlobals.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// Calls take(line) for every line of text; a line ends at CR LF, CR or LF.
template <typename Take>
void forEachLine(QStringView text, Take take) {
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        take(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        take(text.mid(start));
}

void appendWords(WordList& list, QStringView text) {
    forEachLine(text, [&list](QStringView line) {
        qsizetype lead = 0;
        while (lead < line.size() && line[lead] == QLatin1Char(' '))
            ++lead;
        if (lead < line.size())
            list.append(line.mid(lead).toString());
    });
}

// The file's text: UTF-8 when it decodes as such, otherwise every byte as the
// 8-bit character it stands for.
QString decodeText(const QByteArray& bytes) {
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                    QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    if (!decode.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

}  // namespace

bool LoadWordList(WordList& list, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const bool whole = file.error() == QFileDevice::NoError;
    appendWords(list, decodeText(bytes));
    return whole;
}

bool SaveWordList(const QString& path, const WordList& list, bool append, QString* error) {
    QByteArray bytes;
    if (append && QFile::exists(path)) {
        QFile old(path);
        if (!old.open(QIODevice::ReadOnly)) {
            if (error)
                *error = old.errorString();
            return false;
        }
        bytes = old.readAll();
    }
    QString text;
    JoinLines(text, list);
    bytes += text.toUtf8();

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

void AddLines(WordList& list, const QString& text) {
    appendWords(list, text);
}

void JoinLines(QString& text, const WordList& list) {
    qsizetype size = text.size();
    for (const QString& word : list)
        size += word.size() + 2;
    text.reserve(size);
    for (const QString& word : list) {
        text += word;
        text += QLatin1String("\r\n");
    }
}

void LoadVocabulary() {
    Vocabularies& v = vocabularies();
    v.reset();
    LoadWordList(v.global(), globals().vocabFile);
}

QString VocabularyText() {
    QString text;
    JoinLines(text, vocabularies().global());
    return text;
}

QString ConfirmVocabularyText(const QString& text) {
    WordList words;
    AddLines(words, text);
    vocabularies().replaceGlobal(words);
    QString error;
    if (!SaveWordList(globals().vocabFile, words, false, &error))
        return QStringLiteral("Error saving vocabulary: ") + error;
    return {};
}
