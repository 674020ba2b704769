/*
 * Builds a tag in the form that TagSubstitution parses, with the same mark on both sides. The 5
 * extra characters reserved are the opening, two marks, type and closing.
 */
#include "tags/TagText.h"

QString TagText(const QString& name, int form, QChar typeChar) {
    const bool set = (form & TagFormSet) != 0;
    const QChar open = set ? QLatin1Char('{') : QLatin1Char('<');
    const QChar close = set ? QLatin1Char('}') : QLatin1Char('>');
    const QChar mark = (form & TagFormQuoted) != 0 ? QLatin1Char('*') : QLatin1Char('%');
    QString text;
    text.reserve(name.size() + 5);
    text += open;
    text += mark;
    text += typeChar;
    text += name;
    text += mark;
    text += close;
    return text;
}
