// convert_csv: every record of the 1M x 8 table converted to CSV (and, printed
// beside it, also written to a file), against the sqlite3 shell writing the same query as CSV to a
// file, in one run. The other formats' times are printed beside it.
// convert_show: the conversion and the Text window's first screen of the
// text (about 90 MB), against the same shell run; also the time to scroll
// through it and to save it, and the peak memory over the text's size.
#include "BenchApp.h"
#include "BenchRegistry.h"
#include "BigTable.h"
#include "ChildRun.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "editor/ui/TextWindowView.h"
#include "editor/ui/frmText.h"
#include "records/RecordsConverter.h"
#include "records/XlsxConvert.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kRounds = 3;

struct Setup {
    QTemporaryDir dir;
    QString db;
    db::Connection cn;
    std::unique_ptr<db::Recordset> rs;
    double sqliteMs = 1e300;
};

// The shell writing the query as CSV to a file; best of a few runs.
double sqliteShellMs(const QString& db, const QString& out) {
    double best = 1e300;
    for (int r = 0; r < kRounds; ++r) {
        QProcess p;
        p.setStandardOutputFile(out);
        const double start = benchNowMs();
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), QStringLiteral("-header"), db,
                                            QString::fromLatin1(kBigTableQuery)});
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            failBench("convert", "the sqlite3 shell failed");
            return 0;
        }
        best = std::min(best, benchNowMs() - start);
    }
    return best;
}

Setup* setup() {
    static std::unique_ptr<Setup> s;
    if (s)
        return s.get();
    s = std::make_unique<Setup>();
    s->db = s->dir.path() + QStringLiteral("/convert.db");
    if (!makeBigTable(s->db)) {
        failBench("convert", "cannot make the table");
        return nullptr;
    }
    s->cn.setConnectionString(QStringLiteral("Provider=SQLite;Mode=Read;Data Source=") + s->db);
    s->cn.open();
    s->rs = std::make_unique<db::Recordset>();
    s->rs->setSource(QString::fromLatin1(kBigTableQuery));
    s->rs->setActiveConnection(&s->cn);
    s->rs->open(db::Recordset::adCmdText);
    s->sqliteMs = sqliteShellMs(s->db, s->dir.path() + QStringLiteral("/shell.csv"));
    return s.get();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        failBenchf("convert", "cannot write %s", qPrintable(path));
}

double convertMs(Setup& s, ConvertFormat f, qint64* bytes = nullptr) {
    double best = 1e300;
    for (int r = 0; r < (f == ConvertFormat::Csv ? kRounds : 1); ++r) {
        RecordsConverter c(*s.rs, s.cn.dialect());
        c.setTableName(QStringLiteral("big"));
        const double start = benchNowMs();
        const QByteArray out = c.convert(f);
        best = std::min(best, benchNowMs() - start);
        if (bytes)
            *bytes = out.size();
    }
    return best;
}

std::unique_ptr<QApplication> widgetsApp() {
    if (QCoreApplication::instance())
        return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(benchAppArgc(), benchAppArgv());
}

// Starts the peak-memory count afresh from the memory in use now.
void resetPeak() {
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

}  // namespace

DORVEX_BENCH(convert_csv) {
    auto app = widgetsApp();
    Setup* s = setup();
    if (!s || s->sqliteMs <= 0)
        return;
    // The conversion to the text the Text window shows, and that text
    // written to a file as Save writes it.
    qint64 bytes = 0;
    const double best = convertMs(*s, ConvertFormat::Csv, &bytes);
    double written = 1e300;
    for (int r = 0; r < kRounds; ++r) {
        const double start = benchNowMs();
        RecordsConverter c(*s->rs, s->cn.dialect());
        writeFile(s->dir.path() + QStringLiteral("/ours.csv"), c.convert(ConvertFormat::Csv));
        written = std::min(written, benchNowMs() - start);
    }

    const struct {
        const char* name;
        ConvertFormat format;
    } others[] = {
        {"quoted_csv", ConvertFormat::QuotedCsv},
        {"tab", ConvertFormat::TabDelimited},
        {"insert", ConvertFormat::InsertSql},
        {"set", ConvertFormat::SetSql},
        {"html", ConvertFormat::HtmlTable},
        {"c_array", ConvertFormat::ArrayC},
        {"json", ConvertFormat::Json},
        {"jsonl", ConvertFormat::JsonLines},
        {"markdown", ConvertFormat::Markdown},
    };
    std::string extra;
    char part[160];
    std::snprintf(part, sizeof part, "sqlite3_ms=%.0f csv_ms=%.0f csv_and_write_ms=%.0f mib=%.1f",
                  s->sqliteMs, best, written, bytes / 1048576.0);
    extra += part;
    for (const auto& o : others) {
        std::snprintf(part, sizeof part, " %s_ms=%.0f", o.name, convertMs(*s, o.format));
        extra += part;
    }
    {
        RecordsConverter c(*s->rs, s->cn.dialect());
        const double start = benchNowMs();
        WriteRecordsXlsx(c, s->dir.path() + QStringLiteral("/ours.xlsx"));
        std::snprintf(part, sizeof part, " xlsx_ms=%.0f", benchNowMs() - start);
        extra += part;
    }
    printBench("convert_csv", best / s->sqliteMs, 0.50, extra.c_str());
}

DORVEX_BENCH(convert_show) {
    auto app = widgetsApp();
    Setup* s = setup();
    if (!s || s->sqliteMs <= 0)
        return;
    const long before = currentRssKib();
    resetPeak();
    const double start = benchNowMs();
    RecordsConverter c(*s->rs, s->cn.dialect());
    const QByteArray text = c.convert(ConvertFormat::Csv);
    const double converted = benchNowMs();
    frmText window;
    window.prepareUtf8(8701, text, QStringLiteral("CSV Files (*.csv)|*.csv"), 9600, 6300, false);
    window.show();
    QCoreApplication::processEvents();
    auto* view = window.findChild<TextWindowView*>();
    view->viewport()->repaint();
    const double firstScreen = benchNowMs();

    // Scrolling: a hundred positions over the whole text, each painted.
    QScrollBar* bar = view->verticalScrollBar();
    const double scrollStart = benchNowMs();
    for (int i = 0; i <= 100; ++i) {
        bar->setValue(static_cast<int>(qint64(bar->maximum()) * i / 100));
        view->viewport()->repaint();
    }
    const double scrollMs = (benchNowMs() - scrollStart) / 101;
    const double saveStart = benchNowMs();
    writeFile(s->dir.path() + QStringLiteral("/shown.csv"), view->text());
    const double saveMs = benchNowMs() - saveStart;
    const long peakKib = peakRssKib() - before;
    const double textMib = text.size() / 1048576.0;

    char extra[320];
    std::snprintf(extra, sizeof extra,
                  "sqlite3_ms=%.0f convert_ms=%.0f first_screen_ms=%.0f scroll_ms=%.2f "
                  "save_ms=%.0f text_mib=%.1f peak_mib=%.1f peak_over_text=%.2f (limit 3.00)",
                  s->sqliteMs, converted - start, firstScreen - converted, scrollMs, saveMs,
                  textMib, peakKib / 1024.0, peakKib / 1024.0 / textMib);
    printBench("convert_show", (firstScreen - start) / s->sqliteMs, 2.00, extra);
}
