/*
 * Finds driver modules on disk, loads them on first use and turns their exported C functions into
 * sessions or lists of ODBC names. The public factories go through ModuleFunction, which asks the
 * running program for the symbol first, then searches the module folders, and keeps the outcome in
 * a table shared by all threads. A module that cannot be used raises an error for a session, but
 * leaves the ODBC name lists as they were.
 */
#include "db/DriverModule.h"

#include "db/DbError.h"
#include "db/Driver.h"
#include "db/DriverFactories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

#include <dlfcn.h>

namespace db {

QStringList DriverModuleFolders() {
    // Without an application object the program's own folder cannot be asked for, so only the
    // build folder is searched.
    QStringList folders;
    // Next to the executable, then the installed lib/dorvex beside its bin/.
    if (QCoreApplication::instance()) {
        const QString own = QCoreApplication::applicationDirPath();
        folders << own << QDir::cleanPath(own + QStringLiteral("/" DORVEX_MODULES_FROM_BIN));
    }
    const QString built = QStringLiteral(DORVEX_MODULE_DIR);
    // The comparison is by text; it avoids searching the same folder twice and naming it twice in
    // the error.
    if (!folders.contains(built))
        folders << built;
    return folders;
}

QFunctionPointer LoadDriverModule(const QString& fileName, const QStringList& folders,
                                  const char* functionName, QString* error) {
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        if (!QFileInfo::exists(path))
            continue;
        // Destroying a QLibrary does not unload the library, so the returned pointer stays valid
        // after this local object is gone.
        QLibrary module(path);
        if (!module.load()) {
            if (error)
                *error = module.errorString();
            // The first folder that holds the file decides: if that copy fails to load, later
            // folders are not tried.
            return nullptr;
        }
        const QFunctionPointer function = module.resolve(functionName);
        if (!function && error)
            *error =
                QStringLiteral("%1 has no function %2.").arg(path, QLatin1String(functionName));
        return function;
    }
    if (error)
        *error = QStringLiteral("%1 was not found in %2.")
                     .arg(fileName, folders.join(QStringLiteral(", ")));
    return nullptr;
}

// A module's function, looked up once per run: the answer of the first
// attempt, found or not, is kept.
QFunctionPointer ModuleFunction(const QString& fileName, const char* functionName,
                                QString* failure) {
    struct Answer {
        QFunctionPointer function = nullptr;
        QString failure;
    };
    static QMutex lock;
    static QHash<QString, Answer> answers;
    // File and function together form the key, so the ODBC module's session factory and its name
    // lister get separate answers.
    const QString key = fileName + QLatin1Char('/') + QLatin1String(functionName);
    // Held through the load as well, so a second thread asking meanwhile waits and then reads the
    // stored answer.
    QMutexLocker locker(&lock);
    auto it = answers.find(key);
    if (it == answers.end()) {
        Answer answer;
        // A program that holds the module's code itself (the tests of a
        // driver's own parts link it) uses that: a second copy of the same
        // code loaded beside it would give its classes two sets of globals.
        answer.function = reinterpret_cast<QFunctionPointer>(dlsym(RTLD_DEFAULT, functionName));
        if (!answer.function)
            answer.function =
                LoadDriverModule(fileName, DriverModuleFolders(), functionName, &answer.failure);
        // Failures are stored too, so a module installed later is found only after a restart.
        it = answers.insert(key, answer);
    }
    *failure = it->failure;
    return it->function;
}

namespace {

std::unique_ptr<DriverSession> createSession(const QString& fileName, const char* factoryName,
                                             const QString& driver) {
    QString failure;
    const auto factory =
        reinterpret_cast<ModuleSessionFactory>(ModuleFunction(fileName, factoryName, &failure));
    if (!factory)
        raiseDbError(driver,
                     QStringLiteral("The %1 driver could not be loaded: %2").arg(driver, failure));
    // The factory returns a raw pointer that the caller owns; it is wrapped at once.
    return std::unique_ptr<DriverSession>(factory());
}

}  // namespace

std::unique_ptr<DriverSession> CreateSqliteSession() {
    return createSession(QStringLiteral(DORVEX_SQLITE_MODULE), "DorvexCreateSqliteSession",
                         QStringLiteral("SQLite"));
}

std::unique_ptr<DriverSession> CreatePostgresSession() {
    return createSession(QStringLiteral(DORVEX_POSTGRES_MODULE), "DorvexCreatePostgresSession",
                         QStringLiteral("PostgreSQL"));
}

std::unique_ptr<DriverSession> CreateOdbcSession() {
    return createSession(QStringLiteral(DORVEX_ODBC_MODULE), "DorvexCreateOdbcSession",
                         QStringLiteral("ODBC"));
}

void ListOdbcNames(QStringList* dataSources, QStringList* drivers) {
    QString failure;
    const auto lister = reinterpret_cast<ModuleOdbcLister>(
        ModuleFunction(QStringLiteral(DORVEX_ODBC_MODULE), "DorvexListOdbcNames", &failure));
    // The reason for a failure is dropped here, since missing ODBC support only means there are no
    // names to add.
    if (lister)
        lister(dataSources, drivers);
}

}  // namespace db
