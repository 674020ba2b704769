/*
 * Keeps only the Data Source value of an opening string, in txtFile; composing starts afresh from
 * the global Jet provider, so other pairs are dropped.
 */
#include "connections/AccessCnBuilder.h"

#include "app/AppGlobals.h"
#include "connections/ConnectionString.h"

void AccessCnBuilder::readBack(const CnStrPairs& pairs) {
    setField("txtFile", GetCnStrValue(pairs, {"Data Source"}));
}

bool AccessCnBuilder::isValid() const {
    return !field("txtFile").isEmpty();
}

QString AccessCnBuilder::compose() const {
    QString s = QStringLiteral("Provider=") + globals().jetProvider;
    AppendCnStrPair(s, "Data Source", field("txtFile"));
    return s;
}
