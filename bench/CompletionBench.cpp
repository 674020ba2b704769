// completion: Ctrl+F in the SQL window offering every field name of 10,000
// tables (200,000 names), from the key to the list shown, against the same
// with 1,000 names, in one run on the offscreen platform. The list shows a
// run of a prebuilt index, so the cost should not grow with the names. The
// time per narrowing keystroke in the large list is printed too, and should
// stay under one frame.
#include "BenchApp.h"
#include "BenchRegistry.h"
#include "editor/CompletionModel.h"
#include "editor/CompletionWords.h"
#include "editor/ui/CompletionList.h"
#include "editor/ui/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr int kFieldsPerTable = 20;
constexpr int kLargeNames = 200000;
constexpr int kSmallNames = 1000;
constexpr int kRounds = 21;

const char* const kFieldStems[kFieldsPerTable] = {
    "Id",     "Name",     "Description", "CreatedAt", "UpdatedAt", "OwnerId", "Status",
    "Amount", "Quantity", "unit_price",  "order_no",  "Country",   "City",    "PostalCode",
    "Phone",  "Email",    "IsActive",    "ParentId",  "sort_key",  "Notes"};

// One list of field names per database, as the schema loader fills them:
// names of count / 20 tables, each with 20 fields named after their table.
QStringList fieldNames(int count) {
    QStringList names;
    names.reserve(count);
    for (int t = 0; names.size() < count; ++t) {
        const QString table = QStringLiteral("Table%1").arg(t, 5, 10, QLatin1Char('0'));
        for (int f = 0; f < kFieldsPerTable && names.size() < count; ++f)
            names.append(table + QLatin1Char('_') + QLatin1String(kFieldStems[f]));
    }
    return names;
}

void press(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

struct Timing {
    double showMs = 0;    // best key-to-shown time
    double narrowMs = 0;  // mean time per narrowing keystroke
    double buildMs = 0;   // the first Ctrl+F, which builds the index
    int rows = 0;
};

Timing measure(int count) {
    InMemoryCompletionWords words;
    words.setList(QStringLiteral("_Fields"), QStringLiteral("1"), fieldNames(count));
    SetCompletionWords(&words);
    Timing timing;
    {
        frmMain w;
        w.resize(800, 600);
        w.show();
        QApplication::processEvents();
        QPlainTextEdit* edit = w.txtQuery();
        edit->setPlainText(QStringLiteral("SELECT "));
        edit->moveCursor(QTextCursor::End);
        edit->setFocus();
        CompletionList* list = w.lstOptions();

        QElapsedTimer timer;
        timer.start();
        press(edit, Qt::Key_F, Qt::ControlModifier, QString());
        QApplication::processEvents();
        timing.buildMs = timer.nsecsElapsed() / 1e6;
        timing.rows = list->completionModel()->rowCount();
        press(list, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        QApplication::processEvents();

        double best = 1e9;
        double narrowTotal = 0;
        int narrowKeys = 0;
        const QString typed = QStringLiteral("table00042_unit");
        for (int round = 0; round < kRounds; ++round) {
            timer.restart();
            // The key, and the events that paint the list.
            press(edit, Qt::Key_F, Qt::ControlModifier, QString());
            QApplication::processEvents();
            best = std::min(best, timer.nsecsElapsed() / 1e6);
            if (!list->isVisible()) {
                failBench("completion", "the list is not shown");
                break;
            }
            for (const QChar c : typed) {
                timer.restart();
                press(list, 0, Qt::NoModifier, QString(c));
                QApplication::processEvents();
                narrowTotal += timer.nsecsElapsed() / 1e6;
                ++narrowKeys;
            }
            press(list, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
            // Back to the empty word for the next round.
            edit->setPlainText(QStringLiteral("SELECT "));
            edit->moveCursor(QTextCursor::End);
            QApplication::processEvents();
        }
        timing.showMs = best;
        timing.narrowMs = narrowKeys ? narrowTotal / narrowKeys : 0;
    }
    SetCompletionWords(nullptr);
    return timing;
}

}  // namespace

DORVEX_BENCH(completion) {
    std::optional<QApplication> app;
    if (!ensureWidgetApp(app, "completion"))
        return;
    const Timing large = measure(kLargeNames);
    const Timing small = measure(kSmallNames);
    if (large.rows != kLargeNames || small.rows != kSmallNames)
        failBenchf("completion", "%d and %d rows offered", large.rows, small.rows);
    std::printf(
        "# completion index_build_ms 200k=%.1f 1k=%.1f narrow_ms_per_key 200k=%.3f 1k=%.3f\n",
        large.buildMs, small.buildMs, large.narrowMs, small.narrowMs);
    char extra[160];
    std::snprintf(extra, sizeof extra, "show_200k_ms=%.2f show_1k_ms=%.2f narrow_key_ms=%.3f",
                  large.showMs, small.showMs, large.narrowMs);
    printBench("completion", large.showMs / small.showMs, 1.50, extra);
}
