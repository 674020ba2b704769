// The grid's write-back (Accept, Delete) while the server has stopped
// answering, on a private PostgreSQL and MariaDB server: the write waits
// behind the progress dialog, whose Cancel and then "Abandon the connection"
// end it with the connection lost; the row keeps its edit.
#include "query/QuerySession.h"

#include "EditableRecords.h"
#include "ScriptedPrompter.h"
#include "SilentServers.h"
#include "TestProgress.h"
#include "TestSupport.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "query/ui/dlgAsync.h"

#include <gtest/gtest.h>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <memory>

namespace {

// Clicks Cancel once the dialog shows, then "Abandon the connection" once it
// is offered; remembers what it saw.
struct DialogHand {
    explicit DialogHand(dlgAsync& d) : dlg(d) {
        dlg.setAbandonDelay(300);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (!dlg.isVisible())
                return;
            shown = true;
            if (!dlg.cancelled()) {
                dlg.cmdCancel->click();
            } else if (dlg.cmdAbandon->isVisible() && dlg.cmdAbandon->isEnabled()) {
                abandoned = true;
                dlg.cmdAbandon->click();
            }
        });
        timer.start(20);
    }
    dlgAsync& dlg;
    QTimer timer;
    bool shown = false;
    bool abandoned = false;
};

class SilentServerWriteBackTest : public ::testing::TestWithParam<SilentServer> {
protected:
    void SetUp() override {
        DORVEX_PREPARE_SILENT(GetParam(), cnStr, table);
        session =
            std::make_unique<QuerySession>([]() -> ProgressRunner& { return TestProgress(); });
        session->connection()->setConnectionString(cnStr);
        ASSERT_TRUE(session->OpenConnection());
        shown = std::make_unique<EditableRecords>(
            *session->connection(),
            QStringLiteral("SELECT id, name FROM %1 ORDER BY id").arg(table));
        pids = GetParam().processes(*session->connection());
    }
    void TearDown() override {
        silence.thaw();
        shown.reset();
        session.reset();
        UnloadTestProgress();
    }
    // The write ended as abandoned: the dialog showed, Cancel then Abandon
    // were pressed, the message said so and the connection is lost.
    void expectAbandoned(const DialogHand& hand) {
        EXPECT_TRUE(hand.shown);
        EXPECT_TRUE(hand.abandoned);
        EXPECT_FALSE(TestProgress().isVisible());
        ASSERT_FALSE(scripted().prompts().empty());
        EXPECT_TRUE(scripted().last().text.contains(QLatin1String("abandoned")))
            << scripted().last().text.toStdString();
        EXPECT_TRUE(LostConnection(*session->connection()));
    }

    std::unique_ptr<QuerySession> session;
    std::unique_ptr<EditableRecords> shown;
    std::vector<pid_t> pids;
    Silence silence;
};

TEST_P(SilentServerWriteBackTest, AcceptCanBeAbandonedAndTheRowKeepsItsEdit) {
    ASSERT_TRUE(shown->type(1, 1, QStringLiteral("quince")));
    shown->editor.editStarted(1);
    ASSERT_TRUE(silence.stop(pids));
    DialogHand hand(TestProgress());
    scripted().answerMessage(1);
    EXPECT_FALSE(shown->editor.accept());
    expectAbandoned(hand);
    EXPECT_EQ(shown->model.pendingRow(), 1);
    EXPECT_EQ(shown->cell(1, 1), QStringLiteral("quince"));
    EXPECT_TRUE(shown->editor.editOffered());
}

TEST_P(SilentServerWriteBackTest, DeleteCanBeAbandonedAndTheRowStays) {
    const int rows = shown->model.rowCount();
    ASSERT_TRUE(silence.stop(pids));
    DialogHand hand(TestProgress());
    scripted().answerMessage(1);
    shown->editor.deleteRows({0});
    expectAbandoned(hand);
    EXPECT_EQ(shown->model.rowCount(), rows);
    EXPECT_EQ(shown->cell(0, 1), QStringLiteral("apple"));
}

INSTANTIATE_TEST_SUITE_P(Servers, SilentServerWriteBackTest, ::testing::ValuesIn(SilentServers()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
