#include "editor/SqlStatements.h"

#include <QLatin1String>
#include <algorithm>

namespace {

bool isLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// The characters of a name or keyword, as the SQL window's tokens read them.
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'@' || c == u'$';
}

bool isTagStart(QChar c) {
    return c.isLetter() || c == u'_';
}

// Line breaks in text[from, to): CR LF counts once.
int lineBreaks(QStringView text, qsizetype from, qsizetype to) {
    int n = 0;
    for (qsizetype i = from; i < to; ++i) {
        if (!isLineBreak(text[i]))
            continue;
        if (text[i] == u'\r' && i + 1 < to && text[i + 1] == u'\n')
            ++i;
        ++n;
    }
    return n;
}

// After a quoted run opened at pos (the quote at pos), closed by close;
// doubling the quote stays inside it. backslash: a backslash escapes the
// next character (E'...'). The text's end when it is never closed.
qsizetype skipQuoted(QStringView text, qsizetype pos, QChar close, bool backslash) {
    const qsizetype n = text.size();
    for (qsizetype i = pos + 1; i < n; ++i) {
        if (backslash && text[i] == u'\\') {
            ++i;
            continue;
        }
        if (text[i] == close) {
            if (close != u']' && i + 1 < n && text[i + 1] == close) {
                ++i;
                continue;
            }
            return i + 1;
        }
    }
    return n;
}

// The length of the dollar-quote opening "$tag$" at pos, or 0 when none
// stands there.
qsizetype dollarTag(QStringView text, qsizetype pos) {
    const qsizetype n = text.size();
    qsizetype i = pos + 1;
    if (i < n && isTagStart(text[i])) {
        while (i < n && (isTagStart(text[i]) || text[i].isDigit()))
            ++i;
    }
    return i < n && text[i] == u'$' ? i + 1 - pos : 0;
}

