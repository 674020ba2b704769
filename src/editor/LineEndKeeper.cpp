/*
 * Converts line ends to "\n" for an editor and back again. setOriginal sets the text, its
 * normalized form and its line end together, and result compares the edited text with that form.
 */
#include "editor/LineEndKeeper.h"

void LineEndKeeper::setOriginal(const QString& original) {
    mOriginal = original;
    mShown = normalized(original);
    mLineEnd = lineEndOf(original);
}

// Mixed ends survive only without an edit: "a\r\nb\nc" comes back with CR LF throughout once
// changed. The edited text must hold no CR, or "\r\n" would become "\r\r\n".
QString LineEndKeeper::result(const QString& edited) const {
    if (edited == mShown)
        return mOriginal;
    if (mLineEnd == QLatin1String("\n"))
        return edited;
    QString out = edited;
    out.replace(QLatin1Char('\n'), mLineEnd);
    return out;
}

QString LineEndKeeper::normalized(const QString& text) {
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QLatin1Char('\n');
        } else if (c == QChar::ParagraphSeparator) {
            out += QLatin1Char('\n');
        } else {
            out += c;
        }
    }
    return out;
}

// Paragraph separators do not count, so a text with no other line end gets CR LF.
QString LineEndKeeper::lineEndOf(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n'))
            return QStringLiteral("\n");
        if (c == QLatin1Char('\r'))
            return i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')
                       ? QStringLiteral("\r\n")
                       : QStringLiteral("\r");
    }
    return QStringLiteral("\r\n");
}
