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

// A table's text with what orders it: the texts compare without letter case
// first, then exactly. An ASCII text carries its lower-cased copy, which
// compares as the text does without letter case, character by character.
struct SortedTable {
    QString text;
    QString asciiFolded;  // null unless the text is ASCII
    const CatalogTable* table;
};

SortedTable sortedTable(const SchemaNaming& naming, const CatalogTable& t) {
    SortedTable s{naming.tableText(t.schema, t.name), QString(), &t};
    bool ascii = true;
    for (const QChar c : s.text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        s.asciiFolded = s.text.toLower();
    return s;
}

bool lessByText(const SortedTable& a, const SortedTable& b) {
    const int folded = !a.asciiFolded.isNull() && !b.asciiFolded.isNull()
                           ? a.asciiFolded.compare(b.asciiFolded)
                           : a.text.compare(b.text, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a.text < b.text;
}

// Adds the tables in name order; false when cancelled.
bool addTables(SchemaContent& content, const std::vector<CatalogTable>& tables,
               const SchemaProgress& progress) {
    if (tables.empty())
        return true;
    // Each table's text is made once, not once per comparison.
    std::vector<SortedTable> sorted;
    sorted.reserve(tables.size());
    for (const CatalogTable& t : tables)
        sorted.push_back(sortedTable(content.naming(), t));
    std::stable_sort(sorted.begin(), sorted.end(), lessByText);
    Run run(progress, QStringLiteral("Reading table names..."), qint64(tables.size()));
    for (const SortedTable& s : sorted) {
        content.addTable(s.table->schema, s.table->name);
        if (!run.advance())
            return false;
    }
    return true;
}

// Adds the columns of the tables that have a node, in column order; false
// when cancelled. The steps go in table order, the columns of no node first.
bool addFields(SchemaContent& content, const std::vector<CatalogColumn>& columns,
               const SchemaProgress& progress) {
    if (columns.empty())
        return true;
    // Each column's bucket: 0 for no node, else its table's row + 1. The lists
    // come grouped by table: look each table up once per group.
    const size_t tableCount = content.tables().size();
    std::vector<quint32> bucketOf(columns.size());
    std::vector<size_t> starts(tableCount + 2, 0);
    const CatalogColumn* previous = nullptr;
    quint32 bucket = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        const CatalogColumn& c = columns[i];
        if (!previous || c.table != previous->table || c.schema != previous->schema) {
            const SchemaTable* table = content.findTable(c.schema, c.table);
            bucket = table ? quint32(table->row) + 1 : 0;
        }
        previous = &c;
        bucketOf[i] = bucket;
        ++starts[bucket + 1];
    }
    // A counting sort by bucket keeps the list's order within each table;
    // then each table's columns go by position (usually they are already).
    for (size_t b = 1; b < starts.size(); ++b)
        starts[b] += starts[b - 1];
    std::vector<const CatalogColumn*> placed(columns.size());
    {
        std::vector<size_t> next(starts.begin(), starts.end() - 1);
        for (size_t i = 0; i < columns.size(); ++i)
            placed[next[bucketOf[i]]++] = &columns[i];
    }
    const auto byPosition = [](const CatalogColumn* a, const CatalogColumn* b) {
        return a->position < b->position;
    };
    for (size_t b = 1; b <= tableCount; ++b) {
        const auto first = placed.begin() + qsizetype(starts[b]);
        const auto last = placed.begin() + qsizetype(starts[b + 1]);
        if (!std::is_sorted(first, last, byPosition))
            std::stable_sort(first, last, byPosition);
        content.tables()[b - 1]->fields.reserve(starts[b + 1] - starts[b]);
    }
    Run run(progress, QStringLiteral("Reading field names..."), qint64(placed.size()));
    for (size_t b = 0; b <= tableCount; ++b) {
        SchemaTable* table = b == 0 ? nullptr : content.tables()[b - 1].get();
        for (size_t i = starts[b]; i < starts[b + 1]; ++i) {
            if (table)
                content.addField(*table, placed[i]->name);
            if (!run.advance())
                return false;
        }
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
