// The dialog of Connect Group and Close Group: the groups with their counts,
// the command's button, Cancel, and F1 on the command's page.
#include "connections/ui/dlgConnectGroup.h"

#include "HelpPages.h"
#include "ModalDriver.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// The counts 40 and 1 let one list cover both wordings, "40 connections" and "1 connection".
const QList<GroupChoice> kGroups = {{QStringLiteral("EU shards"), 40}, {QStringLiteral("US"), 1}};

}  // namespace

TEST(DlgConnectGroup, ListsTheGroupsWithTheirCountsForEitherCommand) {
    struct Case {
        dlgConnectGroup::Purpose purpose;
        QString title, button, first, second;
    };
    const Case cases[] = {
        {dlgConnectGroup::Purpose::Connect, "Connect Group", "Connect",
         "EU shards (40 connections)", "US (1 connection)"},
        {dlgConnectGroup::Purpose::Close, "Close Group", "Close Windows", "EU shards (40 windows)",
         "US (1 window)"},
    };
    for (const Case& c : cases) {
        // Each command gets a dialog of its own, so choosing US below cannot carry over and hide a
        // wrong first choice in the next case.
        dlgConnectGroup d(c.purpose, kGroups);
        EXPECT_EQ(d.windowTitle(), c.title);
        EXPECT_EQ(d.cmdOK->text(), c.button);
        // This has to stop the test, since item(1) is null when there are fewer than two rows and
        // the lines below dereference it.
        ASSERT_EQ(d.lstGroups->count(), 2);
        EXPECT_EQ(d.lstGroups->item(0)->text(), c.first);
        EXPECT_EQ(d.lstGroups->item(1)->text(), c.second);
        EXPECT_EQ(d.chosen(), QStringLiteral("EU shards")) << "the first is chosen";
        d.lstGroups->setCurrentRow(1);
        EXPECT_EQ(d.chosen(), QStringLiteral("US"));
        for (QWidget* w : {static_cast<QWidget*>(d.lstGroups), static_cast<QWidget*>(d.cmdOK),
                           static_cast<QWidget*>(d.cmdCancel)})
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    }
    // Without groups there is nothing to choose, so the command's button must be off.
    dlgConnectGroup none(dlgConnectGroup::Purpose::Connect, {});
    EXPECT_FALSE(none.cmdOK->isEnabled());
}

TEST(DlgConnectGroup, PickReturnsTheChosenGroupOrNothingOnCancel) {
    // Pick blocks in the dialog's own event loop, so the watch is armed before the call and does
    // its clicks from inside that loop. Row 1 is used because row 0 is chosen anyway: getting US
    // back shows that the selection is read.
    whenModal(QStringLiteral("dlgConnectGroup"), [](QDialog* d) {
        auto* dialog = qobject_cast<dlgConnectGroup*>(d);
        ASSERT_NE(dialog, nullptr);
        dialog->lstGroups->setCurrentRow(1);
        dialog->cmdOK->click();
    });
    EXPECT_EQ(dlgConnectGroup::Pick(nullptr, dlgConnectGroup::Purpose::Connect, kGroups),
              std::optional<QString>(QStringLiteral("US")));
    // A watch ends once its action has run, so the second Pick needs a new one.
    whenModal(QStringLiteral("dlgConnectGroup"),
              [](QDialog* d) { qobject_cast<dlgConnectGroup*>(d)->cmdCancel->click(); });
    EXPECT_EQ(dlgConnectGroup::Pick(nullptr, dlgConnectGroup::Purpose::Close, kGroups),
              std::nullopt);
}

TEST(DlgConnectGroup, F1OpensTheCommandsPage) {
    InstallHelpPages();
    {
        // The block destroys this dialog before the Close one is built, so only one of them is
        // open when F1 is sent.
        dlgConnectGroup d(dlgConnectGroup::Purpose::Connect, kGroups);
        d.show();
        ExpectF1OpensPage(d.lstGroups, QStringLiteral("connect-group.html"));
    }
    dlgConnectGroup d(dlgConnectGroup::Purpose::Close, kGroups);
    d.show();
    ExpectF1OpensPage(d.lstGroups, QStringLiteral("close-group.html"));
}
