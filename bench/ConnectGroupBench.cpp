// connect_group: Connect Group on a group of 100 saved connections (80
// PostgreSQL databases over 4 private servers, 20 SQLite files) in a real
// frame, until every Database window is open and shown; the ratio is over
// connecting one PostgreSQL database the ordinary way (the Connect dialog's
// path, one new Database window). Pairs alternate, medians.
#include "BenchApp.h"
#include "BenchPostgres.h"
#include "BenchPrompter.h"
#include "BenchRegistry.h"
#include "PairedRuns.h"
#include "SavedConnectionsXml.h"
#include "app/AppGlobals.h"
#include "app/Prompter.h"
#include "connections/ConnectRequest.h"
#include "connections/SavedConnection.h"
#include "connections/SettingsFile.h"
#include "query/ui/frmRecords.h"
#include "shell/frmMDI.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

const char* const kName = "connect_group";
const QString kGroup = QStringLiteral("Fleet");

// The settings file of the group, passwords in the strings as a user's own
// hand-written file may hold them (the bench has no keyring).
bool writeSettings(const QString& path, const std::vector<PgFleetMember>& members) {
    QList<SavedConnection> saved;
    for (const PgFleetMember& m : members) {
        SavedConnection c{m.name, m.connectionString};
        c.group = kGroup;
        saved << c;
    }
    const QByteArray xml = savedConnectionsXml(saved);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(xml) == xml.size();
}

// Closes every Database window and lets them go, outside the timings.
void closeAll(frmMDI& frame) {
    for (frmRecords* w : frame.databaseWindows())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            sub->close();
    for (int i = 0; i < 50 && frame.DBWindowCount() > 0; ++i)
        QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frame.setTabbedView(false);
    QApplication::processEvents();
}

}  // namespace

DORVEX_BENCH(connect_group) {
    std::optional<QApplication> app;
    if (!ensureWidgetApp(app, kName))
        return;
    setPrompter(std::make_unique<BenchPrompter>());
    QTemporaryDir folder;
    if (!folder.isValid()) {
        failBench(kName, "no temporary folder");
        return;
    }
    setAppFolder(folder.path());

    PgFleetOptions options;
    options.servers = 4;
    options.databasesPerServer = 20;
    options.sqliteFiles = 20;
    std::unique_ptr<PgFleet> fleet;
    if (!benchPgFleet(fleet, options, kName))
        return;
    const std::vector<PgFleetMember> group = fleet->pick(80, 20);
    if (group.size() != 100 || !writeSettings(globals().settingsFile, group)) {
        failBench(kName, "cannot write the group's settings file");
        return;
    }

    frmMDI frame;
    frame.show();
    frame.Form_Load();
    QApplication::processEvents();

    ConnectRequest one;
    one.cnStr = group.front().connectionString;
    one.caption = QStringLiteral("one");
    bool failed = false;
    const auto connectOne = [&]() -> double {
        QElapsedTimer t;
        t.start();
        if (!frame.OpenDatabaseWindow(one))
            failed = true;
        QApplication::processEvents();
        const double secs = t.nsecsElapsed() / 1e9;
        closeAll(frame);
        return secs;
    };
    const auto connectGroup = [&]() -> double {
        QElapsedTimer t;
        t.start();
        if (frame.ConnectGroup(kGroup) != 100 || frame.DBWindowCount() != 100)
            failed = true;
        QApplication::processEvents();
        const double secs = t.nsecsElapsed() / 1e9;
        closeAll(frame);
        return secs;
    };
    // Warm up both paths (drivers loaded, fonts, the first window's styles).
    connectOne();
    connectGroup();
    const PairedTimes times = pairedMedians(5, connectOne, connectGroup);
    if (failed) {
        failBench(kName, "a connection of the group did not open");
        return;
    }
    char extra[200];
    // Per window of the group: what the windows themselves cost once the
    // connects overlap.
    std::snprintf(extra, sizeof extra, "one_s=%.4f group100_s=%.4f per_window_ms=%.2f spread=%.3f",
                  times.baseline, times.measured, times.measured * 1000 / 100, times.spread);
    printBench(kName, times.ratio, 3.0, extra);
}
