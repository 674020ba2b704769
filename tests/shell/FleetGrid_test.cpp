// The outcome window at fleet size and Show All Records Together in a real
// frame: many connections to the private PostgreSQL fleet opened, F9, every
// outcome seen, one grid of all their records with the connection column,
// converted to CSV and read back equal; the outcome rows sorted and filtered
// by status with their totals; a connection whose columns differ named and
// left out; the grid read-only.
#include "FrameFixture.h"
#include "HelpPages.h"
#include "PgFleetTestServer.h"
#include "SavedConnectionsXml.h"
#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "app/AppGlobals.h"
#include "connections/SavedConnection.h"
#include "db/Recordset.h"
#include "editor/ui/frmMain.h"
#include "query/MergedRecords.h"
#include "query/ui/FanOutTimeBar.h"
#include "query/ui/frmFanOut.h"
#include "query/ui/frmMergedRecords.h"
#include "query/ui/frmRecords.h"
#include "records/RecordsetModel.h"
#include "shell/frmMDI.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace {

class FleetGridTest : public FrameTest {
protected:
    // Saves the members as one group and opens them all with Connect Group,
    // as a user does; the windows in the members' order.
    QList<frmRecords*> openConnections(const std::vector<PgFleetMember>& members) {
        QList<SavedConnection> saved;
        for (const PgFleetMember& m : members) {
            SavedConnection c{m.name, m.connectionString};
            c.group = QStringLiteral("Fleet");
            saved << c;
        }
        QFile settings(globals().settingsFile);
        EXPECT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(savedConnectionsXml(saved));
        settings.close();
        EXPECT_EQ(frame->ConnectGroup(QStringLiteral("Fleet")), int(members.size()));
        QHash<QString, frmRecords*> byCaption;
        for (frmRecords* w : frame->databaseWindows())
            byCaption.insert(w->windowTitle(), w);
        QList<frmRecords*> windows;
        for (const PgFleetMember& m : members)
            windows << byCaption.value(m.name);
        return windows;
    }
    // F9 on the text, to the end of every run.
    frmFanOut* executeOnAll(const QString& text) {
        sql->txtQuery()->setPlainText(text);
        sql->txtQuery()->selectAll();
        frame->mnuDatabaseExecuteAll->trigger();
        frmFanOut* out = frame->outcomeWindow();
        EXPECT_NE(out, nullptr);
        if (out) {
            EXPECT_TRUE(waitUntil([out] { return !out->cmdCancel->isEnabled(); }, 60000));
        }
        return out;
    }
    // Show All Records Together from the outcome window, to the last record.
    frmMergedRecords* showTogether(frmFanOut* out) {
        out->cmdTogether->click();
        frmMergedRecords* grid = frame->mergedWindow();
        EXPECT_NE(grid, nullptr);
        if (grid) {
            EXPECT_TRUE(waitUntil([grid] { return grid->finished(); }, 60000));
        }
        return grid;
    }
    // The texts of the outcome rows as they are sorted and shown.
    static QStringList shownColumn(const frmFanOut* out, int column) {
        QStringList texts;
        for (int r = 0; r < out->lsvOutcome->rowCount(); ++r)
            if (!out->lsvOutcome->isRowHidden(r))
                texts << out->lsvOutcome->item(r, column)->text();
        return texts;
    }
};

// Splits CSV text as the converter writes it (fields quoted where needed).
QList<QStringList> readCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            if (field.endsWith(QLatin1Char('\r')))
                field.chop(1);
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    return rows;
}

}  // namespace

