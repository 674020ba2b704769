/*
 * Maps the single field txtFile to the Data Source of an SQLite connection string and back, behind
 * a fixed Provider.
 */
#include "connections/SqliteCnBuilder.h"

#include "connections/ConnectionString.h"

void SqliteCnBuilder::readBack(const CnStrPairs& pairs) {
    setField("txtFile", GetCnStrValue(pairs, {"Data Source"}));
}

bool SqliteCnBuilder::isValid() const {
    return !field("txtFile").isEmpty();
}

QString SqliteCnBuilder::compose() const {
    QString s = QStringLiteral("Provider=SQLite");
    AppendCnStrPair(s, "Data Source", field("txtFile"));
    return s;
}
