/*
 * Pure string helpers for the SQL window: each builds and returns a new string and leaves its
 * argument as it was.
 */
#include "editor/SqlText.h"

QString DetectLineEnd(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n')
            return QStringLiteral("\n");
        if (text[i] == u'\r')
            return i + 1 < text.size() && text[i + 1] == u'\n' ? QStringLiteral("\r\n")
                                                               : QStringLiteral("\r");
    }
    return QStringLiteral("\n");
}

QString WithLineEnds(const QString& documentText, const QString& lineEnd) {
    QString out = documentText;
    out.replace(QChar::ParagraphSeparator, lineEnd);
    return out;
}

QString SqlToExecute(const QString& selection) {
    qsizetype begin = 0;
    qsizetype end = selection.size();
    // Only spaces are cut at the end, so the loop stops at a line feed: "SELECT 1 \n" keeps both
    // its last space and the line feed.
    while (end > begin && selection[end - 1] == u' ')
        --end;
    while (begin < end) {
        const QChar c = selection[begin];
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            break;
        ++begin;
    }
    return selection.mid(begin, end - begin);
}
