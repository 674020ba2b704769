/*
 * Maps five form fields to a connection string and back, with the provider as plain text. Reading
 * accepts a second key for four of them while writing uses one fixed key, so a value read from
 * Server is written under Data Source.
 */
#include "connections/GenericCnBuilder.h"

#include "app/AppGlobals.h"
#include "connections/ConnectionString.h"

QStringList GenericCnBuilder::providerItems() {
    return {"MSDAORA", "MSDASQL", globals().jetProvider, "SQLOLEDB", "SQLite", "PostgreSQL"};
}

void GenericCnBuilder::readBack(const CnStrPairs& pairs) {
    setField("cboProvider", GetCnStrValue(pairs, {"Provider"}));
    setField("txtDataSource", GetCnStrValue(pairs, {"Data Source", "Server"}));
    setField("txtCatalog", GetCnStrValue(pairs, {"Initial Catalog", "Database"}));
    setField("txtUsername", GetCnStrValue(pairs, {"User ID", "UID"}));
    setField("txtPassword", GetCnStrValue(pairs, {"Password", "Pwd"}));
}

// Only these five keys are written; other keys of the string read before are not carried over.
QString GenericCnBuilder::compose() const {
    QString s;
    AppendCnStrPair(s, "Provider", field("cboProvider"));
    AppendCnStrPair(s, "Data Source", field("txtDataSource"));
    AppendCnStrPair(s, "Initial Catalog", field("txtCatalog"));
    AppendCnStrPair(s, "User ID", field("txtUsername"));
    AppendCnStrPair(s, "Password", field("txtPassword"));
    return s;
}
