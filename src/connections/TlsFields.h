#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The TLS fields the connection builders show: for PostgreSQL libpq's keys,
// for MariaDB and MySQL their ODBC drivers' keys. Each field is named after
// its control and reads and writes one key of the connection string.
namespace TlsFields {

enum class Kind {
    Choice,  // an editable list of values (the SSL mode)
    File,    // a file name with a browse button
    Secret,  // a masked pass phrase: never written to a file, kept in the keyring
    Flag,    // a check box: "1" when checked, no key when not
};

struct Field {
    const char* name;  // the control, e.g. "txtSslRootCert"
    const char* key;   // the key it reads and writes, e.g. "sslrootcert"
    Kind kind;
    const char* caption;  // its label, with the access key
};

// sslmode, sslrootcert, sslcert, sslkey, sslpassword.
const QList<Field>& postgres();
// FORCETLS, SSLCA, SSLVERIFY, SSLCERT, SSLKEY, TLSKEYPWD (MariaDB Connector/ODBC).
const QList<Field>& mariaDb();

// The SSL modes libpq takes, weakest first.
QStringList sslModes();

// The open dialog's filter for certificates and keys.
QString fileFilter();

// True for a check box's value that means checked (1, yes, true, on).
bool isOn(const QString& value);

}  // namespace TlsFields
