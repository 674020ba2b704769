/*
 * Locates a driver's shared library, loads it and calls the C function it exports to make a
 * PostgreSQL session. CreatePostgresSession ties the steps together: the folder list goes to the
 * loader, and the factory it returns, or the failure text, stays in function statics that later
 * calls share.
 */
#include "query/db/DriverModule.h"

#include "query/db/DbError.h"
#include "query/db/Driver.h"
#include "query/db/DriverFactories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace db {

QStringList DriverModuleFolders() {
    QStringList folders;
    // Next to the executable, then the installed lib/dorvex beside its bin/.
    if (QCoreApplication::instance()) {
        // The path needs the application object; without one, just the build's folder is searched.
        const QString own = QCoreApplication::applicationDirPath();
        folders << own << QDir::cleanPath(own + QStringLiteral("/" DORVEX_MODULES_FROM_BIN));
    }
    const QString built = QStringLiteral(DORVEX_MODULE_DIR);
    if (!folders.contains(built))
        folders << built;
    return folders;
}

ModuleSessionFactory LoadDriverModule(const QString& fileName, const QStringList& folders,
                                      const char* factoryName, QString* error) {
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        if (!QFileInfo::exists(path))
            continue;
        // Destroying a QLibrary does not unload the library, so the returned function pointer
        // outlives this local object.
        QLibrary module(path);
        // The first folder that holds the file decides: if loading fails there, later folders are
        // not tried.
        if (!module.load()) {
            if (error)
                *error = module.errorString();
            return nullptr;
        }
        auto factory = reinterpret_cast<ModuleSessionFactory>(module.resolve(factoryName));
        if (!factory && error)
            *error = QStringLiteral("%1 has no function %2.").arg(path, QLatin1String(factoryName));
        return factory;
    }
    if (error)
        *error = QStringLiteral("%1 was not found in %2.")
                     .arg(fileName, folders.join(QStringLiteral(", ")));
    return nullptr;
}

std::unique_ptr<DriverSession> CreatePostgresSession() {
    // Loaded once per run; the answer of the first attempt is kept.
    static QString failure;
    // The initialiser writes to failure, so failure has to be declared first.
    static const ModuleSessionFactory factory =
        LoadDriverModule(QStringLiteral(DORVEX_POSTGRES_MODULE), DriverModuleFolders(),
                         "DorvexCreatePostgresSession", &failure);
    if (!factory)
        raiseDbError(QStringLiteral("PostgreSQL"),
                     QStringLiteral("The PostgreSQL driver could not be loaded: %1").arg(failure));
    return std::unique_ptr<DriverSession>(factory());
}

}  // namespace db
