/*
 * Answers the questions an SSH tunnel asks while connecting, through a handler registered with the
 * database layer. A question about an unknown host key goes to a message box; every other kind is
 * treated as a secret, looked up in the keyring and then asked of the user. An empty optional
 * means that no answer is given.
 */
#include "connections/SshTunnelQuestions.h"

#include "app/MessageBoxes.h"
#include "app/Prompter.h"
#include "connections/PasswordKeyring.h"
#include "db/SshTunnel.h"

#include <QCoreApplication>

namespace {

// The keyring entry of a secret: ssh's prompt names the key file or the
// login and host it is for.
const QString kKeyringCaption = QStringLiteral("SSH tunnel");

// The prompt stands where PasswordKeyring expects a connection string, so questions with the same
// prompt share one entry.
QString keyringEntry(const db::SshQuestion& q) {
    return QStringLiteral("SSH Prompt=") + q.prompt;
}

std::optional<QString> hostKeyAnswer(const db::SshQuestion& q) {
    const QString text =
        QCoreApplication::translate("SshTunnel",
                                    "The SSH host '%1' is not known yet. The fingerprint of its "
                                    "key is:\n\n%2\n\nTrust this key only when it is the one the "
                                    "host's administrator gave you. Add it to %3 and connect?")
            .arg(q.host, q.fingerprint.isEmpty() ? q.prompt : q.fingerprint, q.knownHostsFile);
    if (HelpMsgBox(text, MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2, 8851) ==
        MsgResult::Yes)
        return QStringLiteral("yes");
    return std::nullopt;
}

std::optional<QString> secretAnswer(const db::SshQuestion& q) {
    const bool keyring = PasswordKeyring::available();
    // Only the first attempt uses the remembered secret; later ones ask the user, so a secret that
    // no longer works is not offered again.
    if (keyring && q.attempt == 1)
        if (std::optional<QString> kept = PasswordKeyring::read(kKeyringCaption, keyringEntry(q)))
            return kept;
    QString answer;
    const QString prompt =
        QCoreApplication::translate("SshTunnel", "SSH tunnel to '%1': %2").arg(q.host, q.prompt);
    if (!prompter().getSecret(8852, prompt, answer) || answer.isEmpty())
        return std::nullopt;
    // Stored before ssh has tried it; an answer to a later attempt with the same prompt replaces
    // it.
    if (keyring)
        PasswordKeyring::write(kKeyringCaption, keyringEntry(q), answer);
    return answer;
}

}  // namespace

void InstallSshTunnelQuestions() {
    db::SetSshQuestionHandler([](const db::SshQuestion& q) -> std::optional<QString> {
        return q.kind == db::SshQuestion::UnknownHostKey ? hostKeyAnswer(q) : secretAnswer(q);
    });
}
