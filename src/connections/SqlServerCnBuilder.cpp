/*
 * Translates between a SQL Server connection string and named dialog fields: readBack() fills the
 * fields from parsed pairs, and compose() builds a new string from them. isValid() asks only for a
 * server.
 */
#include "connections/SqlServerCnBuilder.h"

#include "connections/ConnectionString.h"

QStringList SqlServerCnBuilder::netLibItems() {
    return {"DBNMPNTW (Named Pipes)",    "DBMSSOCN (TCP/IP)",    "DBMSRPCN (Multiprotocol)",
            "DBMSSPXN (NWLink IPX/SPX)", "DBMSADSN (AppleTalk)", "DBMSVINN (Banyan VINES)"};
}

void SqlServerCnBuilder::readBack(const CnStrPairs& pairs) {
    setField("txtServer", GetCnStrValue(pairs, {"Server", "Data Source"}));
    setField("txtDatabase", GetCnStrValue(pairs, {"Database", "Initial Catalog"}));
    // Either spelling of integrated security sets the flag, in any letter case: "yes" under
    // Trusted_Connection or "SSPI" under Integrated Security.
    const bool trusted =
        GetCnStrValue(pairs, {"Trusted_Connection"}).toLower() == QLatin1String("yes") ||
        GetCnStrValue(pairs, {"Integrated Security"}).toUpper() == QLatin1String("SSPI");
    setFlag("chkTrusted", trusted);
    if (!trusted) {
        setField("txtUsername", GetCnStrValue(pairs, {"UID", "User ID"}));
        setField("txtPassword", GetCnStrValue(pairs, {"Pwd", "Password"}));
    }
    setField("cboNetLib", GetCnStrValue(pairs, {"Network Library"}));
}

bool SqlServerCnBuilder::isValid() const {
    return !field("txtServer").isEmpty();
}

QString SqlServerCnBuilder::compose() const {
    QString s = QStringLiteral("Provider=SQLOLEDB");
    AppendCnStrPair(s, "Server", field("txtServer"));
    AppendCnStrPair(s, "Database", field("txtDatabase"));
    if (flag("chkTrusted")) {
        AppendCnStrPair(s, "Trusted_Connection", "yes");
    } else {
        AppendCnStrPair(s, "UID", field("txtUsername"));
        AppendCnStrPair(s, "Pwd", field("txtPassword"));
    }
    // The list shows code and description, so "DBMSSOCN (TCP/IP)" is cut to "DBMSSOCN"; a bare
    // 8-character code from readBack() passes unchanged.
    AppendCnStrPair(s, "Network Library", field("cboNetLib").left(8));
    return s;
}
