// Insert (SQL): one INSERT statement a record, naming the table and the
// columns as the dialect spells them, each value as the engine's literal.
#include "records/ConvertWriter.h"

using namespace ConvertText;

namespace {

class InsertWriter final : public ConvertWriter {
public:
    explicit InsertWriter(const ConvertSetup& setup) : ConvertWriter(setup) {
        mFieldSeparator = ", ";
        QStringList columns;
        for (const QString& name : setup.fieldNames)
            columns << setup.dialect.quoteName(name);
        mPrefix = (QStringLiteral("INSERT INTO ") + setup.table + QLatin1Char('(') +
                   columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES("))
                      .toUtf8();
    }

    void recordStart(ConvertBuffer& out) override { out.append(mPrefix); }
    void cell(int, const ConvertCell& c, ConvertBuffer& out) override { appendSqlValue(c, out); }
    void recordEnd(ConvertBuffer& out) override { out.append(")\r\n"); }

private:
    QByteArray mPrefix;  // INSERT INTO table(columns) VALUES(
};

}  // namespace

std::unique_ptr<ConvertWriter> MakeInsertWriter(const ConvertSetup& setup) {
    return std::make_unique<InsertWriter>(setup);
}
