#pragma once

#include "connections/ConnectionGroups.h"

#include <QDialog>
#include <QList>

#include <optional>

class QLabel;
class QListWidget;
class QPushButton;

// The small dialog of Connect Group and Close Group: the groups, each with
// how many connections (or windows) it holds, and the command's button. F1
// opens the command's help page.
class dlgConnectGroup : public QDialog {
    Q_OBJECT
public:
    enum class Purpose { Connect, Close };

    dlgConnectGroup(Purpose purpose, const QList<GroupChoice>& groups, QWidget* owner = nullptr);

    // Shows the dialog modally; the chosen group, or none when cancelled.
    static std::optional<QString> Pick(QWidget* owner, Purpose purpose,
                                       const QList<GroupChoice>& groups);

    // The help page of each purpose.
    static int helpTopic(Purpose purpose);

    QString chosen() const;

    QLabel* lblGroups = nullptr;
    QListWidget* lstGroups = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Purpose mPurpose;
    QList<GroupChoice> mGroups;
};
