#include "connections/ui/dlgDataLink.h"

#include "app/AppError.h"
#include "app/FileUtils.h"
#include "app/MessageBoxes.h"
#include "connections/ConnectionTest.h"
#include "connections/OdbcEnumeration.h"
#include "connections/ui/CnBuilderDialog.h"
#include "connections/ui/PasswordMask.h"
#include "connections/ui/SshTunnelBox.h"
#include "connections/ui/TlsSection.h"
#include "connections/ui/dlgCnAccess.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using Kind = DataLink::Kind;

// Drops the mnemonic markers to give a name for screen readers: "P&ort" becomes "Port". Every
// ampersand goes, so captions passed here must not contain a literal one.
QString plain(QString caption) {
    return caption.remove(QLatin1Char('&'));
}

// Appends a label and its field as a new last row. The field's object name must already be set,
// since its three-letter prefix is swapped for "lbl": "txtPort" gets the label "lblPort". With
// column 0 the field spans columns 1 and 2; with column 1 the label moves to column 1 and the
// field takes column 2 alone.
void addLabelled(QGridLayout* grid, QWidget* page, const QString& caption, QWidget* field,
                 int column = 0) {
    // An empty QGridLayout already reports one row, so without the count check the first field
    // would land in row 1.
    const int row = grid->count() == 0 ? 0 : grid->rowCount();
    auto* label = new QLabel(caption, page);
    label->setObjectName(QStringLiteral("lbl") + field->objectName().mid(3));
    label->setBuddy(field);
    field->setAccessibleName(plain(caption));
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1, 1, 2 - column);
}

QComboBox* newCombo(QWidget* parent, const char* name, const QStringList& items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    // Pressing Enter after typing a name must not add that name to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    // Filling an empty combo box selects its first item; clearing the selection keeps the field
    // blank until showFields sets it.
    combo->setCurrentIndex(-1);
    return combo;
}

QString sqliteFilter() {
    return QStringLiteral(
        "SQLite Databases (*.db;*.sqlite;*.sqlite3;*.db3)|*.db;*.sqlite;*.sqlite3;*.db3|"
        "All Files (*.*)|*.*");
}

// The SQLite open modes: what the list shows and the Mode value it writes.
struct ModeItem {
    const char* text;
    const char* value;
};
// The text is translated for display, while the value goes unchanged into the item data, which is
// what showFields searches and storeFields reads.
constexpr ModeItem kModes[] = {
    {"Read and write", ""},
    {"Read only", "Read"},
    {"Read and write, create the file if missing", "ReadWriteCreate"},
};

}  // namespace

dlgDataLink::dlgDataLink(ProgressSource progress, QWidget* owner)
    : QDialog(owner), mProgress(std::move(progress)) {
    setObjectName("dlgDataLink");
    setWindowTitle(tr("Data Link Properties"));
    setAccessibleName(windowTitle());
    setModal(true);

    auto* top = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    cboProvider = new QComboBox(this);
    cboProvider->setObjectName("cboProvider");
    for (Kind k : DataLink::kinds())
        cboProvider->addItem(DataLink::caption(k), int(k));
    addLabelled(head, this, tr("Provide&r"), cboProvider);
    head->setColumnStretch(1, 1);
    top->addLayout(head);

    mPages = new QStackedWidget(this);
    mPages->setObjectName("stkProvider");
    mPages->setAccessibleName(tr("Connection properties"));
    const QMap<Kind, QWidget*> pages = {{Kind::SQLite, buildSQLite()},
                                        {Kind::PostgreSQL, buildPostgreSQL()},
                                        {Kind::ODBC, buildODBC()},
                                        {Kind::SqlServer, buildSQLServer()},
                                        {Kind::Access, buildAccess()}};
    for (Kind k : DataLink::kinds()) {
        mPageOf[k] = pages[k];
        pages[k]->setAccessibleName(DataLink::caption(k));
        mPages->addWidget(pages[k]);
    }
    top->addWidget(mPages);
    top->addStretch();

    cmdTest = new QPushButton(tr("T&est Connection"), this);
    cmdTest->setObjectName("cmdTest");
    cmdTest->setAccessibleName(tr("Test Connection"));
    cmdTest->setAutoDefault(false);
    cmdTest->setEnabled(bool(mProgress));
    cmdOK = new QPushButton(tr("O&K"), this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setAccessibleName(tr("OK"));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdCancel = new QPushButton(tr("&Cancel"), this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setAccessibleName(tr("Cancel"));
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdTest);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    top->addLayout(buttons);
    resize(460, sizeHint().height());

    connect(cboProvider, &QComboBox::currentIndexChanged, this, &dlgDataLink::cboProvider_Click);
    connect(optDSN, &QRadioButton::clicked, this, &dlgDataLink::optDSN_Click);
    connect(optDSNless, &QRadioButton::clicked, this, &dlgDataLink::optDSNless_Click);
    connect(chkTrusted, &QCheckBox::clicked, this, &dlgDataLink::chkTrusted_Click);
    connect(cmdTest, &QPushButton::clicked, this, &dlgDataLink::cmdTest_Click);
    connect(cmdOK, &QPushButton::clicked, this, &dlgDataLink::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgDataLink::cmdCancel_Click);

    loadNew();
}

// Creates an empty page and hands its grid back through the reference; the page's layout owns the
// grid. The builders append rows to it, so the order of their calls is the order on screen.
QWidget* dlgDataLink::newPage(const char* name, QGridLayout*& grid) {
    auto* page = new QWidget(this);
    page->setObjectName(QString::fromLatin1(name));
    // The pages share the height of the tallest: shorter forms keep to the top.
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    column->addStretch();
    return page;
}

// The name has to be one that DataLink::fieldNames returns for the page's kind, otherwise
// showFields never fills the box and storeFields never reads it.
QLineEdit* dlgDataLink::addText(QWidget* page, QGridLayout* grid, const char* name,
                                const QString& caption, bool password) {
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QString::fromLatin1(name));
    if (password)
        MaskWithAsterisks(edit);
    addLabelled(grid, page, caption, edit);
    return edit;
}

