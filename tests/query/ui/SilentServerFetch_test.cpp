// A fetch the Database window waits for while the server stops answering,
// on a private PostgreSQL server: the strip's Cancel goes unanswered, then
// "Abandon the connection" ends the statement with the connection lost.
#include "query/ui/frmRecords.h"

#include "ScriptedPrompter.h"
#include "SilentServers.h"
#include "TestProgress.h"
#include "TestSupport.h"
#include "WindowControls.h"
#include "db/Recordset.h"
#include "query/ui/dlgAsync.h"

#include <gtest/gtest.h>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {

const SilentServer& postgres() {
    for (const SilentServer& s : SilentServers())
        if (QLatin1String(s.name) == QLatin1String("PostgreSQL"))
            return s;
    return SilentServers().front();
}

}  // namespace

TEST(SilentServerFetchTest, AFetchWhoseServerStopsAnsweringCanBeAbandoned) {
    DORVEX_PREPARE_SILENT(postgres(), cnStr, table);
    std::unique_ptr<frmRecords> w(new frmRecords(TestProgress));
    ASSERT_TRUE(w->Connect(cnStr, QString(), QString(), QStringLiteral("Silent"), false));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->setFetchAbandonDelay(300);
    const std::vector<pid_t> pids = postgres().processes(*w->session()->connection());
    Silence silence;
    bool stopped = false;
    bool offered = false;
    // Once the records arrive in the window: the server stops, the user cancels.
    QObject::connect(w->session(), &QuerySession::fetchBegan, testScope(), [&] {
        QTimer::singleShot(0, testScope(), [&] {
            stopped = silence.stop(pids);
            Control<QPushButton>(w.get(), "cmdFetchCancel")->click();
        });
    });
    // Then gives the connection up once that is offered.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* abandon = Control<QPushButton>(w.get(), "cmdFetchAbandon");
        if (!offered && abandon->isVisible() && abandon->isEnabled()) {
            offered = Control<QLabel>(w.get(), "lblFetch")
                          ->text()
                          .startsWith(QStringLiteral("The server does not answer."));
            abandon->click();
        }
    });
    poll.start(20);
    // In the select list the server streams the series row by row.
    EXPECT_FALSE(w->DoQueryTags(
        QStringLiteral("SELECT i, 'row ' || i AS t FROM (SELECT generate_series(1, 50000000) AS "
                       "i) AS g"),
        false, -1));
    poll.stop();
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(offered);
    EXPECT_TRUE(w->session()->lastOutcome().connectionLost);
    EXPECT_TRUE(w->status().text.contains(QStringLiteral("The connection to the server was lost")))
        << w->status().text.toStdString();
    EXPECT_FALSE(Control<QFrame>(w.get(), "fraFetch")->isVisible());
    silence.thaw();
    w.reset();
    UnloadTestProgress();
}