TEST_F(FleetGridTest, AGroupOfAHundredConnectsRunsAtOnceAndShowsAllItsRecordsInOneGrid) {
    DORVEX_SHARED_PG_FLEET(fleet);
    const std::vector<PgFleetMember> members = fleet->pick(80, 20);
    const QList<frmRecords*> windows = openConnections(members);
    ASSERT_EQ(frame->databaseWindows().size(), 100);
    ASSERT_FALSE(windows.contains(nullptr));

    frmFanOut* out = executeOnAll(QStringLiteral("SELECT * FROM items ORDER BY id"));
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->lsvOutcome->rowCount(), 100);
    EXPECT_EQ(shownColumn(out, 1), QStringList(100, QStringLiteral("records")));
    EXPECT_EQ(shownColumn(out, 2), QStringList(100, QStringLiteral("3")));
    EXPECT_TRUE(out->lblTotals->text().startsWith(
        QStringLiteral("100 ok / 0 failed / 0 cancelled of 100 connections; 300 records in all")))
        << out->lblTotals->text().toStdString();

    frmMergedRecords* grid = showTogether(out);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->lblLeftOut->isHidden());
    RecordsetModel* model = grid->model();
    ASSERT_EQ(model->rowCount(), 300);
    ASSERT_EQ(model->columnCount(), 4);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Connection"));
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("amount"));
    EXPECT_EQ(grid->lblCount->text(), QStringLiteral("300 records of 100 connections"));
    // Every window's records under its caption, in the windows' order.
    for (int w = 0; w < windows.size(); ++w) {
        for (int r = 0; r < 3; ++r) {
            const int row = w * 3 + r;
            ASSERT_EQ(model->index(row, 0).data().toString(), members[size_t(w)].name) << row;
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(model->index(row, c + 1).data(), windows[w]->model()->index(r, c).data())
                    << row << " " << c;
        }
    }

    // Records > CSV, read back equal to what the grid shows.
    QAction* csv = nullptr;
    for (QAction* a : grid->mnuCvt)
        if (a->objectName() == QLatin1String("mnuCvtCSV"))
            csv = a;
    ASSERT_NE(csv, nullptr);
    ASSERT_TRUE(csv->isEnabled());
    scripted().clear();
    scripted().answerShowText(false);
    csv->trigger();
    const auto shownTexts = scripted().prompts(ScriptedPrompter::Kind::ShowText);
    ASSERT_EQ(shownTexts.size(), 1u);
    const QList<QStringList> read = readCsv(shownTexts[0].text);
    ASSERT_EQ(read.size(), 301);
    EXPECT_EQ(read[0], (QStringList{"Connection", "id", "name", "amount"}));
    for (int row = 0; row < 300; ++row) {
        QStringList shown;
        for (int c = 0; c < 4; ++c)
            shown << model->index(row, c).data().toString();
        ASSERT_EQ(read[row + 1], shown) << row;
    }
}

// The grid shows records only: no cell takes an edit, whatever the keys.
TEST_F(FleetGridTest, TheGridIsReadOnly) {
    addSqlite(QStringLiteral("A"), true);
    addSqlite(QStringLiteral("B"), true);
    frmFanOut* out = executeOnAll(QStringLiteral("SELECT * FROM t"));
    ASSERT_NE(out, nullptr);
    frmMergedRecords* grid = showTogether(out);
    ASSERT_NE(grid, nullptr);
    RecordsetModel* model = grid->model();
    ASSERT_EQ(model->rowCount(), 4);  // no row to add a record
    EXPECT_FALSE(model->editable());
    for (int c = 0; c < model->columnCount(); ++c)
        EXPECT_FALSE(model->flags(model->index(0, c)) & Qt::ItemIsEditable);
    EXPECT_EQ(grid->DataGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(model->setData(model->index(0, 2), QStringLiteral("changed")));
    EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("one"));
    EXPECT_ANY_THROW(grid->recordset()->addNew());
}

