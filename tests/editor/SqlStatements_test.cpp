/*
 * Checks how SQL text is cut into statements and which statement belongs to a caret position. The
 * tests run tables of named cases, so a failure is reported with its case and the remaining cases
 * still run. Split results pass through one helper that turns positions back into text, which
 * checks the start, end and line of a statement together. The position behind the semicolon is not
 * visible in that form and has a test of its own. Caret cases carry the caret as a mark inside the
 * SQL, and it is taken out before the call.
 */
#include "editor/SqlStatements.h"

#include <gtest/gtest.h>
#include <QString>
#include <QStringList>

namespace {

// The statements of text as "line:text" items, so a case reads at a glance.
QStringList render(const QString& text, const std::vector<SqlStatement>& statements) {
    // A statement holds positions, not its own text, so the text given here must be the very one
    // that was split. The end is exclusive, which makes end minus start the length: start 11 and
    // end 19 give the 8 characters of "SELECT 2".
    QStringList out;
    for (const SqlStatement& s : statements)
        out.append(QString::number(s.line) + QLatin1Char(':') + text.mid(s.start, s.end - s.start));
    return out;
}

// One row for both split tests, which differ only in the break mode they pass. The expected items
// follow the order of the statements in the text, and an empty list means the text holds no
// statement.
struct SplitCase {
    const char* name;
    QString text;
    QStringList statements;
};

TEST(SplitStatements, ReadsEveryTokenThatMayHoldASemicolon) {
    // In the two backslash cases "\\" is a single backslash in the SQL. E'\';' goes on past the
    // escaped quote, so its semicolon is text, while '\' is already closed and the next semicolon
    // separates. Semicolons between BEGIN and END separate nothing inside a CREATE, and the END of
    // a CASE, an IF or an inner block must not close the outer body. A bare BEGIN; is a statement
    // by itself.
    const SplitCase cases[] = {
        {"one without ;", QStringLiteral("SELECT 1"), {QStringLiteral("1:SELECT 1")}},
        {"one with ;", QStringLiteral("SELECT 1;"), {QStringLiteral("1:SELECT 1")}},
        {"two on a line",
         QStringLiteral("SELECT 1; SELECT 2;"),
         {QStringLiteral("1:SELECT 1"), QStringLiteral("1:SELECT 2")}},
        {"trailing without ;",
         QStringLiteral("SELECT 1;\nSELECT 2"),
         {QStringLiteral("1:SELECT 1"), QStringLiteral("2:SELECT 2")}},
        {"string",
         QStringLiteral("SELECT 'a;b'; SELECT 2"),
         {QStringLiteral("1:SELECT 'a;b'"), QStringLiteral("1:SELECT 2")}},
        {"doubled quote",
         QStringLiteral("SELECT 'it''s;'; SELECT 2"),
         {QStringLiteral("1:SELECT 'it''s;'"), QStringLiteral("1:SELECT 2")}},
        {"E string",
         QStringLiteral("SELECT E'\\';'; SELECT 2"),
         {QStringLiteral("1:SELECT E'\\';'"), QStringLiteral("1:SELECT 2")}},
        {"plain backslash",
         QStringLiteral("SELECT '\\'; SELECT 2"),
         {QStringLiteral("1:SELECT '\\'"), QStringLiteral("1:SELECT 2")}},
        {"line comment",
         QStringLiteral("SELECT 1 -- a;b\n, 2; SELECT 3"),
         {QStringLiteral("1:SELECT 1 -- a;b\n, 2"), QStringLiteral("2:SELECT 3")}},
        {"block comment",
         QStringLiteral("SELECT /* a;\nb */ 1; SELECT 2"),
         {QStringLiteral("1:SELECT /* a;\nb */ 1"), QStringLiteral("2:SELECT 2")}},
        {"leading and trailing comments",
         QStringLiteral("-- first\nSELECT 1 /* done */;\n/* next */ SELECT 2 -- end"),
         {QStringLiteral("2:SELECT 1"), QStringLiteral("3:SELECT 2")}},
        {"dollar body",
         QStringLiteral(
             "CREATE FUNCTION f() RETURNS int AS $$ SELECT 1; $$ LANGUAGE sql; SELECT 2"),
         {QStringLiteral("1:CREATE FUNCTION f() RETURNS int AS $$ SELECT 1; $$ LANGUAGE sql"),
          QStringLiteral("1:SELECT 2")}},
        {"tagged dollar body",
         QStringLiteral("DO $b$ BEGIN PERFORM 1; $$; END $b$;\nSELECT 2"),
         {QStringLiteral("1:DO $b$ BEGIN PERFORM 1; $$; END $b$"), QStringLiteral("2:SELECT 2")}},
        {"parameter is no dollar quote",
         QStringLiteral("SELECT $1; SELECT a$b$ FROM t"),
         {QStringLiteral("1:SELECT $1"), QStringLiteral("1:SELECT a$b$ FROM t")}},
        {"bracketed name",
         QStringLiteral("SELECT [a;b] FROM t; SELECT 2"),
         {QStringLiteral("1:SELECT [a;b] FROM t"), QStringLiteral("1:SELECT 2")}},
        {"double-quoted name",
         QStringLiteral("SELECT \"a;\"\"b\" FROM t; SELECT 2"),
         {QStringLiteral("1:SELECT \"a;\"\"b\" FROM t"), QStringLiteral("1:SELECT 2")}},
        {"backtick name",
         QStringLiteral("SELECT `a;b` FROM t; SELECT 2"),
         {QStringLiteral("1:SELECT `a;b` FROM t"), QStringLiteral("1:SELECT 2")}},
        {"empty statements",
         QStringLiteral(";; SELECT 1;;\n; -- only a comment\n;"),
         {QStringLiteral("1:SELECT 1")}},
        {"nothing", QStringLiteral(" \n\t -- a\n/* b */"), {}},
        {"blank line inside with ;",
         QStringLiteral("SELECT *\n\nFROM t;\n\nSELECT 2"),
         {QStringLiteral("1:SELECT *\n\nFROM t"), QStringLiteral("5:SELECT 2")}},
        {"blank line without ;",
         QStringLiteral("SELECT 1\n\nSELECT 2"),
         {QStringLiteral("1:SELECT 1\n\nSELECT 2")}},
        {"CR LF lines",
         QStringLiteral("SELECT 1;\r\n\r\nSELECT 2;\r\nSELECT 3"),
         {QStringLiteral("1:SELECT 1"), QStringLiteral("3:SELECT 2"),
          QStringLiteral("4:SELECT 3")}},
        {"trigger body",
         QStringLiteral("CREATE TEMP TRIGGER tr AFTER INSERT ON t BEGIN\n"
                        "  INSERT INTO log VALUES (CASE WHEN 1 THEN 2 END);\n"
                        "  DELETE FROM t;\nEND;\nSELECT 2"),
         {QStringLiteral("1:CREATE TEMP TRIGGER tr AFTER INSERT ON t BEGIN\n"
                         "  INSERT INTO log VALUES (CASE WHEN 1 THEN 2 END);\n"
                         "  DELETE FROM t;\nEND"),
          QStringLiteral("5:SELECT 2")}},
        {"procedure blocks",
         QStringLiteral("CREATE PROCEDURE p() BEGIN IF 1 THEN SELECT 1; END IF; "
                        "CASE 1 WHEN 1 THEN SELECT 2; END CASE; "
                        "BEGIN SELECT 3; END; END; SELECT 4"),
         {QStringLiteral("1:CREATE PROCEDURE p() BEGIN IF 1 THEN SELECT 1; END IF; "
                         "CASE 1 WHEN 1 THEN SELECT 2; END CASE; BEGIN SELECT 3; END; END"),
          QStringLiteral("1:SELECT 4")}},
        {"a transaction's BEGIN",
         QStringLiteral("BEGIN; UPDATE t SET v = 1; END; SELECT 2"),
         {QStringLiteral("1:BEGIN"), QStringLiteral("1:UPDATE t SET v = 1"),
          QStringLiteral("1:END"), QStringLiteral("1:SELECT 2")}},
        {"CASE outside a body",
         QStringLiteral("CREATE FUNCTION f() RETURNS int RETURN CASE WHEN 1 "
                        "THEN 1 END; SELECT 2"),
         {QStringLiteral("1:CREATE FUNCTION f() RETURNS int RETURN CASE WHEN 1 THEN 1 END"),
          QStringLiteral("1:SELECT 2")}},
        {"unclosed string",
         QStringLiteral("SELECT 1; SELECT 'a;b"),
         {QStringLiteral("1:SELECT 1"), QStringLiteral("1:SELECT 'a;b")}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(render(c.text, SplitStatements(c.text)), c.statements) << c.name;
}

// Blank lines separate only while the text has no semicolon; a single one at the very end is
// enough to join "SELECT 1\n\nSELECT 2;" into one statement.
TEST(SplitStatements, BlankLinesBreakOnlyATextWithoutSemicolons) {
    const SplitCase cases[] = {
        {"blank lines",
         QStringLiteral("SELECT 1\n\n  \nSELECT *\nFROM t\n\nSELECT 3"),
         {QStringLiteral("1:SELECT 1"), QStringLiteral("4:SELECT *\nFROM t"),
          QStringLiteral("7:SELECT 3")}},
        {"a comment line is not blank",
         QStringLiteral("SELECT 1\n-- x\nFROM t"),
         {QStringLiteral("1:SELECT 1\n-- x\nFROM t")}},
        {"blank lines in a string",
         QStringLiteral("SELECT 'a\n\nb'\n\nSELECT 2"),
         {QStringLiteral("1:SELECT 'a\n\nb'"), QStringLiteral("5:SELECT 2")}},
        {"a ; anywhere turns them off",
         QStringLiteral("SELECT 1\n\nSELECT 2;"),
         {QStringLiteral("1:SELECT 1\n\nSELECT 2")}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(
            render(c.text, SplitStatements(c.text, StatementBreaks::SemicolonsElseBlankLines)),
            c.statements)
            << c.name;
}

TEST(SplitStatements, StopIsBehindTheSemicolon) {
    const QString text = QStringLiteral("SELECT 1 ; SELECT 2");
    const std::vector<SqlStatement> s = SplitStatements(text);
    // Stops the test here on a wrong count, since the lines below index both elements.
    ASSERT_EQ(s.size(), 2u);
    // The statement covers 0 to 8, without the blank before the semicolon at 9; the third number,
    // 10, is the position just behind that semicolon.
    EXPECT_EQ(s[0], (SqlStatement{0, 8, 10, 1}));
    // With no semicolon after it, the last statement has its stop at its end, 19, which is also
    // the length of the text.
    EXPECT_EQ(s[1], (SqlStatement{11, 19, 19, 1}));
}

struct CaretCase {
    const char* name;
    QString text;       // "|" marks the caret
    QString statement;  // empty: none
};

// Behind a semicolon the caret still belongs to the statement before it for the rest of that line,
// unless the next one starts right at the caret. In an indent or a comment line above a statement
// it belongs to the one that follows. On a blank line there is none, even where a default split
// would give a single statement around it.
TEST(StatementAt, FindsTheStatementAroundTheCaret) {
    const CaretCase cases[] = {
        {"inside", QStringLiteral("SELECT 1;\nSEL|ECT 2;\nSELECT 3;"), QStringLiteral("SELECT 2")},
        {"at the start", QStringLiteral("SELECT 1;\n|SELECT 2;"), QStringLiteral("SELECT 2")},
        {"in the indent", QStringLiteral("SELECT 1;\n|   SELECT 2;"), QStringLiteral("SELECT 2")},
        {"right behind ;", QStringLiteral("SELECT 1;|\nSELECT 2;"), QStringLiteral("SELECT 1")},
        {"behind ; and blanks", QStringLiteral("SELECT 1;  |\nSELECT 2;"),
         QStringLiteral("SELECT 1")},
        {"before the next on the line", QStringLiteral("SELECT 1;  |SELECT 2;"),
         QStringLiteral("SELECT 2")},
        {"after the last ;", QStringLiteral("SELECT 1;\nSELECT 2;|"), QStringLiteral("SELECT 2")},
        {"lines after the last ;", QStringLiteral("SELECT 1;\nSELECT 2;\n\n|"), QString()},
        {"on a blank line", QStringLiteral("SELECT 1;\n|\nSELECT 2;"), QString()},
        {"blank line without ;", QStringLiteral("SELECT 1\n|\nSELECT 2"), QString()},
        {"comment line above", QStringLiteral("SELECT 1;\n-- n|ext\nSELECT 2;"),
         QStringLiteral("SELECT 2")},
        {"blank lines without ;", QStringLiteral("SELECT 1\n\nSELECT *\nFR|OM t\n\nSELECT 3"),
         QStringLiteral("SELECT *\nFROM t")},
        {"trailing without ;", QStringLiteral("SELECT 1;\nSELECT |2"), QStringLiteral("SELECT 2")},
        {"in a dollar body", QStringLiteral("SELECT 1;\nDO $$ BEGIN |PERFORM 1; END $$;"),
         QStringLiteral("DO $$ BEGIN PERFORM 1; END $$")},
        {"in a string", QStringLiteral("SELECT 'a;|b'; SELECT 2"), QStringLiteral("SELECT 'a;b'")},
        {"empty text", QStringLiteral("|"), QString()},
        {"only a comment", QStringLiteral("-- a|"), QString()},
    };
    for (const CaretCase& c : cases) {
        // The first "|" is taken as the caret, so a case needs exactly one and its SQL cannot use
        // that character itself. In the first case it is found at 13, between "SEL" and "ECT".
        const qsizetype caret = c.text.indexOf(QLatin1Char('|'));
        // Works on a copy because the case is const and remove changes the string in place. With
        // the mark gone, its old index is the caret's position between two characters.
        const QString text = QString(c.text).remove(caret, 1);
        const std::optional<SqlStatement> s = StatementAt(text, caret);
        // No statement turns into an empty string, which matches the cases that expect none.
        EXPECT_EQ(s ? text.mid(s->start, s->end - s->start) : QString(), c.statement) << c.name;
    }
}

}  // namespace
