#include "schema/VocabularyFile.h"

#include "app/AppError.h"
#include "app/AppGlobals.h"
#include "app/AtomicSave.h"
#include "app/SqlFile.h"

#include <QFile>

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

// The file's text, read as the SQL window reads its files: UTF-16 or UTF-32
// by their byte-order mark, else UTF-8 when it decodes as such, else every
// byte as the 8-bit character it stands for. A UTF-8 byte-order mark is no
// part of the first word.
QString decodeText(const QByteArray& bytes) {
    QString text = DecodeSqlFileBytes(bytes).text;
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    return text;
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
    QString text;
    if (append && QFile::exists(path)) {
        // The old words are read as loading reads them and written again with
        // the new ones, so the file never mixes two encodings.
        QFile old(path);
        if (!old.open(QIODevice::ReadOnly)) {
            if (error)
                *error = old.errorString();
            return false;
        }
        const QByteArray bytes = old.readAll();
        if (old.error() != QFileDevice::NoError) {
            if (error)
                *error = old.errorString();
            return false;
        }
        text = decodeText(bytes);
    }
    JoinLines(text, list);
    // A first word that begins with a byte-order mark keeps it only behind
    // one, as reading takes the first one away.
    if (text.startsWith(QChar(0xfeff)))
        text.prepend(QChar(0xfeff));
    try {
        SaveFileAtomically(path, text.toUtf8());
    } catch (const AppError& e) {
        if (error)
            *error = e.description();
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