void dlgDataLink::addLogin(QWidget* page, QGridLayout* grid) {
    addText(page, grid, "txtUsername", tr("&Username"));
    addText(page, grid, "txtPassword", tr("&Password"), true);
}

// Used by the SQLite and Access pages. Both browse buttons lead to cmdBrowse_Click, which finds
// its file box through the current kind and not through the button.
QPushButton* dlgDataLink::addFileRow(QWidget* page, QGridLayout* grid) {
    auto* file = addText(page, grid, "txtFile", tr("&File"));
    auto* browse = new QPushButton(tr("..."), page);
    browse->setObjectName("cmdBrowse");
    browse->setAccessibleName(tr("Browse"));
    browse->setToolTip(tr("Browse"));
    browse->setAutoDefault(false);
    browse->setMaximumWidth(32);
    // The file box spans one column so the button sits beside it.
    const int row = grid->rowCount() - 1;
    // addText has let the box span columns 1 and 2. Taking it out of the layout leaves it a child
    // of the page, and adding it again with a span of one frees column 2.
    grid->removeWidget(file);
    grid->addWidget(file, row, 1);
    grid->addWidget(browse, row, 2);
    connect(browse, &QPushButton::clicked, this, &dlgDataLink::cmdBrowse_Click);
    return browse;
}

QWidget* dlgDataLink::buildSQLite() {
    QGridLayout* grid = nullptr;
    QWidget* page = newPage("fraSQLite", grid);
    addFileRow(page, grid);
    cboMode = new QComboBox(page);
    cboMode->setObjectName("cboMode");
    for (const ModeItem& m : kModes)
        cboMode->addItem(tr(m.text), QString::fromLatin1(m.value));
    addLabelled(grid, page, tr("&Mode"), cboMode);
    return page;
}

QWidget* dlgDataLink::buildPostgreSQL() {
    QGridLayout* grid = nullptr;
    QWidget* page = newPage("fraPostgreSQL", grid);
    addText(page, grid, "txtServer", tr("&Host"));
    addText(page, grid, "txtPort", tr("P&ort"));
    addText(page, grid, "txtDatabase", tr("&Database"));
    addLogin(page, grid);
    grid->addWidget(NewTlsSection(page, tr("TLS"), TlsFields::postgres()), grid->rowCount(), 0, 1,
                    3);
    // Its fields are the page's (DataLink's tunnel fields).
    grid->addWidget(new SshTunnelBox(page), grid->rowCount(), 0, 1, 3);
    return page;
}

