#include "connections/ui/dlgConnectGroup.h"

#include "app/ui/Help.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kConnectGroupHelp = 8830;
constexpr int kCloseGroupHelp = 8832;

}  // namespace

int dlgConnectGroup::helpTopic(Purpose purpose) {
    return purpose == Purpose::Connect ? kConnectGroupHelp : kCloseGroupHelp;
}

dlgConnectGroup::dlgConnectGroup(Purpose purpose, const QList<GroupChoice>& groups, QWidget* owner)
    : QDialog(owner), mPurpose(purpose), mGroups(groups) {
    const bool connecting = purpose == Purpose::Connect;
    setObjectName(QStringLiteral("dlgConnectGroup"));
    setWindowTitle(connecting ? tr("Connect Group") : tr("Close Group"));
    setAccessibleName(windowTitle());
    setModal(true);

    auto* top = new QVBoxLayout(this);
    lblGroups = new QLabel(connecting ? tr("&Open every saved connection of the group:")
                                      : tr("&Close every Database window of the group:"),
                           this);
    lblGroups->setObjectName(QStringLiteral("lblGroups"));
    top->addWidget(lblGroups);
    lstGroups = new QListWidget(this);
    lstGroups->setObjectName(QStringLiteral("lstGroups"));
    lstGroups->setAccessibleName(tr("Groups"));
    lblGroups->setBuddy(lstGroups);
    for (const GroupChoice& g : groups) {
        const QString count =
            connecting ? (g.count == 1 ? tr("1 connection") : tr("%1 connections").arg(g.count))
                       : (g.count == 1 ? tr("1 window") : tr("%1 windows").arg(g.count));
        auto* item = new QListWidgetItem(QStringLiteral("%1 (%2)").arg(g.name, count), lstGroups);
        item->setData(Qt::UserRole, g.name);
    }
    if (lstGroups->count() > 0)
        lstGroups->setCurrentRow(0);
    top->addWidget(lstGroups, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = new QPushButton(connecting ? tr("Connect") : tr("Close Windows"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAccessibleName(cmdOK->text());
    cmdOK->setDefault(true);
    cmdOK->setEnabled(lstGroups->count() > 0);
    cmdCancel = new QPushButton(tr("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAccessibleName(cmdCancel->text());
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    top->addLayout(buttons);
    resize(340, 260);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstGroups, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

QString dlgConnectGroup::chosen() const {
    const QListWidgetItem* item = lstGroups->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void dlgConnectGroup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        HelpTopic(helpTopic(mPurpose));
        return;
    }
    QDialog::keyPressEvent(event);
}

std::optional<QString> dlgConnectGroup::Pick(QWidget* owner, Purpose purpose,
                                             const QList<GroupChoice>& groups) {
    dlgConnectGroup dialog(purpose, groups, owner);
    if (dialog.exec() != QDialog::Accepted || dialog.chosen().isEmpty())
        return std::nullopt;
    return dialog.chosen();
}