bool is(QStringView word, const char* keyword) {
    return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

// The body of a routine written between BEGIN and END (CREATE TRIGGER on
// SQLite, the procedures and functions of the databases that write theirs
// so): the ';' of the statements inside it do not end the CREATE. CASE ...
// END nests inside it; END IF, END LOOP, END WHILE and END REPEAT close
// blocks that were never counted.
class RoutineBody {
public:
    // The statement's next word, and the word behind it.
    void word(QStringView w, QStringView next) {
        if (mSkip) {
            mSkip = false;
            return;
        }
        if (++mWords == 1) {
            mCreate = is(w, "CREATE");
            return;
        }
        if (!mCreate)
            return;
        if (!mRoutine) {
            mRoutine = is(w, "TRIGGER") || is(w, "PROCEDURE") || is(w, "FUNCTION");
            return;
        }
        if (is(w, "BEGIN")) {
            ++mDepth;
        } else if (mDepth > 0 && is(w, "CASE")) {
            ++mDepth;
        } else if (mDepth > 0 && is(w, "END")) {
            if (is(next, "IF") || is(next, "LOOP") || is(next, "WHILE") || is(next, "REPEAT"))
                return;
            --mDepth;
            mSkip = is(next, "CASE");  // END CASE
        }
    }
    bool inside() const { return mDepth > 0; }

private:
    int mWords = 0;
    bool mCreate = false;
    bool mRoutine = false;
    int mDepth = 0;
    bool mSkip = false;
};

// The word that begins at or after pos, past blanks.
QStringView wordFrom(QStringView text, qsizetype pos) {
    const qsizetype n = text.size();
    while (pos < n && text[pos].isSpace())
        ++pos;
    qsizetype end = pos;
    while (end < n && isWordChar(text[end]))
        ++end;
    return text.sliced(pos, end - pos);
}

struct Scan {
    std::vector<SqlStatement> statements;
    bool semicolons = false;  // a ';' ended a statement or an empty one
};

// blankLines: a line holding only blanks ends the statement.
Scan scan(QStringView text, bool blankLines) {
    Scan out;
    const qsizetype n = text.size();
    qsizetype start = -1;  // of the open statement
    qsizetype end = 0;     // after its last significant character
    int line = 1;          // of pos
    int startLine = 1;
    qsizetype counted = 0;  // lines counted up to here
    auto lineAt = [&](qsizetype pos) {
        line += lineBreaks(text, counted, pos);
        counted = pos;
        return line;
    };
    RoutineBody body;
    auto close = [&](qsizetype stop) {
        if (start >= 0)
            out.statements.push_back({start, end, stop, startLine});
        start = -1;
        body = RoutineBody();
    };
    auto significant = [&](qsizetype from, qsizetype to) {
        if (start < 0) {
            start = from;
            startLine = lineAt(from);
        }
        end = to;
    };
    qsizetype pos = 0;
    while (pos < n) {
        const QChar c = text[pos];
        if (c.isSpace()) {
            qsizetype to = pos;
            while (to < n && text[to].isSpace())
                ++to;
            if (blankLines && start >= 0 && !body.inside() && lineBreaks(text, pos, to) >= 2)
                close(end);
            pos = to;
            continue;
        }
        if (c == u'-' && pos + 1 < n && text[pos + 1] == u'-') {
            while (pos < n && !isLineBreak(text[pos]))
                ++pos;
            continue;
        }
        if (c == u'/' && pos + 1 < n && text[pos + 1] == u'*') {
            const qsizetype closing = text.indexOf(u"*/", pos + 2);
            pos = closing < 0 ? n : closing + 2;
            continue;
        }
        if (c == u';' && !body.inside()) {
            out.semicolons = true;
            close(pos + 1);
            ++pos;
            continue;
        }
        qsizetype to = pos + 1;
        if (c == u'\'') {
            to = skipQuoted(text, pos, u'\'', false);
        } else if (c == u'"' || c == u'`') {
            to = skipQuoted(text, pos, c, false);
        } else if (c == u'[') {
            to = skipQuoted(text, pos, u']', false);
        } else if (c == u'$' && dollarTag(text, pos) > 0) {
            const qsizetype tag = dollarTag(text, pos);
            const qsizetype closing = text.indexOf(text.sliced(pos, tag), pos + tag);
            to = closing < 0 ? n : closing + tag;
        } else if (isWordChar(c)) {
            while (to < n && isWordChar(text[to]))
                ++to;
            // E'...' (or e'...') holds backslash escapes.
            if (to == pos + 1 && (c == u'E' || c == u'e') && to < n && text[to] == u'\'')
                to = skipQuoted(text, to, u'\'', true);
            else
                body.word(text.sliced(pos, to - pos), wordFrom(text, to));
        }
        significant(pos, to);
        pos = to;
    }
    close(end);
    return out;
}

bool hasBlankLine(QStringView text, qsizetype from, qsizetype to) {
    int breaks = 0;
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = text[i];
        if (!c.isSpace()) {
            breaks = 0;
            continue;
        }
        if (isLineBreak(c) && !(c == u'\r' && i + 1 < to && text[i + 1] == u'\n'))
            if (++breaks == 2)
                return true;
    }
    return false;
}

// The caret's line holds only blanks.
bool onBlankLine(QStringView text, qsizetype caret) {
    qsizetype from = caret;
    while (from > 0 && !isLineBreak(text[from - 1]))
        --from;
    for (qsizetype i = from; i < text.size() && !isLineBreak(text[i]); ++i)
        if (!text[i].isSpace())
            return false;
    return true;
}

}  // namespace

std::vector<SqlStatement> SplitStatements(QStringView text, StatementBreaks breaks) {
    Scan s = scan(text, false);
    if (breaks == StatementBreaks::SemicolonsElseBlankLines && !s.semicolons)
        s = scan(text, true);
    return s.statements;
}

std::optional<SqlStatement> StatementAt(QStringView text, qsizetype caret) {
    caret = std::clamp<qsizetype>(caret, 0, text.size());
    const std::vector<SqlStatement> statements =
        SplitStatements(text, StatementBreaks::SemicolonsElseBlankLines);
    for (std::size_t i = 0; i < statements.size(); ++i) {
        const SqlStatement& s = statements[i];
        if (caret < s.start) {
            if (onBlankLine(text, caret) || hasBlankLine(text, caret, s.start))
                return std::nullopt;
            return s;
        }
        if (caret <= s.stop)
            return s;
        // Behind its ';' on the same line: the statement just written, unless
        // the next one begins further on that line.
        const bool nextOnLine =
            i + 1 < statements.size() && lineBreaks(text, caret, statements[i + 1].start) == 0;
        if (!nextOnLine && lineBreaks(text, s.stop, caret) == 0)
            return s;
    }
    return std::nullopt;
}
