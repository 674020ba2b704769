/*
 * Lays out and runs a modal dialog that edits a connection string through a CnStrBuilder. Loading
 * hands the string to the builder and copies its fields into the widgets; OK copies the widgets
 * back and closes only if the builder accepts. The two sides are linked by name alone: a widget's
 * object name must equal the builder's field name. The widgets must exist before load() or run(),
 * because a field without one is passed over.
 */
#include "connections/ui/CnBuilderDialog.h"

#include "app/ColorValue.h"
#include "app/FileUtils.h"
#include "app/ui/ColorPalette.h"
#include "connections/CnStrBuilder.h"
#include "connections/ui/SshTunnelBox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString plainCaption(QString caption) {
    return caption.remove(QLatin1Char('&'));
}

}  // namespace

CnBuilderDialog::CnBuilderDialog(CnStrBuilder& builder, const QString& title, QWidget* owner)
    : QDialog(owner), mBuilder(builder) {
    setWindowTitle(title);
    setAccessibleName(title);
    setModal(true);
    auto* top = new QVBoxLayout(this);
    mForm = new QGridLayout;
    top->addLayout(mForm);
    // The stretch is item 1 of this layout, between the form and the buttons. addTunnelBox()
    // inserts at that index, so it depends on this order.
    top->addStretch();

    mOK = new QPushButton(tr("O&K"), this);
    mOK->setObjectName("cmdOK");
    mOK->setAccessibleName(tr("OK"));
    mOK->setDefault(true);
    mOK->setAutoDefault(true);
    mCancel = new QPushButton(tr("&Cancel"), this);
    mCancel->setObjectName("cmdCancel");
    mCancel->setAccessibleName(tr("Cancel"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(mOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(mCancel, QDialogButtonBox::RejectRole);
    top->addWidget(buttons);
    // The buttons decide for themselves: an invalid OK must leave the dialog open.
    disconnect(buttons, nullptr, this, nullptr);
    connect(mOK, &QPushButton::clicked, this, &CnBuilderDialog::cmdOK_Click);
    connect(mCancel, &QPushButton::clicked, this, &CnBuilderDialog::cmdCancel_Click);
}

QString CnBuilderDialog::cnStr() const {
    return mBuilder.cnStr();
}

QLabel* CnBuilderDialog::addRow(const QString& caption, QWidget* field, int indent) {
    // An empty grid still counts one row.
    const int row = mForm->count() == 0 ? 0 : mForm->rowCount();
    auto* label = new QLabel(caption, this);
    // Swaps the three-letter prefix: txtFile gives lblFile. The field needs its object name before
    // it comes here.
    label->setObjectName(QStringLiteral("lbl") + field->objectName().mid(3));
    label->setBuddy(field);
    field->setAccessibleName(plainCaption(caption));
    mForm->addWidget(label, row, indent);
    // The grid has three columns. With indent 0 the label is in column 0 and the field spans
    // columns 1 and 2; with indent 1 the label is in column 1 and the field in column 2. A larger
    // indent would leave no column to span.
    mForm->addWidget(field, row, indent + 1, 1, 2 - indent);
    return label;
}

QLineEdit* CnBuilderDialog::addFileRow(const QString& caption, const QString& filter,
                                       const QString& defaultExt) {
    // The fixed name allows one such row per dialog and needs a builder with a field txtFile, as
    // SqliteCnBuilder has.
    QLineEdit* file = newLineEdit(QStringLiteral("txtFile"));
    addRow(caption, file);
    auto* browse = new QPushButton(tr("..."), this);
    browse->setObjectName("cmdBrowse");
    browse->setAccessibleName(tr("Browse"));
    browse->setToolTip(tr("Browse"));
    // With auto-default on, this button would become the default while it has the focus, and Enter
    // would open the file dialog instead of pressing OK.
    browse->setAutoDefault(false);
    browse->setMaximumWidth(32);
    // The file box spans one column here so the button sits beside it.
    const int row = mForm->rowCount() - 1;
    mForm->removeWidget(file);
    mForm->addWidget(file, row, 1);
    mForm->addWidget(browse, row, 2);
    mForm->setColumnStretch(1, 1);
    // The strings are captured by value, since the click comes after this function has returned.
    connect(browse, &QPushButton::clicked, this,
            [file, filter, defaultExt] { browseForFile(file, filter, defaultExt); });
    return file;
}

void CnBuilderDialog::addTunnelBox() {
    mBuilder.takeTunnel();
    auto* box = new SshTunnelBox(this);
    // Below the builder's own fields, above the buttons.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, box);
}

void CnBuilderDialog::browseForFile(QLineEdit* file, const QString& filter,
                                    const QString& defaultExt) {
    FileDialogSpec dialog;
    dialog.fileName = file->text();
    dialog.filter = filter;
    dialog.defaultExt = defaultExt;
    if (ShowOpenDialog(dialog, true))
        file->setText(dialog.fileName);
}

QLineEdit* CnBuilderDialog::newLineEdit(const QString& name, QWidget* parent) {
    // A parent passed in must itself be inside the dialog: loadFields() and storeFields() search
    // only the dialog's descendants.
    auto* edit = new QLineEdit(parent ? parent : this);
    edit->setObjectName(name);
    return edit;
}

QComboBox* CnBuilderDialog::newComboBox(const QString& name, const QStringList& items,
                                        QWidget* parent) {
    auto* combo = new QComboBox(parent ? parent : this);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    // Adding items to an empty combo box selects the first one. Without this reset storeFields()
    // would store it as if the user had chosen it.
    combo->setCurrentIndex(-1);
    return combo;
}

void CnBuilderDialog::setFieldEnabled(QWidget* field, bool enabled) {
    field->setEnabled(enabled);
    const QColor background = ToQColor(FieldBackColor(enabled));
    QPalette palette = field->palette();
    // Each colour group has its own Base colour, so setting just one would lose the background
    // when the window loses focus or the field is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, background);
    field->setPalette(palette);
}

void CnBuilderDialog::load(const QString& cnStr) {
    // The builder comes first because loadFields() reads from it; updateFields() comes last so
    // that it runs with the loaded values in place.
    mBuilder.begin(cnStr);
    loadFields();
    updateFields();
}

QString CnBuilderDialog::run(const QString& cnStr) {
    load(cnStr);
    exec();
    // The result of exec() is not looked at: after OK or Cancel alike, the builder's string is
    // returned.
    return mBuilder.cnStr();
}

void CnBuilderDialog::loadFields() {
    const auto& fields = mBuilder.fields();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // When no widget has the name, the null pointer fails all three casts and the field is
        // skipped.
        QWidget* w = findChild<QWidget*>(it.key());
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(it.value());
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            combo->setCurrentText(it.value());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            button->setChecked(it.value() == QLatin1String("1"));
    }
}

void CnBuilderDialog::storeFields() {
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString name = w->objectName();
        // The search also finds the inner line edit of an editable combo box; the txt prefix keeps
        // it out. Likewise isCheckable() below leaves out push buttons such as OK and Browse.
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && name.startsWith("txt"))
            mBuilder.setField(name, edit->text());
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            mBuilder.setField(name, combo->currentText());
        else if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable())
            mBuilder.setFlag(name, button->isChecked());
    }
}

void CnBuilderDialog::cmdOK_Click() {
    // Must come before accept(), which would otherwise judge the values from before the user's
    // edits. If the builder refuses, the dialog stays open and the builder keeps the stored
    // fields.
    storeFields();
    if (mBuilder.accept())
        accept();
}

void CnBuilderDialog::cmdCancel_Click() {
    reject();
}
