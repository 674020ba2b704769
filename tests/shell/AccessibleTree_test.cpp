// Every control of the main windows has an accessible name, and its tooltip
// as its accessible description: screen readers and scripted UI tests find
// the controls through the accessible tree, which Qt hands to AT-SPI on Linux.
// The tree is read here in-process through QAccessible, the same interfaces
// the AT-SPI bridge exports.
#include "ScriptedPrompter.h"
#include "SqliteFiles.h"
#include "TestSupport.h"
#include "app/Prompter.h"
#include "app/ui/MessageDialog.h"
#include "app/ui/ProgramStyle.h"
#include "connections/ui/dlgConnect.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "editor/ui/frmMain.h"
#include "editor/ui/frmText.h"
#include "query/FanOutRun.h"
#include "query/QuerySession.h"
#include "query/ui/dlgAsync.h"
#include "query/ui/frmFanOut.h"
#include "query/ui/frmRecords.h"
#include "records/ui/frmBlobView.h"
#include "shell/frmMDI.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QWidget>

#include <memory>
#include <set>

namespace {

// Roles of things a user operates or reads as a control.
bool isControl(QAccessible::Role role) {
    static const std::set<QAccessible::Role> controls = {
        QAccessible::PushButton, QAccessible::CheckBox,     QAccessible::RadioButton,
        QAccessible::ComboBox,   QAccessible::EditableText, QAccessible::SpinBox,
        QAccessible::List,       QAccessible::Tree,         QAccessible::Table,
        QAccessible::Slider,     QAccessible::ButtonMenu,   QAccessible::ButtonDropDown,
        QAccessible::PageTab,    QAccessible::ScrollBar,    QAccessible::MenuBar,
    };
    return controls.count(role) > 0;
}

struct Node {
    QString path;  // names from the window down, for the failure message
    QAccessible::Role role;
};

// Walks the accessible tree under iface; nameless lists the visible controls
// without a name, wrongDescription those whose description is not their tooltip.
// A text a reader is given to read offers the text interface; the walk
// writes down those that do not.
std::vector<Node>& textless() {
    static std::vector<Node> nodes;
    return nodes;
}

void walk(QAccessibleInterface* iface, const QString& path, std::vector<Node>& nameless,
          std::vector<Node>& wrongDescription, int& controls, int depth = 0) {
    if (!iface || !iface->isValid() || depth > 40)
        return;
    if (iface->state().invisible)
        return;
    const QString name = iface->text(QAccessible::Name);
    const QString here = path + QStringLiteral(" / ") +
                         (name.isEmpty() ? QStringLiteral("<%1>").arg(int(iface->role())) : name);
    if (iface->role() == QAccessible::EditableText && !iface->textInterface())
        textless().push_back({here, iface->role()});
    if (isControl(iface->role())) {
        ++controls;
        if (name.trimmed().isEmpty())
            nameless.push_back({here, iface->role()});
        if (auto* w = qobject_cast<QWidget*>(iface->object())) {
            if (!w->toolTip().isEmpty() && iface->text(QAccessible::Description) != w->toolTip())
                wrongDescription.push_back({here, iface->role()});
        }
    }
    // Rows and cells of a grid are its data, named by their text.
    if (iface->role() == QAccessible::Table || iface->role() == QAccessible::Tree ||
        iface->role() == QAccessible::List)
        return;
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), here, nameless, wrongDescription, controls, depth + 1);
}

void expectEveryControlNamed(QWidget* window, int atLeast) {
    ASSERT_NE(window, nullptr);
    std::vector<Node> nameless;
    std::vector<Node> wrongDescription;
    int controls = 0;
    textless().clear();
    walk(QAccessible::queryAccessibleInterface(window), window->windowTitle(), nameless,
         wrongDescription, controls);
    EXPECT_GE(controls, atLeast) << "the tree holds fewer controls than the window";
    for (const Node& n : nameless)
        ADD_FAILURE() << "nameless control (role " << int(n.role) << "): " << n.path.toStdString();
    for (const Node& n : wrongDescription)
        ADD_FAILURE() << "description is not the tooltip: " << n.path.toStdString();
    for (const Node& n : textless())
        ADD_FAILURE() << "a text without the text interface: " << n.path.toStdString();
}

// The program's style, which names what Qt leaves nameless.
class AccessibleTree : public ::testing::Test {
protected:
    void SetUp() override { InstallProgramStyle(); }
};

}  // namespace

TEST_F(AccessibleTree, FrameAndSqlWindow) {
    auto frame = std::make_unique<frmMDI>();
    frame->show();
    frame->Form_Load();
    ASSERT_NE(qobject_cast<frmMain*>(frame->sqlWindow()), nullptr);
    expectEveryControlNamed(frame.get(), 5);
    expectEveryControlNamed(frame->sqlWindow(), 5);
}

TEST_F(AccessibleTree, DatabaseWindow) {
    const QString cn = sqliteString(testFolder() + QStringLiteral("/a.db"));
    {
        db::Connection setup;
        setup.setConnectionString(cn);
        setup.open();
        setup.execute(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)"));
    }
    auto frame = std::make_unique<frmMDI>();
    frame->show();
    frame->Form_Load();
    auto* w = frame->NewDatabaseWindow();
    ASSERT_TRUE(w->Connect(cn, QString(), QString(), QStringLiteral("Sample"), false));
    w->show();
    expectEveryControlNamed(w, 1);
    for (frmRecords* r : frame->databaseWindows())
        delete r;
    frame.reset();
}

TEST_F(AccessibleTree, ConnectDialog) {
    dlgConnect d;
    d.show();
    expectEveryControlNamed(&d, 15);
}

TEST_F(AccessibleTree, TextWindowOutcomeWindowBlobViewerAndMessageBox) {
    frmText text;
    text.prepareUtf8(0, "a,b\r\n1,2\r\n", QString(), 9600, 6300, false);
    text.show();
    expectEveryControlNamed(&text, 3);
    text.prepare(0, QStringLiteral("plain"), QString(), 9600, 6300, true, false);
    expectEveryControlNamed(&text, 3);

    FanOutRun run({{nullptr, QStringLiteral("Lite1")}, {nullptr, QStringLiteral("Lite2")}});
    frmFanOut outcome(&run, {});
    outcome.show();
    expectEveryControlNamed(&outcome, 4);

    frmBlobView hex(QStringLiteral("Photo"), QByteArray("\x00\x01\x02binary", 9));
    hex.show();
    expectEveryControlNamed(&hex, 1);

    MessageDialog box(QStringLiteral("Delete the row?"), MsgStyle::YesNo, QStringLiteral("Dorvex"),
                      {}, 0);
    box.show();
    expectEveryControlNamed(&box, 2);
}