// A connection whose columns differ is named, with how, above the grid, and
// its records are left out; one without records (an error) is left out too.
TEST_F(FleetGridTest, DifferingColumnsAreNamedAndLeftOut) {
    addSqlite(QStringLiteral("Sales EU"), true);
    frmRecords* other = addSqlite(QStringLiteral("Sales US"), false);
    addSqlite(QStringLiteral("Broken"), false);
    other->DoQueryTags(QStringLiteral("CREATE TABLE t(id INTEGER, v INTEGER)"), false, -1);
    other->DoQueryTags(QStringLiteral("INSERT INTO t VALUES (9, 9)"), false, -1);
    // Broken has no table t: its run fails.
    frmFanOut* out = executeOnAll(QStringLiteral("SELECT * FROM t"));
    ASSERT_NE(out, nullptr);
    frmMergedRecords* grid = showTogether(out);
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->lblLeftOut->isHidden());
    EXPECT_EQ(grid->lblLeftOut->text(),
              QStringLiteral("Left out, their columns differ:\nSales US: column 2 is \"v\" "
                             "(integer), not \"v\" (text)"));
    EXPECT_EQ(grid->lblLeftOut->accessibleName(), grid->lblLeftOut->text());
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->index(1, 0).data().toString(), QStringLiteral("Sales EU"));
}

// The outcome rows sort by a header click (numbers by value), show one status
// at a time, and the totals count each kind of end.
TEST_F(FleetGridTest, OutcomeRowsSortAndFilterByStatusWithTotals) {
    frmRecords* three = addSqlite(QStringLiteral("Three"), true);
    three->DoQueryTags(QStringLiteral("INSERT INTO t(v) VALUES ('three')"), false, -1);
    addSqlite(QStringLiteral("Missing"), false);
    addSqlite(QStringLiteral("Two"), true);
    frmFanOut* out = executeOnAll(QStringLiteral("SELECT * FROM t"));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(shownColumn(out, 0), (QStringList{"Three", "Missing", "Two"}));
    EXPECT_TRUE(out->lblTotals->text().startsWith(
        QStringLiteral("2 ok / 1 failed / 0 cancelled of 3 connections; 5 records in all; wall "
                       "time ")))
        << out->lblTotals->text().toStdString();
    EXPECT_EQ(out->lblTotals->accessibleName(), out->lblTotals->text());

    QHeaderView* header = out->lsvOutcome->horizontalHeader();
    // Records: by number, an error's empty cell first; again: the other way.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    EXPECT_EQ(shownColumn(out, 0), (QStringList{"Missing", "Two", "Three"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    EXPECT_EQ(shownColumn(out, 0), (QStringList{"Three", "Two", "Missing"}));
    // Double-click still brings the row's own window forward once sorted.
    QSignalSpy activate(out, &frmFanOut::activateRequested);
    emit out->lsvOutcome->cellDoubleClicked(0, 0);
    ASSERT_EQ(activate.count(), 1);
    EXPECT_EQ(activate[0][0].toInt(), 0);  // "Three" was opened first

    // One status at a time, in the order sorted.
    ASSERT_EQ(out->cboStatus->itemText(0), QStringLiteral("All statuses"));
    out->cboStatus->setCurrentIndex(out->cboStatus->findText(QStringLiteral("error")));
    EXPECT_EQ(shownColumn(out, 0), (QStringList{"Missing"}));
    out->showStatus(FanOutOutcome::Status::Records);
    EXPECT_EQ(shownColumn(out, 0), (QStringList{"Three", "Two"}));
    out->showStatus(std::nullopt);
    EXPECT_EQ(shownColumn(out, 0), (QStringList{"Three", "Two", "Missing"}));
    EXPECT_EQ(out->cboStatus->accessibleName(), QStringLiteral("Show the status"));
}

// The time column draws a bar as long against the cell as the time against
// the slowest; what a reader says of the cell stays the time.
TEST(FanOutTimeBarTest, TheBarIsTheTimeAgainstTheSlowest) {
    FanOutTimeBar bar;
    const QRect cell(0, 0, 240, 20);
    EXPECT_TRUE(bar.barRect(cell, 100, 40).isEmpty());  // no slowest yet
    bar.setSlowest(400);
    const QRect full = bar.barRect(cell, 400, 40);
    const QRect half = bar.barRect(cell, 200, 40);
    EXPECT_GT(full.left(), 40);
    EXPECT_LE(full.right(), cell.right());
    EXPECT_EQ(half.left(), full.left());
    EXPECT_NEAR(half.width() * 2, full.width(), 2);
    EXPECT_EQ(bar.barRect(cell, 0, 40).width(), 1);  // a sliver, never nothing
}

