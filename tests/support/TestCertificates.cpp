/*
 * Builds a throwaway certificate authority by running the openssl program, one command per step.
 * make() creates the folder and then chains the steps, so the first failure ends the run.
 * makeRoot() writes a self-signed root, and makeSigned() writes a key and a request and has the
 * root sign it. The steps share no state but mFolder and the file names in it: signing looks for
 * ca.crt and ca.key there, so the root must exist first.
 */
#include "TestCertificates.h"

#include "TestServerUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdlib>

// An empty mFolder means make() never got as far as creating a folder. The test matters because
// QDir of an empty path is the current folder, which would then be deleted with all it holds.
TestCertificates::~TestCertificates() {
    if (!mFolder.isEmpty())
        QDir(mFolder).removeRecursively();
}

QString TestCertificates::program() {
    return QStandardPaths::findExecutable(QStringLiteral("openssl"));
}

// The tool runs inside mFolder, which is why the callers pass bare names such as "ca.crt"; mFolder
// must be set before the first call. With the null device as input, openssl reads end of file
// instead of waiting for an answer. One minute is the limit for each command.
bool TestCertificates::run(const QStringList& args, QString* error) const {
    QProcess p;
    p.setWorkingDirectory(mFolder);
    p.setStandardInputFile(QProcess::nullDevice());
    return runServerTool(p, program(), args, QStringLiteral("openssl"), 60000, error, nullptr);
}

// Writes name.key and name.crt in one command: -x509 makes the request sign itself, and -nodes
// leaves the key without a passphrase, so later steps can use it unattended. CA:TRUE and
// keyCertSign are what let a verifier accept this certificate as an issuer. It is valid for two
// days.
bool TestCertificates::makeRoot(const QString& name, const QString& subject, QString* error) const {
    return run({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                QStringLiteral("-keyout"), name + QStringLiteral(".key"), QStringLiteral("-out"),
                name + QStringLiteral(".crt"), QStringLiteral("-days"), QStringLiteral("2"),
                QStringLiteral("-subj"), subject, QStringLiteral("-addext"),
                QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
               error);
}

// Leaves name.key, name.csr, name.ext and name.crt in the folder. The extensions go through a file
// because the signing command takes them with -extfile.
bool TestCertificates::makeSigned(const QString& name, const QString& subject,
                                  const QString& extensions, QString* error) const {
    const QString ext = name + QStringLiteral(".ext");
    {
        QFile f(mFolder + QLatin1Char('/') + ext);
        if (!f.open(QIODevice::WriteOnly) || f.write(extensions.toUtf8()) < 0) {
            if (error)
                *error = QStringLiteral("cannot write %1").arg(ext);
            return false;
        }
    }
    // The first command makes the key and the request, the second signs the request with whatever
    // ca.crt and ca.key are at that moment. The serial number lies between 1 and 1000000, never 0.
    return run({QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-newkey"),
                QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                QStringLiteral("-keyout"), name + QStringLiteral(".key"), QStringLiteral("-out"),
                name + QStringLiteral(".csr"), QStringLiteral("-subj"), subject},
               error) &&
           run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                name + QStringLiteral(".csr"), QStringLiteral("-CA"), QStringLiteral("ca.crt"),
                QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-set_serial"),
                QString::number(std::rand() % 1000000 + 1), QStringLiteral("-days"),
                QStringLiteral("2"), QStringLiteral("-extfile"), ext, QStringLiteral("-out"),
                name + QStringLiteral(".crt")},
               error);
}

bool TestCertificates::make(const QString& parent, QString* error, const QString& clientName) {
    if (program().isEmpty()) {
        if (error)
            *error = QStringLiteral("openssl is not installed");
        return false;
    }
    const QString base = parent.isEmpty() ? QDir::tempPath() : parent;
    // mkdtemp replaces the six X in this buffer with the name it chose, so the buffer must be
    // writable and is read back below. With parent "/srv/db" the result looks like
    // "/srv/db/dorvex-tls-a1B2c3".
    QByteArray tmpl = QFile::encodeName(base + QStringLiteral("/dorvex-tls-XXXXXX"));
    if (!::mkdtemp(tmpl.data())) {
        if (error)
            *error = QStringLiteral("cannot create a folder for the certificates");
        return false;
    }
    // Set before any certificate is made, so the destructor also removes the folder of a run that
    // failed halfway.
    mFolder = QFile::decodeName(tmpl);
    // mkdtemp gives access to the owner alone; this widens it to 0755, so a server running as
    // another user can enter the folder.
    QFile::setPermissions(mFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                       QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                       QFile::ExeOther);
    // Ends with a newline so that each server can append its own subjectAltName line.
    const QString server = QStringLiteral(
        "basicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\n"
        "extendedKeyUsage=serverAuth\n");
    // The wrong root is made first and set aside: the right one signs.
    return makeRoot(QStringLiteral("ca"), QStringLiteral("/CN=Dorvex Test Wrong Root"), error) &&
           QFile::rename(file("ca.crt"), file("wrong-ca.crt")) && QFile::remove(file("ca.key")) &&
           makeRoot(QStringLiteral("ca"), QStringLiteral("/CN=Dorvex Test Root"), error) &&
           makeSigned(QStringLiteral("server"), QStringLiteral("/CN=localhost"),
                      server + QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1\n"),
                      error) &&
           makeSigned(QStringLiteral("behind"), QStringLiteral("/CN=127.0.0.2"),
                      server + QStringLiteral("subjectAltName=IP:127.0.0.2\n"), error) &&
           makeSigned(QStringLiteral("wrong-host"), QStringLiteral("/CN=wrong.example.invalid"),
                      server + QStringLiteral("subjectAltName=DNS:wrong.example.invalid\n"),
                      error) &&
           makeSigned(QStringLiteral("client"), QStringLiteral("/CN=") + clientName,
                      QStringLiteral("basicConstraints=CA:FALSE\nkeyUsage=digitalSignature\n"
                                     "extendedKeyUsage=clientAuth\n"),
                      error);
}
