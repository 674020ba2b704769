#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>

namespace db {

// A connection string split into its key=value pairs: the one reading of a
// connection string in the program (the dialogs' ParseCnStr, the drivers and
// the password stripping all build on it).
//
// Pairs are separated by ";". The key is the text before a piece's first "="
// (the whole piece when it has none), with the white space around it removed;
// the value is the rest, exactly as written. A value that starts (after
// blanks) with "{" and has its closing "}" is braced, as ODBC writes values:
// a ";" inside the braces does not end it, and "}}" stands for one "}". The
// braces stay part of the value. Quotes are ordinary characters. Keys are
// compared upper-cased, pieces with an empty key are skipped and the first
// occurrence of a key wins.
class ConnectionParams {
public:
    // One piece of a string, duplicates and empty keys included, as views
    // into the string: reading a string makes no copy of its pieces.
    struct Piece {
        QStringView text;   // the whole piece as written, without its ";"
        QStringView key;    // white space around it removed, case as written
        QStringView value;  // as written; empty when the piece has no "="
        bool hasValue = false;
    };

    ConnectionParams() = default;
    explicit ConnectionParams(const QString& connectionString);

    // Every piece of the string in order; joining their texts with ";" gives
    // the string back. Linear in the string's length. The pieces view the
    // string, which must outlive them (hence no temporary string).
    static QList<Piece> split(const QString& connectionString);
    static QList<Piece> split(QString&&) = delete;

    // The form a piece's key is kept and compared in: the white space around
    // it removed, upper-cased.
    static QString normalKey(QStringView key);

    // True for the keys whose value is a secret: Password and PWD, libpq's
    // sslpassword, the ODBC drivers' and Jet's own password keys, and the
    // SSH tunnel's password and passphrase.
    static bool isSecretKey(QStringView key);

    // True when value is a braced value (after blanks, "{" up to its closing
    // "}", then nothing but blanks).
    static bool isBraced(const QString& value);

    // Lookups upper-case the key asked for. The value of the first key of the
    // list that is present (exactly as written), else an empty string. A key
    // present with an empty value ends the search.
    QString value(const QString& key) const;
    QString value(const QStringList& keys) const;
    bool contains(const QString& key) const;
    // The pairs in the order of the string, keys as written (white space
    // around removed).
    const QList<QPair<QString, QString>>& pairs() const { return mPairs; }
    // The string without the pairs of the given keys (for instance without
    // Provider before handing the rest to an ODBC driver).
    QString toString(const QStringList& without = {}) const;

private:
    qsizetype indexOf(const QString& key) const;

    QList<QPair<QString, QString>> mPairs;
    QHash<QString, qsizetype> mIndex;  // normalKey of each pair's key -> its pair
};

// True for a value that switches a key on (1, yes, true, on; any case):
// the TLS keys' check boxes and the drivers read them so.
bool IsOnValue(const QString& value);

}  // namespace db