TEST_F(FleetGridTest, TheTimeCellSaysTheTimeAndHoldsItsMilliseconds) {
    addSqlite(QStringLiteral("A"), true);
    frmFanOut* out = executeOnAll(QStringLiteral("SELECT * FROM t"));
    ASSERT_NE(out, nullptr);
    QTableWidgetItem* time = out->lsvOutcome->item(0, 3);
    EXPECT_TRUE(time->text().endsWith(QStringLiteral(" s"))) << time->text().toStdString();
    EXPECT_TRUE(time->data(FanOutTimeBar::kMillisecondsRole).isValid());
    EXPECT_NE(qobject_cast<FanOutTimeBar*>(out->lsvOutcome->itemDelegateForColumn(3)), nullptr);
}

// The menu item and its key, and the button's accessible name; F1 in the
// grid window opens its help page.
TEST_F(FleetGridTest, TheCommandHasAMenuItemAKeyAndAHelpPage) {
    EXPECT_EQ(frame->mnuDatabaseTogether->text(), QStringLiteral("Show All &Records Together"));
    EXPECT_EQ(frame->mnuDatabaseTogether->shortcut(),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    addSqlite(QStringLiteral("A"), true);
    frmFanOut* out = executeOnAll(QStringLiteral("SELECT * FROM t"));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->cmdTogether->accessibleName(), QStringLiteral("Show All Records Together"));
    // The menu item does what the button does.
    frame->mnuDatabaseTogether->trigger();
    frmMergedRecords* grid = frame->mergedWindow();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(waitUntil([grid] { return grid->finished(); }));
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->windowTitle(), QStringLiteral("All Records Together"));
    EXPECT_EQ(grid->DataGrid->accessibleName(), QStringLiteral("Records of every connection"));

    InstallHelpPages();
    grid->activateWindow();
    for (QWidget* target : {static_cast<QWidget*>(grid->DataGrid), static_cast<QWidget*>(grid)})
        ExpectF1OpensPage(target, QStringLiteral("all-records-together.html"));
    frame->activateWindow();
    ExpectF1OpensPage(out->lsvOutcome, QStringLiteral("fan-out.html"));
}

// Compare With: the records of one run's grid against an earlier one's, as
// any records compare.
TEST_F(FleetGridTest, AGridComparesWithAnEarlierOne) {
    addSqlite(QStringLiteral("A"), true);
    frmRecords* b = addSqlite(QStringLiteral("B"), true);
    frmFanOut* out = executeOnAll(QStringLiteral("SELECT * FROM t"));
    ASSERT_NE(out, nullptr);
    QPointer<frmMergedRecords> earlier = showTogether(out);
    ASSERT_NE(earlier, nullptr);
    b->DoQueryTags(QStringLiteral("INSERT INTO t(v) VALUES ('three')"), false, -1);
    out = executeOnAll(QStringLiteral("SELECT * FROM t"));
    ASSERT_NE(out, nullptr);
    frmMergedRecords* later = showTogether(out);
    ASSERT_NE(later, nullptr);
    ASSERT_FALSE(earlier.isNull());
    EXPECT_EQ(earlier->windowTitle(), QStringLiteral("All Records Together"));
    EXPECT_EQ(later->windowTitle(), QStringLiteral("All Records Together 2"));

    emit later->menuCompare->aboutToShow();
    const QList<QAction*> offered = later->menuCompare->actions();
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered[0]->text(), earlier->windowTitle());
    ASSERT_TRUE(offered[0]->isEnabled());
    offered[0]->trigger();
    EXPECT_FALSE(later->txtCompare->isHidden());
    const QString text = later->txtCompare->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("All Records Together is the reference: ")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("identical"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("three"))) << text.toStdString();

    earlier->compareWith(*earlier);
    EXPECT_TRUE(earlier->txtCompare->toPlainText().contains(QStringLiteral("identical")))
        << earlier->txtCompare->toPlainText().toStdString();
}
