#include "tags/SqlLiteral.h"

#include "db/ValueKind.h"

QString SqlLiteral(const QVariant& value, bool quote, const db::SqlDialect& dialect) {
    switch (db::valueKind(value)) {
        case db::ValueKind::Null:
            return QStringLiteral("NULL");
        case db::ValueKind::Bytes:
            return dialect.binaryLiteral(value.toByteArray());
        default:
            return quote ? dialect.stringLiteral(dialect.plainText(value))
                         : dialect.valueText(value);
    }
}
