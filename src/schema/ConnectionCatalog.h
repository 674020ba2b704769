#pragma once

#include "db/SqlDialect.h"
#include "schema/CatalogSource.h"

namespace db {
class Connection;
}

// The catalog of an open connection through its schema lists (Tables
// restricted to base tables, Columns unrestricted), without the engine's own
// tables; names and the engine's tables go by the connection's dialect. The
// lists are read on the connection's worker while yield keeps the window live
// (false cancels the read), then their rows are taken over, still consulting
// yield now and then.
class ConnectionCatalog : public CatalogSource {
public:
    explicit ConnectionCatalog(db::Connection& cn);

    SchemaNaming naming() const override { return NamingFor(mDialect); }
    bool readTables(std::vector<CatalogTable>& out, const Yield& yield) override;
    bool readColumns(std::vector<CatalogColumn>& out, const Yield& yield) override;

private:
    // The bare table name: the native PostgreSQL lists qualify names outside
    // public as schema.name.
    QString bareName(const QString& schema, const QString& listed) const;

    db::Connection& mCn;
    db::SqlDialect mDialect;
    bool mQualifiedNames = false;
};
