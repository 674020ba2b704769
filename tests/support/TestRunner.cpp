#include "TestRunner.h"

#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "app/AppGlobals.h"

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

namespace {

ScriptedPrompter* gScripted = nullptr;
std::unique_ptr<QTemporaryDir> gFolder;
std::unique_ptr<QObject> gScope;

// Each test starts in a fresh program folder with an empty prompter script,
// and what it started on the event loop ends with it: its scope object (and
// every timer made under it) is deleted and deferred deletions run, so
// nothing of one test fires inside the next when the executable runs whole.
class PerTestSetup : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        gFolder = std::make_unique<QTemporaryDir>();
        setAppFolder(gFolder->path());
        globals().jetProvider = QStringLiteral("Microsoft.Jet.OLEDB.3.51");
        gScripted->clear();
        gScope = std::make_unique<QObject>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        gScope.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gScripted->clear();
        gFolder.reset();
    }
};

}  // namespace

ScriptedPrompter& scripted() {
    return *gScripted;
}

QString testFolder() {
    return gFolder ? gFolder->path() : QDir::tempPath();
}

QObject* testScope() {
    if (!gScope)
        gScope = std::make_unique<QObject>();
    return gScope.get();
}

QString testDataPath(const QString& relative) {
    return QStringLiteral(DORVEX_TESTDATA_DIR "/") + relative;
}

QString copyTestData(const QString& relative) {
    const QString source = testDataPath(relative);
    const QString target = testFolder() + QLatin1Char('/') + QFileInfo(source).fileName();
    QFile::remove(target);
    if (!QFile::copy(source, target))
        ADD_FAILURE() << "cannot copy test data " << source.toStdString();
    QFile::setPermissions(
        target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return target;
}

bool waitUntil(const std::function<bool()>& pred, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!pred()) {
        if (deadline.hasExpired())
            return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

int runAllTests(int argc, char** argv, const TestAppFactory& makeApp) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt wants a private runtime folder; CI and root shells have none.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir::tempPath() + QStringLiteral("/dorvex-tests-runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    // Tests never reach the user's own session bus (and so never the user's
    // keyring): only a private bus a test started and named in
    // DORVEX_TEST_SESSION_BUS, else an address where no bus listens.
    qputenv("DBUS_SESSION_BUS_ADDRESS", qEnvironmentVariableIsEmpty("DORVEX_TEST_SESSION_BUS")
                                            ? QByteArray("unix:path=/nonexistent/dorvex-no-bus")
                                            : qgetenv("DORVEX_TEST_SESSION_BUS"));
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<QCoreApplication> app = makeApp(argc, argv);
    auto prompter = std::make_unique<ScriptedPrompter>();
    gScripted = prompter.get();
    setPrompter(std::move(prompter));
    ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestSetup);
    const int rc = RUN_ALL_TESTS();
    gScope.reset();
    gFolder.reset();
    return rc;
}
