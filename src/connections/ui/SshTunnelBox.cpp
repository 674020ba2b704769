/*
 * Builds a group box with one labelled text box per tunnel setting, a browse button for the key
 * file and a check box for the agent. It neither reads nor stores values itself: its host finds
 * the controls by their object names. Once the controls exist, the box filters their events so
 * that F1 opens the tunnel's help page.
 */
#include "connections/ui/SshTunnelBox.h"

#include "app/ui/Help.h"
#include "connections/ui/CnBuilderDialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The name must start with a three-letter prefix, which the label swaps for "lbl": "txtSshHost"
// gets the label "lblSshHost". The hint is placeholder text only, so a box that shows it still
// reads as empty.
QLineEdit* field(const char* name, const QString& caption, const QString& hint, QWidget* box,
                 QGridLayout* grid, int row) {
    auto* edit = new QLineEdit(box);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAccessibleName(caption);
    edit->setPlaceholderText(hint);
    auto* label = new QLabel(caption, box);
    label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(name).mid(3));
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

}  // namespace

SshTunnelBox::SshTunnelBox(QWidget* parent) : QGroupBox(tr("SSH Tunnel"), parent) {
    setObjectName("fraSshTunnel");
    setAccessibleName(tr("SSH Tunnel"));
    auto* grid = new QGridLayout(this);
    mHost = field("txtSshHost", tr("SSH host"), tr("host or ~/.ssh/config alias; empty: none"),
                  this, grid, 0);
    field("txtSshPort", tr("SSH port"), tr("from the ssh config, else 22"), this, grid, 1);
    field("txtSshUser", tr("SSH user"), tr("from the ssh config, else yours"), this, grid, 2);
    mKeyFile = field("txtSshKeyFile", tr("Key file"), tr("from the ssh config"), this, grid, 3);
    auto* browse = new QPushButton(tr("..."), this);
    browse->setObjectName("cmdSshKeyBrowse");
    browse->setAccessibleName(tr("Browse for the key file"));
    browse->setToolTip(tr("Browse for the key file"));
    // Push buttons in a dialog are auto-default, so without this Enter could open the file dialog.
    browse->setAutoDefault(false);
    browse->setMaximumWidth(32);
    grid->addWidget(browse, 3, 2);
    QLineEdit* keyFile = mKeyFile;
    connect(browse, &QPushButton::clicked, this, [keyFile] {
        CnBuilderDialog::browseForFile(keyFile, tr("All Files (*)|*"), QString());
    });
    auto* agent = new QCheckBox(tr("Use the SSH agent's keys"), this);
    agent->setObjectName("chkSshAgent");
    agent->setAccessibleName(tr("Use the SSH agent's keys"));
    agent->setChecked(true);
    grid->addWidget(agent, 4, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    // Must follow the creation of the controls: findChildren returns only those that exist now,
    // and a later one would miss the F1 filter.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool SshTunnelBox::eventFilter(QObject* watched, QEvent* event) {
    // F1 on a field of the tunnel opens the tunnel's page.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            HelpTopic(kHelpTopic);
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}
