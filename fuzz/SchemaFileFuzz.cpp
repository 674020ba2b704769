// Reads generated schema files, writes what was read back and reads that
// again: the database node must come back exactly as it was, every table
// (schema, name, shown text) with every field, for each engine's naming.
#include "db/SqlDialect.h"
#include "schema/SchemaContent.h"
#include "schema/SchemaFile.h"
#include "schema/SchemaModel.h"
#include "schema/SchemaNaming.h"
#include "schema/Vocabularies.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// Every table of the node as "schema|name|text: field|field|...".
QStringList shape(const SchemaDatabase& db) {
    // Tables and fields keep their stored order, so a changed order counts as a difference too. A
    // table t of schema main, shown as t, with fields id and name gives "main|t|t: id|name".
    QStringList out;
    for (const auto& t : db.tables) {
        QStringList fields;
        for (const SchemaField& f : t->fields)
            fields << f.name;
        out << t->schema + QLatin1Char('|') + t->name + QLatin1Char('|') + t->text +
                   QStringLiteral(": ") + fields.join(QLatin1Char('|'));
    }
    return out;
}

void writeFile(const QString& path, const std::uint8_t* data, std::size_t size) {
    QFile file(path);
    // A short write aborts, since the run would otherwise test other bytes than the input.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One folder serves all inputs of the process; writeFile truncates the last input's file.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.schema.xml"));
    const QString again = dir.filePath(QStringLiteral("again.schema.xml"));
    writeFile(path, data, size);
    const db::SqlDialect dialects[] = {db::SqlDialect::sqlite(), db::SqlDialect::postgres(),
                                       db::SqlDialect::sqlServer()};
    for (const db::SqlDialect& dialect : dialects) {
        const SchemaNaming naming = NamingFor(dialect);
        // Both are new for each dialect, so nothing carries over from the round before. The model
        // is given a pointer to words, which is therefore declared first and destroyed last.
        Vocabularies words;
        SchemaModel model(&words);
        model.addDatabaseNode(QStringLiteral("d1"), QStringLiteral("read"));
        model.addDatabaseNode(QStringLiteral("d2"), QStringLiteral("read again"));
        const SchemaFileOutcome read = LoadSchemaXml(model, QStringLiteral("d1"), path, naming);
        // Any other status goes on: whatever the load left in d1 must survive being saved and read
        // again.
        if (read.status == SchemaFileOutcome::Unreadable)
            continue;
        const SchemaDatabase* first = model.findDatabase(QStringLiteral("d1"));
        if (!first || !SaveSchemaXml(again, *first).ok())
            std::abort();
        if (!LoadSchemaXml(model, QStringLiteral("d2"), again, naming).ok())
            std::abort();
        const SchemaDatabase* second = model.findDatabase(QStringLiteral("d2"));
        // The second load has worked on the model since first was taken, so the node is looked up
        // afresh.
        first = model.findDatabase(QStringLiteral("d1"));
        if (!second || !first || shape(*first) != shape(*second))
            std::abort();
    }
    return 0;
}
