#include "schema/SchemaLoader.h"

#include "app/AppError.h"
#include "schema/CatalogSource.h"
#include "schema/SchemaContent.h"
#include "schema/SchemaModel.h"

#include <algorithm>

namespace {

const QString kUnable = QStringLiteral("Unable to get database schema information: ");

// One progress run; ends itself.
class Run {
public:
    Run(const SchemaProgress& p, const QString& message, qint64 maximum) : mP(p) {
        if (mP.begin)
            mP.begin(message, maximum);
    }
    ~Run() {
        if (mP.end)
            mP.end();
    }
    bool advance() { return !mP.advance || mP.advance(1); }

private:
    const SchemaProgress& mP;
};

bool lessByText(const SchemaNaming& naming, const CatalogTable& a, const CatalogTable& b) {
    const QString ta = naming.tableText(a.schema, a.name);
    const QString tb = naming.tableText(b.schema, b.name);
    const int folded = ta.compare(tb, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : ta < tb;
}

// Adds the tables in name order; false when cancelled.
bool addTables(SchemaContent& content, std::vector<CatalogTable>& tables,
               const SchemaProgress& progress) {
    const SchemaNaming& naming = content.naming();
    std::stable_sort(
        tables.begin(), tables.end(),
        [&](const CatalogTable& a, const CatalogTable& b) { return lessByText(naming, a, b); });
    if (tables.empty())
        return true;
    Run run(progress, QStringLiteral("Reading table names..."), qint64(tables.size()));
    for (const CatalogTable& t : tables) {
        content.addTable(t.schema, t.name);
        if (!run.advance())
            return false;
    }
    return true;
}

// Adds the columns of the tables that have a node, in column order; false
// when cancelled.
bool addFields(SchemaContent& content, const std::vector<CatalogColumn>& columns,
               const SchemaProgress& progress) {
    struct Placed {
        SchemaTable* table;
        qint64 position;
        const CatalogColumn* column;
    };
    std::vector<Placed> placed;
    placed.reserve(columns.size());
    // The lists come grouped by table: look each table up once per group.
    const CatalogColumn* previous = nullptr;
    SchemaTable* table = nullptr;
    for (const CatalogColumn& c : columns) {
        if (!previous || c.table != previous->table || c.schema != previous->schema)
            table = content.findTable(c.schema, c.table);
        previous = &c;
        placed.push_back({table, c.position, &c});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        const int ra = a.table ? a.table->row : -1;
        const int rb = b.table ? b.table->row : -1;
        return ra != rb ? ra < rb : a.position < b.position;
    });
    if (placed.empty())
        return true;
    Run run(progress, QStringLiteral("Reading field names..."), qint64(placed.size()));
    for (const Placed& p : placed) {
        if (p.table)
            content.addField(*p.table, p.column->name);
        if (!run.advance())
            return false;
    }
    return true;
}

}  // namespace

SchemaLoadOutcome LoadSchema(SchemaModel& model, const QString& key, CatalogSource& source,
                             const SchemaProgress& progress) {
    if (!model.findDatabase(key))
        return {SchemaLoadOutcome::Failed, {}};

    std::vector<CatalogTable> tables;
    try {
        if (!source.readTables(tables, progress.yield))
            return {SchemaLoadOutcome::Cancelled, {}};
    } catch (const AppError& e) {
        return {SchemaLoadOutcome::Failed, kUnable + e.description()};
    }

    SchemaContent content(source.naming());
    bool cancelled = !addTables(content, tables, progress);
    tables.clear();

    SchemaLoadOutcome outcome;
    if (!content.isEmpty()) {
        std::vector<CatalogColumn> columns;
        try {
            if (!source.readColumns(columns, progress.yield))
                cancelled = true;
            else if (!addFields(content, columns, progress))
                cancelled = true;
        } catch (const AppError& e) {
            outcome = {SchemaLoadOutcome::Failed, kUnable + e.description()};
        }
    }
    model.setContent(key, std::move(content));
    if (outcome.status == SchemaLoadOutcome::Complete && cancelled)
        outcome.status = SchemaLoadOutcome::Cancelled;
    return outcome;
}
