#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// What the data-link dialog knows, apart from its widgets: the providers it
// offers, the fields each provider's form shows (named after their controls;
// check and option buttons hold "1" or "0"), how a connection string is read
// into them, and how the string is composed back.
//
// A data link edits the string it opened: every piece whose key the current
// form does not show is written back as it was, a shown field keeps the key
// spelling and the place the string gave it, and a field the string did not
// have is appended. Only the keys of the chosen provider's form are rewritten.
class DataLink {
public:
    enum class Kind { SQLite, PostgreSQL, ODBC, SqlServer, Access };

    // The providers in the order the dialog lists them.
    static QList<Kind> kinds();
    // The entry of the provider list, e.g. "SQL Server (SQLOLEDB)".
    static QString caption(Kind kind);
    // The Provider value written when the user chose this provider.
    static QString providerName(Kind kind);
    // The fields of the provider's form, in the order the form shows them.
    static QStringList fieldNames(Kind kind);

    // A new connection: SQLite chosen, every field empty.
    void beginNew();
    // Reads cnStr: the provider it names (none with a DSN or Driver key is
    // ODBC, none at all SQLite) and that form's fields. Raises an AppError
    // naming the offered providers when the string names another one.
    void begin(const QString& cnStr);

    Kind kind() const { return mKind; }
    // Chooses the provider. Its form is read from the opened string the first
    // time it is chosen; later it shows what the user left in it.
    void setKind(Kind kind);

    QString field(const QString& name) const { return mFields.value(mKind).value(name); }
    bool flag(const QString& name) const { return field(name) == QLatin1String("1"); }
    void setField(const QString& name, const QString& value) { mFields[mKind][name] = value; }
    void setFlag(const QString& name, bool on) { setField(name, on ? "1" : "0"); }

    // The connection string of the current provider and fields. Raises an
    // AppError when a field holds a ";", which no connection string can carry.
    QString compose() const;

    // One key=value piece of the opened string, as it was written.
    struct Piece {
        QString key;  // trimmed, letter case as written
        QString value;
        bool hasValue = false;  // the piece had an "="
    };

private:
    void readFields(Kind kind);
    QString writtenProvider() const;

    QList<Piece> mPieces;
    Kind mOpenedKind = Kind::SQLite;
    bool mHadProvider = false;
    QString mProviderAsWritten;
    Kind mKind = Kind::SQLite;
    QMap<Kind, QMap<QString, QString>> mFields;
};