QWidget* dlgDataLink::buildODBC() {
    QGridLayout* grid = nullptr;
    QWidget* page = newPage("fraODBC", grid);
    auto* frame = new QGroupBox(tr("Data &Source"), page);
    frame->setObjectName("fraSource");
    frame->setAccessibleName(tr("Data Source"));
    auto* inner = new QGridLayout(frame);
    optDSN = new QRadioButton(tr("DS&N"), frame);
    optDSN->setObjectName("optDSN");
    optDSN->setAccessibleName(tr("DSN"));
    optDSNless = new QRadioButton(tr("DSN-&less connection:-"), frame);
    optDSNless->setObjectName("optDSNless");
    optDSNless->setAccessibleName(tr("DSN-less connection"));
    // The driver manager is asked once per dialog.
    const OdbcEnumeration lists = OdbcEnumeration::list();
    auto* dsn = newCombo(frame, "cboDSN", lists.dataSources);
    dsn->setAccessibleName(tr("DSN"));
    auto* driver = newCombo(frame, "cboDriver", lists.drivers);
    auto* server = new QLineEdit(frame);
    server->setObjectName("txtServer");
    inner->addWidget(optDSN, 0, 0);
    inner->addWidget(dsn, 0, 1, 1, 2);
    inner->addWidget(optDSNless, 1, 0, 1, 3);
    addLabelled(inner, frame, tr("Driver"), driver, 1);
    addLabelled(inner, frame, tr("Server"), server, 1);
    inner->setColumnMinimumWidth(0, 60);
    inner->setColumnStretch(2, 1);
    grid->addWidget(frame, 0, 0, 1, 3);
    addText(page, grid, "txtDatabase", tr("&Database"));
    addLogin(page, grid);
    grid->addWidget(
        NewTlsSection(page, tr("TLS (MariaDB and MySQL drivers)"), TlsFields::mariaDb()),
        grid->rowCount(), 0, 1, 3);
    return page;
}

QWidget* dlgDataLink::buildSQLServer() {
    QGridLayout* grid = nullptr;
    QWidget* page = newPage("fraSQLServer", grid);
    addText(page, grid, "txtServer", tr("&Server"));
    addText(page, grid, "txtDatabase", tr("&Database"));
    chkTrusted = new QCheckBox(tr("&Trusted connection (integrated security)"), page);
    chkTrusted->setObjectName("chkTrusted");
    chkTrusted->setAccessibleName(plain(chkTrusted->text()));
    // Two text rows exist by now, so rowCount() gives row 2; column 1 lines the check box up with
    // the fields, and addLogin continues below it.
    grid->addWidget(chkTrusted, grid->rowCount(), 1, 1, 2);
    addLogin(page, grid);
    return page;
}

QWidget* dlgDataLink::buildAccess() {
    QGridLayout* grid = nullptr;
    QWidget* page = newPage("fraAccess", grid);
    addFileRow(page, grid);
    return page;
}

std::optional<QString> dlgDataLink::PromptNew(ProgressSource progress, QWidget* owner) {
    dlgDataLink dialog(std::move(progress), owner);
    dialog.loadNew();
    return dialog.run();
}

std::optional<QString> dlgDataLink::PromptEdit(ProgressSource progress, QWidget* owner,
                                               const QString& cnStr) {
    dlgDataLink dialog(std::move(progress), owner);
    dialog.load(cnStr);
    return dialog.run();
}

// mResult is only meaningful after Accepted, since cmdOK_Click sets it just before accepting.
std::optional<QString> dlgDataLink::run() {
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return mResult;
}

void dlgDataLink::loadNew() {
    mLink.beginNew();
    showFields();
}

// If begin raises, showFields is skipped and the widgets keep what they showed before.
void dlgDataLink::load(const QString& cnStr) {
    mLink.begin(cnStr);
    showFields();
}

// Not const, because the widgets' current contents are first written into mLink. Without that step
// the string would miss everything typed since the last showFields.
QString dlgDataLink::cnStr() {
    storeFields();
    return mLink.compose();
}

// Field searches must start from this page and not from the dialog: "txtServer", for one, exists
// on the PostgreSQL, ODBC and SQL Server pages.
QWidget* dlgDataLink::page(Kind kind) const {
    return mPageOf.value(kind);
}

// Displays mLink's values on the page of its kind. Of the two ODBC options the one that applies is
// checked, because a checked button in an exclusive group cannot be cleared with
// setChecked(false).
void dlgDataLink::showFields() {
    const Kind kind = mLink.kind();
    {
        // mLink already has the new kind here. An unblocked change would run cboProvider_Click,
        // whose storeFields would overwrite the new values with the old contents of the widgets.
        const QSignalBlocker block(cboProvider);
        cboProvider->setCurrentIndex(cboProvider->findData(int(kind)));
    }
    mPages->setCurrentWidget(page(kind));
    QWidget* p = page(kind);
    for (const QString& name : DataLink::fieldNames(kind)) {
        QWidget* w = p->findChild<QWidget*>(name);
        const QString value = mLink.field(name);
        if (w == cboMode) {
            int index = -1;
            for (int i = 0; i < cboMode->count() && index < 0; ++i)
                if (cboMode->itemData(i).toString().compare(value, Qt::CaseInsensitive) == 0)
                    index = i;
            // A mode the list does not name is shown and written as it was.
            if (index < 0) {
                // The added item stays in the list, so the same value is found by the search above
                // the next time it is shown.
                cboMode->addItem(value, value);
                index = cboMode->count() - 1;
            }
            cboMode->setCurrentIndex(index);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->setText(value);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            combo->setCurrentText(value);
        } else if (w == optDSNless) {
            (mLink.flag(name) ? optDSNless : optDSN)->setChecked(true);
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            box->setChecked(mLink.flag(name));
        }
    }
    // setChecked does not emit clicked, so the option handlers have not run and the enabled states
    // must be refreshed here.
    updateFields();
}

