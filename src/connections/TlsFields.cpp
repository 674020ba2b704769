/*
 * Holds the tables of TLS fields that tie a control to a connection-string key, along with the
 * values, file filter and flag test that go with them. OdbcCnBuilder loops over the MariaDB table
 * to read and to compose, so the order of its rows is also the order in which the keys are
 * appended.
 */
#include "connections/TlsFields.h"

#include "db/ConnectionParams.h"

namespace TlsFields {

const QList<Field>& postgres() {
    // Built on the first call and shared by later ones. The access keys, marked by &, differ
    // within the table.
    static const QList<Field> fields = {
        {"cboSslMode", "sslmode", Kind::Choice, "&SSL mode"},
        {"txtSslRootCert", "sslrootcert", Kind::File, "Roo&t certificate"},
        {"txtSslCert", "sslcert", Kind::File, "Client certi&ficate"},
        {"txtSslKey", "sslkey", Kind::File, "Client ke&y"},
        {"txtSslPassword", "sslpassword", Kind::Secret, "Key pass phr&ase"},
    };
    return fields;
}

const QList<Field>& mariaDb() {
    // txtSslCert and txtSslKey also occur in postgres() with other keys, so a control's name
    // identifies a key only within one table.
    static const QList<Field> fields = {
        {"chkForceTls", "FORCETLS", Kind::Flag, "Re&quire TLS"},
        {"txtSslCa", "SSLCA", Kind::File, "Roo&t certificate (CA)"},
        {"chkSslVerify", "SSLVERIFY", Kind::Flag, "&Verify server certificate"},
        {"txtSslCert", "SSLCERT", Kind::File, "Client certi&ficate"},
        {"txtSslKey", "SSLKEY", Kind::File, "Client ke&y"},
        {"txtTlsKeyPassword", "TLSKEYPWD", Kind::Secret, "Key pass phr&ase"},
    };
    return fields;
}

QStringList sslModes() {
    return {QStringLiteral("disable"), QStringLiteral("allow"),     QStringLiteral("prefer"),
            QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
}

QString fileFilter() {
    return QStringLiteral(
        "Certificates and Keys (*.crt;*.pem;*.key;*.cer)|*.crt;*.pem;*.key;*.cer|"
        "All Files (*.*)|*.*");
}

bool isOn(const QString& value) {
    return db::IsOnValue(value);
}

}  // namespace TlsFields
