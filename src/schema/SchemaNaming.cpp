#include "schema/SchemaNaming.h"

#include "db/SqlDialect.h"
#include "schema/SchemaNodes.h"

QString SchemaNaming::keyName(const QString& name) const {
    return caseSensitive ? name : name.toUpper();
}

namespace {

bool isAscii(const QString& s) {
    for (const QChar c : s) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

char16_t asciiUpper(char16_t c) {
    return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
}

}  // namespace

bool SchemaNaming::sameKey(const QString& a, const QString& b) const {
    if (caseSensitive)
        return a == b;
    // Fields are compared this way a few hundred thousand times while a
    // schema loads: ASCII names without upper-casing copies.
    if (!isAscii(a) || !isAscii(b))
        return a.toUpper() == b.toUpper();
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiUpper(a[i].unicode()) != asciiUpper(b[i].unicode()))
            return false;
    }
    return true;
}

quint32 SchemaNaming::keyHash(const QString& name) const {
    // The same function over the key name, which is copied only for names
    // that upper-case beyond ASCII.
    const bool folded = !caseSensitive;
    const QString upper = folded && !isAscii(name) ? name.toUpper() : QString();
    const QString& key = upper.isNull() ? name : upper;
    quint32 h = 2166136261u;  // FNV-1a
    for (const QChar c : key)
        h = (h ^ (folded ? asciiUpper(c.unicode()) : c.unicode())) * 16777619u;
    return h;
}

bool SchemaNaming::isDefaultSchema(const QString& schema) const {
    return schema.isEmpty() ||
           schema.compare(defaultSchema, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) ==
               0;
}

QString SchemaNaming::tableText(const QString& schema, const QString& name) const {
    return isDefaultSchema(schema) ? name : schema + QLatin1Char('.') + name;
}

SchemaNaming NamingFor(const db::SqlDialect& dialect) {
    return {dialect.caseSensitiveNames(), dialect.defaultSchema()};
}

QString DatabaseKey(int id) {
    return QLatin1Char('d') + QString::number(id);
}

QString TableKey(const QString& databaseKey, const SchemaTable& table) {
    return QLatin1Char('t') + databaseKey + QLatin1Char('.') + table.keyName;
}