// Reads the fields of mLink's current kind whether they are enabled or not; the other pages are
// left alone.
void dlgDataLink::storeFields() {
    QWidget* p = page(mLink.kind());
    for (const QString& name : DataLink::fieldNames(mLink.kind())) {
        QWidget* w = p->findChild<QWidget*>(name);
        // Tested before the general combo box case, which would store the translated caption and
        // not the mode value.
        if (w == cboMode)
            mLink.setField(name, cboMode->currentData().toString());
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            mLink.setField(name, edit->text());
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            mLink.setField(name, combo->currentText());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            mLink.setFlag(name, button->isChecked());
    }
}

// Matches the enabled fields to the options: a DSN excludes driver and server, and a trusted
// connection excludes the login. If neither ODBC option is checked, DSN counts as chosen.
void dlgDataLink::updateFields() {
    QWidget* odbc = page(Kind::ODBC);
    const bool dsn = !optDSNless->isChecked();
    CnBuilderDialog::setFieldEnabled(odbc->findChild<QWidget*>("cboDSN"), dsn);
    CnBuilderDialog::setFieldEnabled(odbc->findChild<QWidget*>("cboDriver"), !dsn);
    CnBuilderDialog::setFieldEnabled(odbc->findChild<QWidget*>("txtServer"), !dsn);
    QWidget* sqlServer = page(Kind::SqlServer);
    const bool trusted = chkTrusted->isChecked();
    CnBuilderDialog::setFieldEnabled(sqlServer->findChild<QWidget*>("txtUsername"), !trusted);
    CnBuilderDialog::setFieldEnabled(sqlServer->findChild<QWidget*>("txtPassword"), !trusted);
}

void dlgDataLink::cboProvider_Click() {
    // Must come before setKind: storeFields picks the page by mLink's kind, which is still the
    // provider being left.
    storeFields();
    mLink.setKind(static_cast<Kind>(cboProvider->currentData().toInt()));
    showFields();
}

// Does nothing on a page without a file box. The dialog starts from the name already entered, and
// a cancelled choice leaves the box as it was.
void dlgDataLink::cmdBrowse_Click() {
    auto* file = page(mLink.kind())->findChild<QLineEdit*>("txtFile");
    if (!file)
        return;
    FileDialogSpec dialog;
    dialog.fileName = file->text();
    const bool access = mLink.kind() == Kind::Access;
    dialog.filter = access ? dlgCnAccess::fileFilter() : sqliteFilter();
    dialog.defaultExt = access ? QStringLiteral("mdb") : QStringLiteral("db");
    if (ShowOpenDialog(dialog, true))
        file->setText(dialog.fileName);
}

// This and the two handlers below only refresh the enabled states; the choice itself reaches mLink
// later, through storeFields.
void dlgDataLink::optDSN_Click() {
    updateFields();
}

void dlgDataLink::optDSNless_Click() {
    updateFields();
}

void dlgDataLink::chkTrusted_Click() {
    updateFields();
}

void dlgDataLink::cmdTest_Click() {
    try {
        // A cancelled test is no failure and reports nothing.
        if (mProgress && ConnectionTest(mProgress()).run(cnStr()))
            MsgBox(tr("Test connection succeeded."), MsgStyle::Information);
    } catch (const AppError& e) {
        MsgBox(e.description(), MsgStyle::Critical);
    }
}

void dlgDataLink::cmdOK_Click() {
    try {
        // Composing comes first: if it raises, accept is not reached and the user can correct the
        // fields.
        mResult = cnStr();
        accept();
    } catch (const AppError& e) {
        MsgBox(e.description(), MsgStyle::Critical);
    }
}

// Ends exec with Rejected, so run returns no string and the edits vanish with the dialog.
void dlgDataLink::cmdCancel_Click() {
    reject();
}
