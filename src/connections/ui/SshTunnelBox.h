#pragma once

#include <QGroupBox>

class QLineEdit;

// The "SSH Tunnel" section of the connection-string builders: the SSH host
// (or an alias of the user's ssh config file), its port, the login, a key
// file and whether the user's agent offers its keys. The controls are named
// after the builder's tunnel fields (SshTunnelFields), which the builder
// dialog (or the Data Link dialog's PostgreSQL page) moves in and out of them
// with its other fields. "..." runs the open dialog over the key file box.
class SshTunnelBox : public QGroupBox {
    Q_OBJECT
public:
    // The help page F1 on its fields opens.
    static constexpr int kHelpTopic = 8850;

    explicit SshTunnelBox(QWidget* parent);

    QLineEdit* keyFile() const { return mKeyFile; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* mHost;
    QLineEdit* mKeyFile;
};
