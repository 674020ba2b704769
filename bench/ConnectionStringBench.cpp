// connection_string_read: the time per pair of reading a connection string
// of 40,000 pairs (about a megabyte), against the time per pair of a string of
// 4,000 in the same run. Linear reading keeps the ratio near 1; a quadratic
// one makes it 10. Also prints the time of splitting the big string at ";"
// and "=" by hand.
#include "BenchRegistry.h"
#include "PairedRuns.h"
#include "connections/ConnectionString.h"
#include "db/ConnectionParams.h"

#include <QStringList>

namespace {

constexpr int kPairs = 40000;
constexpr int kRuns = 5;

QString manyPairs(int count) {
    QString s;
    for (int i = 0; i < count; ++i)
        s += QStringLiteral("Key%1=value number %1;").arg(i);
    return s + QStringLiteral("Pwd={a;b}");
}

// What the program does with a string it reads: its pairs for the dialogs and
// the drivers, and the string without its password for the settings file.
double readSeconds(const QString& cnStr) {
    return bestSecondsOf(kRuns, [&] {
        const CnStrPairs pairs = ParseCnStr(cnStr);
        const db::ConnectionParams params(cnStr);
        const QString stripped = StripCnStrPasswords(cnStr);
        if (pairs.size() != params.pairs().size() || stripped.isEmpty())
            failBench("connection_string_read", "readings differ");
    });
}

}  // namespace

DORVEX_BENCH(connection_string_read) {
    const QString cnStr = manyPairs(kPairs);
    const double read = readSeconds(cnStr);
    // The baseline: the pieces and their keys, upper-cased, and nothing else.
    const double plain = bestSecondsOf(kRuns, [&] {
        qsizetype keys = 0;
        for (const QString& piece : cnStr.split(QLatin1Char(';'))) {
            const qsizetype eq = piece.indexOf(QLatin1Char('='));
            keys += piece.left(eq).trimmed().toUpper().size();
        }
        if (keys == 0)
            failBench("connection_string_read", "no keys");
    });
    const double small = readSeconds(manyPairs(kPairs / 10));
    std::printf("# connection_string_read per_pair_ns 4k=%.1f 40k=%.1f plain_seconds=%.4f\n",
                small / (kPairs / 10) * 1e9, read / kPairs * 1e9, plain);
    char extra[64];
    std::snprintf(extra, sizeof extra, "seconds=%.4f bytes=%lld", read,
                  static_cast<long long>(cnStr.size()));
    printBench("connection_string_read", (read / kPairs) / (small / (kPairs / 10)), 2.0, extra);
}
