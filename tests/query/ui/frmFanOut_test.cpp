// The outcome window as a screen reader reads it: the totals line says the
// totals, the reference drop-down says what it is, the outcomes are a table;
// and F1 opens its help page.
#include "query/ui/frmFanOut.h"
#include "HelpPages.h"
#include "TestSupport.h"
#include "query/FanOutRun.h"
#include "query/QuerySession.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

TEST(frmFanOutAccessible, TheTotalsAndTheReferenceReadAsWhatTheyAre) {
    FanOutRun run({{nullptr, QStringLiteral("Lite1")}, {nullptr, QStringLiteral("Lite2")}});
    frmFanOut w(&run, {});
    w.show();
    QAccessibleInterface* totals = QAccessible::queryAccessibleInterface(w.lblTotals);
    EXPECT_EQ(totals->text(QAccessible::Name), w.lblTotals->text());
    EXPECT_TRUE(totals->text(QAccessible::Name).startsWith(QStringLiteral("0 ok / 0 failed")));
    EXPECT_EQ(totals->text(QAccessible::Description), QStringLiteral("Totals"));

    QAccessibleInterface* reference = QAccessible::queryAccessibleInterface(w.cboReference);
    EXPECT_EQ(reference->text(QAccessible::Name), QStringLiteral("Reference connection"));
    EXPECT_EQ(reference->text(QAccessible::Value), QStringLiteral("Lite1"));

    QAccessibleInterface* outcomes = QAccessible::queryAccessibleInterface(w.lsvOutcome);
    EXPECT_EQ(outcomes->role(), QAccessible::Table);
    QAccessibleTableInterface* table = outcomes->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->columnCount(), 5);
    QStringList headers;
    for (int c = 0; c < table->columnCount(); ++c)
        headers << table->columnDescription(c);
    EXPECT_EQ(headers, (QStringList{QStringLiteral("Connection"), QStringLiteral("Status"),
                                    QStringLiteral("Records"), QStringLiteral("Time"),
                                    QStringLiteral("Error")}));
    EXPECT_EQ(table->cellAt(1, 0)->text(QAccessible::Name), QStringLiteral("Lite2"));
}

// F1 wherever the focus is in the window: the table, the drop-down, a button.
TEST(frmFanOutHelp, F1OpensTheOutcomePage) {
    InstallHelpPages();
    FanOutRun run({{nullptr, QStringLiteral("Lite1")}, {nullptr, QStringLiteral("Lite2")}});
    frmFanOut w(&run, {});
    w.show();
    w.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return w.isActiveWindow(); }));
    for (QWidget* target :
         {static_cast<QWidget*>(w.lsvOutcome), static_cast<QWidget*>(w.cboReference),
          static_cast<QWidget*>(w.cmdCompare)})
        ExpectF1OpensPage(target, QStringLiteral("fan-out.html"));
}
