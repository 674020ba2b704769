// tags_value_set: a value set {%=ID%} over 100k selected records of a 1M-row
// SQLite recordset, against joining the same values with plain appends.
#include "BenchApp.h"
#include "BenchRegistry.h"
#include "PairedRuns.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "records/RecordsTagSource.h"
#include "tags/TagSubstitution.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace {

constexpr int kRows = 1000000;
constexpr int kRuns = 5;

// count records spread evenly over all rows, in a scattered selection order.
QList<TagBookmark> scatteredSelection(int count) {
    QList<TagBookmark> bookmarks;
    bookmarks.reserve(count);
    const qint64 step = kRows / count;
    for (qint64 i = 0; i < count; ++i)
        bookmarks.append((i * 7919 % count) * step);
    return bookmarks;
}

// The substitution's time for a selection of count records.
double substitutionSeconds(db::Recordset& rs, int count, qsizetype* length = nullptr) {
    RecordsTagSource source(&rs);
    source.setShown(true);
    source.setSelection(scatteredSelection(count));
    qint64 yields = 0;
    TagContext context;
    context.records = &source;
    context.yield = [&] { return ++yields >= 0; };
    const QString sql = QStringLiteral("SELECT * FROM t WHERE ID IN {%=ID%}");
    return bestSecondsOf(kRuns, [&] {
        TagKind kinds = 0;
        const QString text = SubstituteTags(sql, kinds, context);
        if (length)
            *length = text.size();
    });
}

}  // namespace

DORVEX_BENCH(tags_value_set) {
    std::optional<QCoreApplication> app;
    ensureCoreApp(app);

    QTemporaryDir folder;
    db::Connection cn;
    cn.setConnectionString(QStringLiteral("Provider=SQLite;Mode=ReadWriteCreate;Data Source=") +
                           folder.path() + QStringLiteral("/bench.db"));
    cn.open();
    const std::unique_ptr<db::Recordset> rs = cn.execute(
        QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < "
                       "%1) SELECT i AS ID, 'row ' || i AS Name FROM c")
            .arg(kRows));
    const int column = rs->fields().indexOf(QStringLiteral("ID"));
    constexpr int kSelected = kRows / 10;

    qsizetype tagLength = 0;
    const double tags = substitutionSeconds(*rs, kSelected, &tagLength);

    // The same values read by bookmark and joined by hand.
    const QList<TagBookmark> selection = scatteredSelection(kSelected);
    qsizetype plainLength = 0;
    const double plain = bestSecondsOf(kRuns, [&] {
        QString text = QStringLiteral("SELECT * FROM t WHERE ID IN (");
        for (const TagBookmark b : selection) {
            text += QString::number(rs->value(b, column).toLongLong());
            text += QLatin1String(", ");
        }
        text.chop(2);
        text += QLatin1Char(')');
        plainLength = text.size();
    });
    if (plainLength != tagLength)
        failBenchf("tags_value_set", "texts differ in length (%lld, %lld)",
                   static_cast<long long>(tagLength), static_cast<long long>(plainLength));

    // Linear: the time per record stays the same for a tenth of the selection.
    const double small = substitutionSeconds(*rs, kSelected / 10);
    std::printf("# tags_value_set per_record_ns 10k=%.1f 100k=%.1f plain_seconds=%.4f\n",
                small / (kSelected / 10) * 1e9, tags / kSelected * 1e9, plain);
    char extra[64];
    std::snprintf(extra, sizeof extra, "seconds=%.4f", tags);
    printBench("tags_value_set", tags / plain, 3.0, extra);
}
