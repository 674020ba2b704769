// The frame's run over every Database window while their records arrive in
// the windows: each window's fetch ends before the next window's statement
// starts, and running again during a fetch cancels it first.
#include "FrameFixture.h"
#include "ScriptedPrompter.h"
#include "SqliteFiles.h"
#include "TestSupport.h"
#include "app/MessageBoxes.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "editor/ui/frmMain.h"
#include "query/ui/dlgAsync.h"
#include "query/ui/frmRecords.h"
#include "records/RecordsetModel.h"
#include "shell/frmMDI.h"

#include <gtest/gtest.h>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int kRows = 300000;
const char* const kSelect = "SELECT id, name FROM big";
// How long the runs may take before the test gives up on them: a guard
// against a hang, never a measure.
constexpr int kRunGuardMs = 120000;

class RunOnEveryWindowWhileFetchingTest : public FrameTest {
protected:
    frmRecords* addBig(const QString& caption) {
        const QString cn =
            sqliteString(testFolder() + QLatin1Char('/') + caption + QStringLiteral(".db"));
        createNumberedTable(cn, kRows);
        return connect(cn, caption);
    }
    void select(const QString& text) {
        sql->txtQuery()->setPlainText(text);
        sql->txtQuery()->selectAll();
    }
    static bool allIn(frmRecords* w) {
        return !w->session()->fetching() && w->session()->lastOutcome().completed &&
               w->model()->rowCount() == kRows;
    }
};

}  // namespace

TEST_F(RunOnEveryWindowWhileFetchingTest, EachWindowsFetchEndsBeforeTheNextStarts) {
    frmRecords* a = addBig(QStringLiteral("A"));
    frmRecords* b = addBig(QStringLiteral("B"));
    bool aFetchedInItsWindow = false;
    bool aEndedFirst = false;
    QObject::connect(a->session(), &QuerySession::fetchBegan, testScope(),
                     [&] { aFetchedInItsWindow = !frame->progressDialog().isVisible(); });
    QObject::connect(b->session(), &QuerySession::recordsArriving, testScope(), [&] {
        aEndedFirst =
            allIn(a) && a->status().text.endsWith(QStringLiteral("]  %1 record(s).").arg(kRows));
    });
    select(QString::fromLatin1(kSelect));
    frame->DoSQL(false);
    // The run over every window returned once both had every record.
    EXPECT_TRUE(aFetchedInItsWindow);
    EXPECT_TRUE(aEndedFirst);
    EXPECT_TRUE(allIn(a));
    EXPECT_TRUE(allIn(b));
    EXPECT_TRUE(scripted().prompts(ScriptedPrompter::Kind::Message).empty());
    delete a;
    delete b;
}

TEST_F(RunOnEveryWindowWhileFetchingTest, ExecuteDuringAFetchCancelsItAndRunsAgainOnEveryWindow) {
    frmRecords* a = addBig(QStringLiteral("A"));
    frmRecords* b = addBig(QStringLiteral("B"));
    int aRuns = 0;
    int bRuns = 0;
    bool pressed = false;
    QObject::connect(a->session(), &QuerySession::recordsArriving, testScope(), [&] { ++aRuns; });
    QObject::connect(b->session(), &QuerySession::recordsArriving, testScope(), [&] { ++bRuns; });
    // Execute again while the first window's records arrive, from inside its wait.
    QObject::connect(a->session(), &QuerySession::fetchBegan, testScope(), [&] {
        if (!pressed)
            QTimer::singleShot(0, testScope(), [&] {
                pressed = true;
                frame->DoSQL(false);
            });
    });
    select(QString::fromLatin1(kSelect));
    frame->DoSQL(false);
    ASSERT_TRUE(pressed) << "the first window never waited for its fetch";
    // The first run stopped at the cancelled window, asking nothing; the
    // second ran on both once the first had returned.
    EXPECT_TRUE(waitUntil([&] { return allIn(a) && allIn(b); }, kRunGuardMs));
    EXPECT_EQ(aRuns, 2);
    EXPECT_EQ(bRuns, 1);
    EXPECT_TRUE(scripted().prompts(ScriptedPrompter::Kind::Message).empty());
    delete a;
    delete b;
}

TEST_F(RunOnEveryWindowWhileFetchingTest, ClosingTheFrameDuringAFetchCancelsItFirst) {
    frmRecords* a = addBig(QStringLiteral("A"));
    QPointer<frmRecords> window(a);
    bool closedAtOnce = true;
    QObject::connect(a->session(), &QuerySession::fetchBegan, testScope(), [&] {
        QTimer::singleShot(0, testScope(), [&] { closedAtOnce = frame->close(); });
    });
    select(QString::fromLatin1(kSelect));
    scripted().answerMessage(MsgResult::No);  // the SQL typed is not saved
    frame->DoSQL(false);
    // The run returned into a frame and a window still there, cancelled.
    EXPECT_FALSE(closedAtOnce);
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(a->session()->lastOutcome().interrupted);
    // Then the frame closes, and its windows with it.
    EXPECT_TRUE(waitUntil([&] { return !frame->isVisible() && window.isNull(); }, kRunGuardMs));
}

TEST_F(RunOnEveryWindowWhileFetchingTest, ExecuteOnAllAtOnceDuringAFetchCancelsItFirst) {
    frmRecords* a = addBig(QStringLiteral("A"));
    frmRecords* b = addBig(QStringLiteral("B"));
    bool pressed = false;
    QObject::connect(a->session(), &QuerySession::fetchBegan, testScope(), [&] {
        if (!pressed)
            QTimer::singleShot(0, testScope(), [&] {
                pressed = true;
                frame->DoSQLAtOnce(false);
            });
    });
    select(QString::fromLatin1(kSelect));
    frame->DoSQL(false);
    ASSERT_TRUE(pressed) << "the first window never waited for its fetch";
    EXPECT_TRUE(a->session()->lastOutcome().interrupted);
    // The run on every window at once follows, on both.
    EXPECT_TRUE(waitUntil(
        [&] {
            return !a->session()->running() && !b->session()->running() && allIn(a) && allIn(b);
        },
        kRunGuardMs));
    EXPECT_TRUE(scripted().prompts(ScriptedPrompter::Kind::Message).empty());
    delete a;
    delete b;
}
