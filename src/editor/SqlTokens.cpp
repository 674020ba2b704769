/*
 * Splits SQL into coloured tokens one line at a time, scanning left to right with a single
 * position that each branch moves past what it has read. What a line cannot finish, a block
 * comment or a string literal, is handed on through endState, which the caller passes back as
 * startState for the next line. Words are looked up in a sorted keyword list that is built once
 * and shared by later calls. Nothing here looks at grammar: a keyword is coloured wherever it
 * stands as a whole word outside quotes and comments.
 */
#include "editor/SqlTokens.h"

#include <algorithm>

namespace {

// The one ordering for both the sort in keywords() and the binary search in IsSqlKeyword. If the
// two differed, the search could miss words that are in the list.
bool lessNoCase(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

// Sorted without letter case, so a word is looked up without copying it.
const std::vector<QString>& keywords() {
    // Built on the first call and kept for the life of the program, so the reference returned
    // stays valid.
    static const std::vector<QString> list = [] {
        static const char* const words[] = {"ADD",          "ALL",
                                            "ALTER",        "AND",
                                            "ANY",          "AS",
                                            "ASC",          "AUTOINCREMENT",
                                            "AVG",          "BEGIN",
                                            "BETWEEN",      "BIGINT",
                                            "BINARY",       "BIT",
                                            "BLOB",         "BOOLEAN",
                                            "BREAK",        "BY",
                                            "CASCADE",      "CASE",
                                            "CAST",         "CHAR",
                                            "CHECK",        "CLOSE",
                                            "COALESCE",     "COLLATE",
                                            "COLUMN",       "COMMIT",
                                            "CONSTRAINT",   "CONTINUE",
                                            "CONVERT",      "COUNT",
                                            "CREATE",       "CROSS",
                                            "CURRENT",      "CURRENT_DATE",
                                            "CURRENT_TIME", "CURRENT_TIMESTAMP",
                                            "CURSOR",       "DATABASE",
                                            "DATE",         "DATETIME",
                                            "DEALLOCATE",   "DECIMAL",
                                            "DECLARE",      "DEFAULT",
                                            "DELETE",       "DESC",
                                            "DISTINCT",     "DOUBLE",
                                            "DROP",         "ELSE",
                                            "END",          "ESCAPE",
                                            "EXCEPT",       "EXEC",
                                            "EXECUTE",      "EXISTS",
                                            "FALSE",        "FETCH",
                                            "FLOAT",        "FOR",
                                            "FOREIGN",      "FROM",
                                            "FULL",         "FUNCTION",
                                            "GLOBAL",       "GO",
                                            "GOTO",         "GRANT",
                                            "GROUP",        "HAVING",
                                            "IDENTITY",     "IF",
                                            "IN",           "INDEX",
                                            "INNER",        "INSERT",
                                            "INT",          "INTEGER",
                                            "INTERSECT",    "INTO",
                                            "IS",           "JOIN",
                                            "KEY",          "LEFT",
                                            "LIKE",         "LIMIT",
                                            "MAX",          "MERGE",
                                            "MIN",          "NATURAL",
                                            "NCHAR",        "NOT",
                                            "NULL",         "NUMERIC",
                                            "NVARCHAR",     "OFFSET",
                                            "ON",           "OPEN",
                                            "OR",           "ORDER",
                                            "OUTER",        "OVER",
                                            "PARTITION",    "PRIMARY",
                                            "PRINT",        "PROC",
                                            "PROCEDURE",    "REAL",
                                            "REFERENCES",   "REPLACE",
                                            "RETURN",       "RETURNING",
                                            "RETURNS",      "REVOKE",
                                            "RIGHT",        "ROLLBACK",
                                            "ROW",          "ROWS",
                                            "SELECT",       "SET",
                                            "SMALLINT",     "SOME",
                                            "SUM",          "TABLE",
                                            "TEMP",         "TEMPORARY",
                                            "TEXT",         "THEN",
                                            "TIME",         "TIMESTAMP",
                                            "TINYINT",      "TO",
                                            "TOP",          "TRANSACTION",
                                            "TRIGGER",      "TRUE",
                                            "TRUNCATE",     "UNION",
                                            "UNIQUE",       "UPDATE",
                                            "USE",          "USING",
                                            "VALUES",       "VARBINARY",
                                            "VARCHAR",      "VIEW",
                                            "WHEN",         "WHERE",
                                            "WHILE",        "WITH"};
        std::vector<QString> v;
        for (const char* w : words)
            v.push_back(QString::fromLatin1(w));
        // Sorted here, so a new word may be added anywhere in the table above.
        std::sort(v.begin(), v.end(),
                  [](const QString& a, const QString& b) { return lessNoCase(a, b); });
        return v;
    }();
    return list;
}

// The marks count as part of the name, so @select is read as one word and is not taken for the
// keyword SELECT. Letters are Unicode letters, not just A to Z.
bool isWordStart(QChar c) {
    return c.isLetter() || c == u'_' || c == u'#' || c == u'@' || c == u'$';
}

// isDigit accepts the decimal digits of other scripts too, which may continue a name; numbers are
// recognised by isAsciiDigit alone.
bool isWordChar(QChar c) {
    return isWordStart(c) || c.isDigit();
}

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(QChar c) {
    return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Scans a string literal body from pos (just after an opening quote, or at the
// line start when the literal began on an earlier line). Returns the position
// after the closing quote, or -1 when the line ends inside the literal.
qsizetype scanStringBody(QStringView line, qsizetype pos) {
    const qsizetype n = line.size();
    while (pos < n) {
        if (line[pos] == u'\'') {
            if (pos + 1 < n && line[pos + 1] == u'\'') {
                pos += 2;  // a doubled quote stands for one quote
                continue;
            }
            return pos + 1;
        }
        ++pos;
    }
    // Also reached for an empty line, so a literal that spans a blank line stays open.
    return -1;
}

// Length of the number starting at pos, or 0 when the text there is not a
// number on its own (for example the start of a name like 2004Sales).
qsizetype scanNumber(QStringView line, qsizetype pos) {
    // The caller guarantees that pos is inside the line and holds an ASCII digit, or a dot with an
    // ASCII digit after it.
    const qsizetype n = line.size();
    qsizetype i = pos;
    // At least one hex digit must follow the x: 0x1F gives length 4. A bare 0x goes to the decimal
    // branch, which reads the 0 and is then refused at the end because of the x.
    if (line[i] == u'0' && i + 2 < n && (line[i + 1] == u'x' || line[i + 1] == u'X') &&
        isHexDigit(line[i + 2])) {
        i += 2;
        while (i < n && isHexDigit(line[i]))
            ++i;
    } else {
        while (i < n && isAsciiDigit(line[i]))
            ++i;
        // Digits may be missing on one side of the dot: "1." gives length 2, and ".5" gets here
        // with nothing read yet.
        if (i < n && line[i] == u'.') {
            ++i;
            while (i < n && isAsciiDigit(line[i]))
                ++i;
        }
        // The exponent is tried with j, and i moves only once a digit is found. 1.5e-3 gives
        // length 6; for "2e+" i stays on the e, which then makes the whole text no number.
        if (i > pos && i < n && (line[i] == u'e' || line[i] == u'E')) {
            qsizetype j = i + 1;
            if (j < n && (line[j] == u'+' || line[j] == u'-'))
                ++j;
            if (j < n && isAsciiDigit(line[j])) {
                while (j < n && isAsciiDigit(line[j]))
                    ++j;
                i = j;
            }
        }
    }
    if (i < n && isWordChar(line[i]))
        return 0;
    return i - pos;
}

}  // namespace

bool IsSqlKeyword(QStringView word) {
    // The longest entry, CURRENT_TIMESTAMP, has 17 characters, so the limit turns away long names
    // without a search. Raise it if a longer keyword is ever added.
    if (word.isEmpty() || word.size() > 32)
        return false;
    const std::vector<QString>& list = keywords();
    // lower_bound gives the first entry not below the word, which need not be the word itself:
    // SELEC lands on SELECT. Hence the comparison that follows.
    const auto it =
        std::lower_bound(list.begin(), list.end(), word,
                         [](const QString& entry, QStringView w) { return lessNoCase(entry, w); });
    return it != list.end() && it->compare(word, Qt::CaseInsensitive) == 0;
}

SqlLineTokens TokenizeSqlLine(QStringView line, SqlLineState startState) {
    // endState starts as Normal, so only the branches that run out of line inside a comment or
    // literal have to set it.
    SqlLineTokens out;
    const qsizetype n = line.size();
    qsizetype pos = 0;
    // Takes an end position and stores a length. Empty ranges are dropped, so an empty line inside
    // a comment gives no token but still passes its state on.
    auto add = [&out](SqlTokenKind kind, qsizetype start, qsizetype end) {
        if (end > start)
            out.tokens.push_back({kind, int(start), int(end - start)});
    };

    // The carried state is settled before the main loop, which assumes that pos stands outside
    // comments and literals. If the closing mark is missing, the whole line belongs to the open
    // element and the state goes on unchanged.
    if (startState == SqlLineState::InBlockComment) {
        const qsizetype close = line.indexOf(u"*/");
        if (close < 0) {
            add(SqlTokenKind::Comment, 0, n);
            out.endState = SqlLineState::InBlockComment;
            return out;
        }
        add(SqlTokenKind::Comment, 0, close + 2);
        pos = close + 2;
    } else if (startState == SqlLineState::InString) {
        const qsizetype end = scanStringBody(line, 0);
        if (end < 0) {
            add(SqlTokenKind::String, 0, n);
            out.endState = SqlLineState::InString;
            return out;
        }
        add(SqlTokenKind::String, 0, end);
        pos = end;
    }

    while (pos < n) {
        const QChar c = line[pos];
        // Comments are tested before anything else. This kind ends with the line, so endState
        // stays Normal.
        if (c == u'-' && pos + 1 < n && line[pos + 1] == u'-') {
            add(SqlTokenKind::Comment, pos, n);
            break;
        }
        if (c == u'/' && pos + 1 < n && line[pos + 1] == u'*') {
            const qsizetype close = line.indexOf(u"*/", pos + 2);
            if (close < 0) {
                add(SqlTokenKind::Comment, pos, n);
                out.endState = SqlLineState::InBlockComment;
                break;
            }
            add(SqlTokenKind::Comment, pos, close + 2);
            pos = close + 2;
            continue;
        }
        if (c == u'\'') {
            // The token includes both quotes: 'it''s' is one token of 7 characters.
            const qsizetype end = scanStringBody(line, pos + 1);
            if (end < 0) {
                add(SqlTokenKind::String, pos, n);
                out.endState = SqlLineState::InString;
                break;
            }
            add(SqlTokenKind::String, pos, end);
            pos = end;
            continue;
        }
        if (c == u'"' || c == u'[' || c == u'`') {
            // A quoted name: nothing inside it is a keyword.
            const QChar close = c == u'[' ? QChar(u']') : c;
            // A name left open takes the rest of the line, but unlike a string it is not carried
            // over: the next line starts as Normal.
            const qsizetype end = line.indexOf(close, pos + 1);
            pos = end < 0 ? n : end + 1;
            continue;
        }
        // The whole run is read before the lookup, so ORDERS does not match ORDER, and the digit
        // in a name like t1 is never seen as a number. The run is skipped even when it is no
        // keyword.
        if (isWordStart(c)) {
            qsizetype end = pos + 1;
            while (end < n && isWordChar(line[end]))
                ++end;
            if (IsSqlKeyword(line.sliced(pos, end - pos)))
                add(SqlTokenKind::Keyword, pos, end);
            pos = end;
            continue;
        }
        if (isAsciiDigit(c) || (c == u'.' && pos + 1 < n && isAsciiDigit(line[pos + 1]))) {
            const qsizetype len = scanNumber(line, pos);
            if (len > 0) {
                add(SqlTokenKind::Number, pos, pos + len);
                pos += len;
            } else {
                // Skips the refused text as a whole, dots included, so that no part of it is
                // coloured as a keyword or number. The first character is a digit or a dot, so pos
                // moves by at least one and the outer loop cannot stall.
                while (pos < n && (isWordChar(line[pos]) || line[pos] == u'.'))
                    ++pos;
            }
            continue;
        }
        // Blanks, operators and other punctuation are passed over one character at a time.
        ++pos;
    }
    return out;
}
