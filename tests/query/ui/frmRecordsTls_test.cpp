// The Database window on private PostgreSQL servers with TLS on: the
// connection properties (Ctrl+Alt+P) say the connection is encrypted, with
// its protocol and cipher, and a refused certificate is reported in words.
#include "query/ui/frmRecords.h"

#include "PgTlsServers.h"
#include "ScriptedPrompter.h"
#include "TestProgress.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QPointer>

namespace {

// Each test gets a fresh window, and the servers come from PgTlsServers: one that the window can
// connect to, and wrongHost, whose certificate names another host.
class FrmRecordsTls : public ::testing::Test {
protected:
    void SetUp() override {
        // A reason here skips the test before w is set. TearDown still runs then, and deleting the
        // null pointer does nothing.
        const QString why = PgTlsServers::unavailableReason();
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        s = PgTlsServers::shared();
        ASSERT_TRUE(s->running()) << s->failure.toStdString();
        w = new frmRecords(TestProgress);
    }
    void TearDown() override {
        // w is a QPointer, so it reads null if the window has already gone, as can happen after a
        // refused connection, and nothing is deleted twice.
        delete w.data();
        UnloadTestProgress();
    }

    // The text Ctrl+Alt+P shows.
    QString shownProperties() {
        // The answer is queued first because the text window is answered inside HandleShortcut.
        // Afterwards last() is the prompt it raised.
        scripted().answerShowText(true);
        EXPECT_TRUE(w->HandleShortcut(Qt::Key_P, Qt::ControlModifier | Qt::AltModifier, false));
        return scripted().last().text;
    }

    PgTlsServers* s = nullptr;
    QPointer<frmRecords> w;
};

TEST_F(FrmRecordsTls, ThePropertiesSayTheConnectionIsEncrypted) {
    ASSERT_TRUE(w->Connect(
        PgTlsServers::withTls(
            s->server, QStringLiteral("sslmode=verify-full;sslrootcert=") + s->certs.rootCert()),
        QString(), QString(), QStringLiteral("Tls"), false));
    const QString text = shownProperties();
    // The leading line break ties each name to the start of a line. "TLSv1." accepts both 1.2 and
    // 1.3, and the cipher is left open, since both depend on what the two sides negotiate.
    for (const char* line : {"\r\nEncrypted=Yes\r\n", "\r\nTLS Protocol=TLSv1.", "\r\nTLS Cipher="})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << " in " << text.toStdString();
}

TEST_F(FrmRecordsTls, WithoutTlsThePropertiesSaySo) {
    ASSERT_TRUE(w->Connect(PgTlsServers::withTls(s->server, QStringLiteral("sslmode=disable")),
                           QString(), QString(), QStringLiteral("Plain"), false));
    const QString text = shownProperties();
    EXPECT_TRUE(text.contains(QLatin1String("\r\nEncrypted=No\r\n"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("TLS Cipher="))) << text.toStdString();
}

TEST_F(FrmRecordsTls, ARefusedCertificateIsReportedInWords) {
    scripted().answerMessage(1);
    EXPECT_FALSE(w->Connect(
        PgTlsServers::withTls(
            s->wrongHost, QStringLiteral("sslmode=verify-full;sslrootcert=") + s->certs.rootCert()),
        QString(), QString(), QString(), false));
    // Fatal on purpose: without a recorded message, last() below would have nothing to read.
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::Message).size(), 1u);
    const QString text = scripted().last().text;
    EXPECT_TRUE(text.contains(QLatin1String("the host name does not match"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("wrong.example.invalid"))) << text.toStdString();
}

}  // namespace
