/*
 * Reads the tables and columns of an open connection from its schema rowsets into plain structs.
 * Both readers work alike: openSchema fetches the list, a null result ends the read as cancelled,
 * and the rows are then copied with a call of yield every 4096 rows. Table names pass through
 * bareName in both, so that a column's schema and table match those of its table. System tables
 * are dropped from the table list only; the column list keeps every row.
 */
#include "schema/ConnectionCatalog.h"

#include "db/ColumnStore.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/SchemaRowsets.h"

namespace {

// Rows between two calls of yield while rows are taken over.
constexpr qint64 kYieldRows = 4096;

QString textOrEmpty(const db::Recordset& rs, qint64 row, int col) {
    return rs.isNull(row, col) ? QString() : rs.text(row, col);
}

}  // namespace

ConnectionCatalog::ConnectionCatalog(db::Connection& cn) : mCn(cn), mDialect(cn.dialect()) {
    // The native PostgreSQL driver's lists, not the engine: psqlODBC's give bare names.
    mQualifiedNames =
        cn.providerName().compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0;
}

// With schema "sales", "sales.orders" gives "orders", while a listed "orders" comes back
// unchanged. Names in public are never cut, so a dot there belongs to the name.
QString ConnectionCatalog::bareName(const QString& schema, const QString& listed) const {
    if (mQualifiedNames && !schema.isEmpty() && schema != QLatin1String("public") &&
        listed.startsWith(schema + QLatin1Char('.')))
        return listed.mid(schema.size() + 1);
    return listed;
}

bool ConnectionCatalog::readTables(std::vector<CatalogTable>& out, const Yield& yield) {
    using namespace db::schema;
    // Only the last restriction, the table type, is set; the empty ones before it do not narrow
    // the list.
    auto rs = mCn.openSchema(db::SchemaKind::Tables,
                             {QString(), QString(), QString(), QStringLiteral("TABLE")}, yield);
    if (!rs)
        return false;
    const qint64 n = rs->recordCount();
    out.reserve(size_t(n));
    for (qint64 i = 0; i < n; ++i) {
        // True first at i = 4095, then at 8191, so a shorter list is copied without a call. An
        // empty yield is allowed and means no cancelling. On false, out keeps the rows copied so
        // far.
        if (i % kYieldRows == kYieldRows - 1 && yield && !yield())
            return false;
        // Cells are addressed by bookmark, not by the position i.
        const qint64 row = rs->bookmarkAt(i);
        const QString catalog = textOrEmpty(*rs, row, kTableCatalog);
        const QString schema = textOrEmpty(*rs, row, kTableSchema);
        const QString name = bareName(schema, rs->text(row, kTableName));
        if (name.isEmpty() || mDialect.isSystemTable(catalog, schema, name))
            continue;
        out.push_back({schema, name});
    }
    return true;
}

bool ConnectionCatalog::readColumns(std::vector<CatalogColumn>& out, const Yield& yield) {
    using namespace db::schema;
    auto rs = mCn.openSchema(db::SchemaKind::Columns, {}, yield);
    if (!rs)
        return false;
    const qint64 n = rs->recordCount();
    out.reserve(size_t(n));
    // A list of a few hundred thousand columns is read from the fetched
    // cells themselves (a catalog list is never edited), and a row naming
    // the same schema and table as the one before shares its strings.
    const db::ColumnStore* store = rs->hasEdits() ? nullptr : rs->store();
    // Without a store to read from, the cells come through the recordset. Null reads as empty
    // either way.
    const auto cellText = [&](qint64 row, int col) {
        if (!store)
            return textOrEmpty(*rs, row, col);
        return store->isNull(row, col) ? QString() : store->text(row, col);
    };
    // Two nulls are equal, and so are two text cells with the same bytes. Any other pair counts as
    // different, which costs only a fresh read of the names. It uses store unchecked, so callers
    // must test that first.
    const auto sameCell = [&](qint64 row, qint64 before, int col) {
        if (store->isNull(row, col) || store->isNull(before, col))
            return store->isNull(row, col) && store->isNull(before, col);
        const db::ColumnStore::Kind kind = store->cellKind(row, col);
        return kind == db::ColumnStore::Kind::Text && store->cellKind(before, col) == kind &&
               store->bytesAt(row, col) == store->bytesAt(before, col);
    };
    qint64 before = -1;  // the row read before
    for (qint64 i = 0; i < n; ++i) {
        if (i % kYieldRows == kYieldRows - 1 && yield && !yield())
            return false;
        const qint64 row = rs->bookmarkAt(i);
        CatalogColumn c;
        if (store && before >= 0 && sameCell(row, before, kColumnTableSchema) &&
            sameCell(row, before, kColumnTableName)) {
            // The last element of out is the row before, because this loop skips no row; a filter
            // added here would break that. Its table name has been through bareName already.
            c.schema = out.back().schema;
            c.table = out.back().table;
        } else {
            c.schema = cellText(row, kColumnTableSchema);
            c.table = bareName(c.schema, cellText(row, kColumnTableName));
        }
        c.name = cellText(row, kColumnName);
        // An integer cell is read directly; any other kind is converted through the recordset's
        // value.
        c.position = store && store->cellKind(row, kOrdinalPosition) == db::ColumnStore::Kind::Int64
                         ? store->int64At(row, kOrdinalPosition)
                         : rs->value(row, kOrdinalPosition).toLongLong();
        out.push_back(std::move(c));
        before = row;
    }
    return true;
}
