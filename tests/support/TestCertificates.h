#pragma once

#include <QString>

// A private certificate authority for the TLS tests, made with openssl in a
// temporary folder: a root (CA key and certificate), a second root that
// signed nothing of the servers, a server certificate for 127.0.0.1 and
// localhost (subject alternative names), one for 127.0.0.2 only and one for
// another host name, and a client certificate for the test user, each with
// its key. Every key is unencrypted and readable by its owner only. The
// folder goes with the object.
class TestCertificates {
public:
    TestCertificates() = default;
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    // Makes every file in a new folder under parent (a server's own folder,
    // so its user can read them), or in a temporary folder of its own; false
    // with openssl's words in *error when it fails.
    bool make(const QString& parent = {}, QString* error = nullptr,
              const QString& clientName = QStringLiteral("dorvex"));

    QString folder() const { return mFolder; }
    QString rootCert() const { return file("ca.crt"); }
    QString wrongRootCert() const { return file("wrong-ca.crt"); }
    QString serverCert() const { return file("server.crt"); }
    QString serverKey() const { return file("server.key"); }
    // Signed by the right root, for "wrong.example.invalid" only.
    QString wrongHostCert() const { return file("wrong-host.crt"); }
    QString wrongHostKey() const { return file("wrong-host.key"); }
    // Signed by the right root, for 127.0.0.2 only: a server behind an SSH
    // host, reached through a forward from 127.0.0.1.
    QString behindCert() const { return file("behind.crt"); }
    QString behindKey() const { return file("behind.key"); }
    QString clientCert() const { return file("client.crt"); }
    QString clientKey() const { return file("client.key"); }

    // Path of the openssl program, or empty.
    static QString program();

private:
    QString file(const char* name) const {
        return mFolder + QLatin1Char('/') + QLatin1String(name);
    }
    bool run(const QStringList& args, QString* error) const;
    bool makeRoot(const QString& name, const QString& subject, QString* error) const;
    bool makeSigned(const QString& name, const QString& subject, const QString& extensions,
                    QString* error) const;

    QString mFolder;
    bool mOwnFolder = false;
};
