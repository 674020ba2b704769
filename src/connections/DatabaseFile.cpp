#include "connections/DatabaseFile.h"

#include "connections/AccessCnBuilder.h"
#include "connections/SqliteCnBuilder.h"

#include <QFile>
#include <QFileInfo>

namespace {

// SQLite's header and the Jet and ACE signatures are all within the first 20
// bytes.
constexpr qint64 kHeadSize = 20;

QByteArray readHead(QFile& file) {
    return file.read(kHeadSize);
}

QString refused(const QString& name, const QString& reason) {
    return QStringLiteral("Cannot open '%1' as a database: %2.").arg(name, reason);
}

}  // namespace

DatabaseFileKind DatabaseFileKindOf(const QByteArray& head) {
    static const QByteArray sqlite("SQLite format 3\0", 16);
    if (head.startsWith(sqlite))
        return DatabaseFileKind::Sqlite;
    // Access: a page header of 00 01 00 00, then "Standard Jet DB" (Jet 3 and
    // 4) or "Standard ACE DB" (ACE 12 on), ended by a NUL.
    static const QByteArray pageHeader("\0\1\0\0", 4);
    static const QByteArray jet("Standard Jet DB\0", 16);
    static const QByteArray ace("Standard ACE DB\0", 16);
    if (head.startsWith(pageHeader)) {
        const QByteArray signature = head.mid(4, 16);
        if (signature == jet || signature == ace)
            return DatabaseFileKind::Access;
    }
    return DatabaseFileKind::None;
}

DatabaseFileKind DatabaseFileKindByName(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("db") || suffix == QLatin1String("sqlite") ||
        suffix == QLatin1String("sqlite3") || suffix == QLatin1String("db3"))
        return DatabaseFileKind::Sqlite;
    if (suffix == QLatin1String("mdb") || suffix == QLatin1String("accdb"))
        return DatabaseFileKind::Access;
    return DatabaseFileKind::None;
}

bool IsDatabaseFileCandidate(const QString& path) {
    if (DatabaseFileKindByName(path) != DatabaseFileKind::None)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return DatabaseFileKindOf(readHead(file)) != DatabaseFileKind::None;
}

namespace {

const QString kSqliteFiles = QStringLiteral(
    "SQLite Databases (*.db;*.sqlite;*.sqlite3;*.db3)|*.db;*.sqlite;*.sqlite3;*.db3");
const QString kAccessFiles = QStringLiteral("Access Databases (*.mdb;*.accdb)|*.mdb;*.accdb");
const QString kAllFiles = QStringLiteral("All Files (*.*)|*.*");

}  // namespace

QString SqliteFileFilter() {
    return kSqliteFiles + u'|' + kAllFiles;
}

QString DatabaseFileFilter() {
    return kSqliteFiles + u'|' + kAccessFiles + u'|' + kAllFiles;
}

DatabaseFileConnection ConnectDatabaseFile(const QString& path) {
    DatabaseFileConnection result;
    const QFileInfo info(path);
    result.caption = info.fileName();
    if (info.isDir()) {
        result.error = refused(result.caption, QStringLiteral("it is a folder"));
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = refused(result.caption, file.errorString());
        return result;
    }
    DatabaseFileKind kind = DatabaseFileKindOf(readHead(file));
    // SQLite takes an empty file for a new, empty database: one named as an
    // SQLite file opens like one.
    if (kind == DatabaseFileKind::None && file.size() == 0 &&
        DatabaseFileKindByName(path) == DatabaseFileKind::Sqlite)
        kind = DatabaseFileKind::Sqlite;
    if (kind == DatabaseFileKind::None) {
        // SQLite's own words for a file that is not one of its databases.
        result.error = refused(result.caption, QStringLiteral("file is not a database"));
        return result;
    }
    // A ';' would end the connection string's Data Source early.
    if (path.contains(QLatin1Char(';'))) {
        result.error =
            refused(result.caption, QStringLiteral("its path holds ';', which a connection "
                                                   "string cannot carry"));
        return result;
    }
    if (kind == DatabaseFileKind::Sqlite) {
        SqliteCnBuilder builder;
        builder.setField("txtFile", path);
        result.cnStr = builder.compose();
    } else {
        AccessCnBuilder builder;
        builder.setField("txtFile", path);
        result.cnStr = builder.compose();
    }
    return result;
}
