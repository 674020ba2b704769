#pragma once

#include "connections/CnStrPairs.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// Connection strings: key=value pairs separated by ";", keys compared without
// letter case. A ";" ends a pair unless it is inside a braced value
// ({a;b}, as ODBC writes values); quotes are ordinary characters of a value.

// Splits a connection string into its pairs (keys upper-cased, values as
// written), reading it exactly as the data layer does (db::ConnectionParams).
CnStrPairs ParseCnStr(const QString& cnStr);

// The value of the first key of keys that is present, else an empty text. A
// key present with an empty value ends the search.
QString GetCnStrValue(const CnStrPairs& pairs, const QStringList& keys);

// Appends key=value (after a ";" when cnStr is not empty), unless value is empty.
void AppendCnStrPair(QString& cnStr, const QString& key, const QString& value);

// True when the key of one piece of a connection string names a secret
// (Password, PWD, sslpassword, the ODBC drivers' own password keys).
bool IsCnStrPasswordKey(QStringView key);

// The connection string without its secret pieces (IsCnStrPasswordKey), the
// other pieces joined with ";" in their order, as written. Used for every string written
// to a file.
QString StripCnStrPasswords(const QString& cnStr);

// The secret pieces StripCnStrPasswords leaves out, joined with ";" as
// written: what the keyring keeps of a string beside its password.
QString CnStrSecretPieces(const QString& cnStr);
// cnStr with the pieces of secrets (as CnStrSecretPieces gave them) whose key
// it does not have yet appended.
QString AddCnStrSecretPieces(const QString& cnStr, const QString& secrets);

// True when the two strings name the same connection: the same keys, in any
// order and without letter case, with the same values once the white space
// around them is off; secrets are left out, as the files written keep none.
bool SameConnection(const QString& a, const QString& b);
// The connection string with every secret value replaced by mask, for captions.
QString MaskCnStrPasswords(const QString& cnStr, const QString& mask = QStringLiteral("****"));
