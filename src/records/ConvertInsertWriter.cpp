// Insert (SQL): one INSERT statement a record, naming the table and the
// columns as the dialect spells them, each value as the engine's literal,
// each statement ended as the engine's shell needs to run the whole text as a
// script: ";" (sqlite3, psql, mariadb and standard SQL); a line end alone on
// SQL Server, whose batches need no ";", and Access, which runs one statement
// at a time. A CR in a text is spelled so that those shells keep it.
#include "records/ConvertWriter.h"

using Kind = db::ColumnStore::Kind;
using namespace ConvertText;

namespace {

// A text holding CR as a literal that a shell reading the script line by line
// keeps whole: the sqlite3 shell and the mariadb client drop the CR of a line
// ending CR LF, inside a string too. Empty when the engine's shell keeps it.
QString crSafeLiteral(const QString& text, const db::SqlDialect& dialect) {
    const QChar cr(u'\r');
    QStringList pieces;
    switch (dialect.engine()) {
        case db::Engine::SQLite:
            for (const QString& piece : text.split(cr))
                pieces << dialect.stringLiteral(piece);
            return QLatin1Char('(') + pieces.join(QStringLiteral("||char(13)||")) +
                   QLatin1Char(')');
        case db::Engine::MariaDB:
            if (dialect.backslashEscapes())
                return dialect.stringLiteral(text).replace(cr, QStringLiteral("\\r"));
            for (const QString& piece : text.split(cr))
                pieces << dialect.stringLiteral(piece);
            return QStringLiteral("CONCAT(") +
                   pieces.join(QStringLiteral(", CHAR(13 USING utf8mb4), ")) + QLatin1Char(')');
        default:
            return {};
    }
}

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
        const db::Engine engine = setup.dialect.engine();
        const bool plain = engine == db::Engine::SqlServer || engine == db::Engine::Access;
        mSuffix = plain ? ")\r\n" : ");\r\n";
    }

    void recordStart(ConvertBuffer& out) override { out.append(mPrefix); }
    void cell(int, const ConvertCell& c, ConvertBuffer& out) override {
        if (c.kind == Kind::Text && c.store->bytesAt(c.row, c.col).contains('\r')) {
            const QString literal =
                crSafeLiteral(QString::fromUtf8(c.store->bytesAt(c.row, c.col)), mSetup.dialect);
            if (!literal.isEmpty()) {
                out.append(literal.toUtf8());
                return;
            }
        }
        appendSqlValue(c, out);
    }
    void recordEnd(ConvertBuffer& out) override { out.append(mSuffix); }

private:
    QByteArray mPrefix;  // INSERT INTO table(columns) VALUES(
    QByteArray mSuffix;  // ) and the statement's end
};

}  // namespace

std::unique_ptr<ConvertWriter> MakeInsertWriter(const ConvertSetup& setup) {
    return std::make_unique<InsertWriter>(setup);
}
