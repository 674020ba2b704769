/*
 * Checks the step from what is typed in a cell to the value stored for a database field.
 * ParseCellText gets a field and a text, and its CellValue either has ok set and a value, or ok
 * unset and an error to show. Tables of cases drive both outcomes, one for accepted texts and one
 * for refused ones. The remaining tests hold the parser to one notation whatever the default
 * locale is, and fix which character codes KeepsTypedCharacter lets through.
 */
#include "records/CellValue.h"

#include "db/DataType.h"
#include "db/FieldInfo.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace {

// Only the type is set, so these cases show what the parser does on the strength of the type
// alone.
db::FieldInfo fieldOf(int type) {
    db::FieldInfo f;
    f.type = type;
    return f;
}

}  // namespace

// 9007199254740993 is 2^53 + 1, which a double cannot hold, so that row fails if a big integer
// ever passes through one. Decimal kinds stay texts: "12.50" keeps its last zero and "+3" loses
// just its sign.
TEST(CellValueTest, TypedTextsBecomeValuesOfTheFieldsType) {
    using namespace db;
    struct Case {
        int type;
        const char* text;
        QVariant expected;
    };
    const Case cases[] = {
        {adVarWChar, "", QVariant(QString())},  // an empty text stays a text
        {adVarWChar, " a, b ", QVariant(QStringLiteral(" a, b "))},
        {adInteger, "", QVariant()},  // empty is NULL elsewhere
        {adInteger, "42", QVariant(42)},
        {adInteger, " -7 ", QVariant(-7)},
        {adBigInt, "9007199254740993", QVariant(qlonglong(9007199254740993LL))},
        {adDouble, "1.5", QVariant(1.5)},
        {adDouble, "-2e3", QVariant(-2000.0)},
        {adDecimal, "12.50", QVariant(QStringLiteral("12.50"))},
        {adNumeric, "+3", QVariant(QStringLiteral("3"))},
        {adCurrency, ".25", QVariant(QStringLiteral(".25"))},
        {adBoolean, "True", QVariant(true)},
        {adBoolean, "false", QVariant(false)},
        {adBoolean, "1", QVariant(true)},
        {adDBDate, "2024-03-05", QVariant(QDate(2024, 3, 5))},
        {adDBTime, "07:08:09.250", QVariant(QTime(7, 8, 9, 250))},
        {adDBTime, "07:08", QVariant(QTime(7, 8))},
        {adDBTimeStamp, "2024-03-05 07:08:09",
         QVariant(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9), Qt::UTC))},
        {adDBTimeStamp, "2024-03-05T07:08:09.5",
         QVariant(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 500), Qt::UTC))},
        {adDate, "2024-03-05", QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC))},
        // Finer than milliseconds: the text itself, for the database to read.
        {adDBTimeStamp, "2024-03-05 07:08:09.123456",
         QVariant(QStringLiteral("2024-03-05 07:08:09.123456"))},
        {adDBTime, "07:08:09.123456", QVariant(QStringLiteral("07:08:09.123456"))},
        {adGUID, "{0000-11}", QVariant(QStringLiteral("{0000-11}"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CellValue v = ParseCellText(fieldOf(c.type), QString::fromLatin1(c.text));
        EXPECT_TRUE(v.ok) << v.error.toStdString();
        EXPECT_EQ(v.value, c.expected);
        // QVariant compares numbers of different types by value, so a 64-bit 42 would equal an int
        // 42; the type needs a check of its own.
        EXPECT_EQ(v.value.typeId(), c.expected.typeId());
    }
}

// A refusal must quote the typed text and name the accepted form. 3000000000 is a whole number but
// above 2147483647, so its message speaks of the size; 2024-02-30 has the right form but is no
// day.
TEST(CellValueTest, TextsInOtherFormsAreRefusedWithAMessage) {
    using namespace db;
    struct Case {
        int type;
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {adInteger, "1,5", "a whole number"},
        {adInteger, "1.0", "a whole number"},
        {adInteger, "3000000000", "size"},
        {adSmallInt, "x", "a whole number"},
        {adDouble, "1,5", "point"},
        {adDouble, "1.000,5", "point"},
        {adDecimal, "12,50", "point"},
        {adDecimal, "1e5", "point"},
        {adBoolean, "yes", "True or False"},
        {adDBDate, "05.03.2024", "yyyy-mm-dd"},
        {adDBDate, "2024-02-30", "yyyy-mm-dd"},
        {adDBTime, "25:00", "hh:mm:ss"},
        {adDBTimeStamp, "03/05/2024 07:08", "yyyy-mm-dd hh:mm:ss"},
        {adDBTimeStamp, "2024-03-05 7h08", "yyyy-mm-dd hh:mm:ss"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CellValue v = ParseCellText(fieldOf(c.type), QString::fromLatin1(c.text));
        EXPECT_FALSE(v.ok);
        EXPECT_TRUE(v.error.contains(QString::fromLatin1(c.text))) << v.error.toStdString();
        EXPECT_TRUE(v.error.contains(QString::fromLatin1(c.says))) << v.error.toStdString();
    }
}

TEST(CellValueTest, TheUsersRegionalSettingsChangeNothing) {
    // A default-constructed QLocale takes the current default, so this must come before
    // setDefault.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const CellValue comma = ParseCellText(fieldOf(db::adDouble), QStringLiteral("1,5"));
    const CellValue point = ParseCellText(fieldOf(db::adDouble), QStringLiteral("1.5"));
    // The default locale is shared by the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(saved);
    EXPECT_FALSE(comma.ok);
    EXPECT_TRUE(point.ok);
    EXPECT_EQ(point.value, QVariant(1.5));
}

TEST(CellValueTest, OnlyTheEditingControlCharactersReachACell) {
    for (int code = 0; code < 32; ++code) {
        // In ASCII these are Ctrl+C, Backspace, Tab, Enter, Ctrl+V, Ctrl+X, Ctrl+Z and Escape.
        const bool kept = code == 3 || code == 8 || code == 9 || code == 13 || code == 22 ||
                          code == 24 || code == 26 || code == 27;
        EXPECT_EQ(KeepsTypedCharacter(code), kept) << code;
    }
    // The filter ends at 31: even 127, a control character in ASCII, is kept.
    for (int code : {32, 65, 127, 0xE9, 0x20AC})
        EXPECT_TRUE(KeepsTypedCharacter(code)) << code;
}
