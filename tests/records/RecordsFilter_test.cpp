// Which records the quick filter keeps, on records built in memory with every
// kind of value a driver stores.
#include "records/RecordsFilter.h"

#include "db/RecordData.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QStringList>

namespace {

// Four records of three columns, built without a database. The expected strings name records by
// their index from 0, so reordering the rows changes them.
class RecordsFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        db::ResultShape shape;
        for (const char* name : {"n", "text", "other"}) {
            db::FieldInfo f;
            f.name = QString::fromLatin1(name);
            shape.fields.append(f);
        }
        data = std::make_shared<db::RecordData>(shape);
        const QVariant rows[][3] = {
            {QVariant(qint64(1205)), QVariant(QStringLiteral("Caf\u00e9 Noir")), QVariant()},
            {QVariant(2.5), QVariant(QStringLiteral("\u00c9T\u00c9")),
             QVariant(QByteArray("cafe"))},
            {QVariant(qint64(7)), QVariant(), QVariant(QDate(2024, 12, 5))},
            {QVariant(true), QVariant(QStringLiteral("tab\there")), QVariant(QStringLiteral("x"))},
        };
        for (const auto& row : rows) {
            for (int c = 0; c < 3; ++c)
                data->store.appendVariant(c, row[c]);
            data->store.finishRow();
        }
        // No fetch runs here, so the count of fetched rows is set by hand, after the last
        // finishRow and before the recordset is opened over the data.
        data->fetched.store(data->store.rowCount());
        rs.openOver(data, true);
    }
    // The rows kept for text, as "0,2".
    QString kept(const QString& text) {
        // An empty result means no filtering and reads as "all". A filter that matches nothing
        // still returns its flags and reads as "".
        const auto keep = filter.apply(rs, text);
        if (!keep)
            return QStringLiteral("all");
        QStringList rows;
        for (size_t r = 0; r < keep->size(); ++r)
            if ((*keep)[r])
                rows << QString::number(r);
        return rows.join(QLatin1Char(','));
    }

    std::shared_ptr<db::RecordData> data;
    db::Recordset rs;
    RecordsFilter filter;
};

}  // namespace

// "20" is found inside 1205 and in the shown date of 2024, hence "0,2". "CAF" matches the text of
// record 0 but not the bytes of record 1, which spell the same letters.
TEST_F(RecordsFilterTest, AnyShownCellLetterCaseIgnored) {
    const struct {
        const char* text;
        const char* rows;
    } cases[] = {
        {"CAF", "0"},       // texts, not binary values
        {"\u00e9", "0,1"},  // a letter beyond ASCII, either case
        {"\u00c9t\u00e9", "1"},
        {"20", "0,2"},  // integers and dates as shown
        {"2.5", "1"},
        {"true", "3"},  // Booleans as shown
        {"\t", "3"},
        {"null", ""},  // NULL is not its text
        {"", "all"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kept(QString::fromUtf8(c.text)), QLatin1String(c.rows)) << c.text;
}

TEST_F(RecordsFilterTest, TypingNarrowsAndDeletingWidensAgain) {
    EXPECT_EQ(kept(QStringLiteral("a")), "0,3");
    EXPECT_EQ(kept(QStringLiteral("ab")), "3");
    EXPECT_EQ(kept(QStringLiteral("abx")), "");
    // After a text that kept nothing, the shorter one must bring records 0 and 3 back, so the
    // search cannot be limited to what the previous text left.
    EXPECT_EQ(kept(QStringLiteral("a")), "0,3");
    EXPECT_EQ(kept(QStringLiteral("n")), "0");
    filter.reset();
    EXPECT_TRUE(filter.text().isEmpty());
}

TEST_F(RecordsFilterTest, AValueWrittenBackIsSearchedAsItIsNow) {
    // The first index is the record, the second the column; this value covers a stored NULL.
    data->written[2][1] = QVariant(QStringLiteral("Noir"));
    EXPECT_EQ(kept(QStringLiteral("noir")), "0,2");
    data->written[0][1] = QVariant(QStringLiteral("blanc"));
    // The text is the same in both searches, so the reset comes between them. Record 0 then drops
    // out, its value now being "blanc".
    filter.reset();
    EXPECT_EQ(kept(QStringLiteral("noir")), "2");
}
