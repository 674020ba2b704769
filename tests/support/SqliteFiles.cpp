#include "SqliteFiles.h"

QString sqliteString(const QString& path, SqliteOpen open) {
    switch (open) {
        case SqliteOpen::Create:
            return QStringLiteral("Provider=SQLite;Mode=ReadWriteCreate;Data Source=") + path;
        case SqliteOpen::ReadOnly:
            return QStringLiteral("Provider=SQLite;Mode=Read;Data Source=") + path;
        case SqliteOpen::Existing:
            break;
    }
    return QStringLiteral("Provider=SQLite;Data Source=") + path;
}
