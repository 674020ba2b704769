// Finding and opening a driver built as a module, and the driver's error when
// the module is missing.
#include "db/DriverModule.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "app/AppError.h"
#include "db/ConnectionParams.h"
#include "db/Driver.h"
#include "db/Providers.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

const QString kPostgresModule = QStringLiteral("libdorvex_postgres.so");
const char* const kPostgresFactory = "DorvexCreatePostgresSession";

// Every driver's module and the session factory it exports.
struct ModuleCase {
    QString fileName;
    const char* factory;
} const kModules[] = {
    {QStringLiteral("libdorvex_sqlite.so"), "DorvexCreateSqliteSession"},
    {kPostgresModule, kPostgresFactory},
    {QStringLiteral("libdorvex_odbc.so"), "DorvexCreateOdbcSession"},
};

db::ModuleSessionFactory loadFactory(const QString& fileName, const QStringList& folders,
                                     const char* factory, QString* error) {
    return reinterpret_cast<db::ModuleSessionFactory>(
        db::LoadDriverModule(fileName, folders, factory, error));
}

}  // namespace

TEST(DriverModule, LookedForNextToTheProgramThenInstalledThenInTheBuildFolder) {
    const QStringList folders = db::DriverModuleFolders();
    ASSERT_EQ(folders.size(), 3);
    const QString own = QCoreApplication::applicationDirPath();
    EXPECT_EQ(folders[0], own);
    // The installed modules folder: lib/.../dorvex beside the program's folder.
    const QString besideOwn = QFileInfo(own).path() + QStringLiteral("/lib");
    EXPECT_TRUE(folders[1].startsWith(besideOwn)) << folders[1].toStdString();
    EXPECT_TRUE(folders[1].endsWith(QStringLiteral("/dorvex"))) << folders[1].toStdString();
    EXPECT_EQ(QDir(folders[2]).canonicalPath(),
              QDir(QStringLiteral(DORVEX_BIN_DIR)).canonicalPath());
    // This test runs from the tests' folder: the build folder is what finds it.
    for (const ModuleCase& m : kModules)
        EXPECT_TRUE(QFileInfo::exists(QDir(folders[2]).filePath(m.fileName)))
            << m.fileName.toStdString();
}

TEST(DriverModule, TheFirstFolderHoldingTheModuleServes) {
    const QStringList folders{testFolder(), QStringLiteral(DORVEX_BIN_DIR)};
    for (const ModuleCase& m : kModules) {
        QString error;
        db::ModuleSessionFactory factory = loadFactory(m.fileName, folders, m.factory, &error);
        ASSERT_NE(factory, nullptr) << m.fileName.toStdString() << ": " << error.toStdString();
        std::unique_ptr<db::DriverSession> session(factory());
        ASSERT_NE(session, nullptr) << m.fileName.toStdString();
        EXPECT_FALSE(session->isOpen()) << m.fileName.toStdString();
    }
}

// The ODBC module's second function fills the Connect dialog's lists.
TEST(DriverModule, TheOdbcModuleListsSourcesAndDrivers) {
    QString error;
    const auto lister = reinterpret_cast<db::ModuleOdbcLister>(
        db::LoadDriverModule(QStringLiteral("libdorvex_odbc.so"), {QStringLiteral(DORVEX_BIN_DIR)},
                             "DorvexListOdbcNames", &error));
    ASSERT_NE(lister, nullptr) << error.toStdString();
    QStringList dataSources;
    QStringList drivers;
    lister(&dataSources, &drivers);
    // The machine's odbcinst.ini lists the drivers the ODBC tests use.
    EXPECT_FALSE(drivers.isEmpty());
}

TEST(DriverModule, WhatIsMissingIsNamed) {
    const QString folder = testFolder();
    writeTestFile(QDir(folder).filePath(QStringLiteral("libnot_a_module.so")), "not a library");
    struct Case {
        QString fileName;
        QStringList folders;
        const char* factory;
        QStringList named;  // texts the error must hold
    } cases[] = {
        // No folder holds it: the error names the file and where it looked.
        {QStringLiteral("libdorvex_nosuch.so"),
         {folder},
         kPostgresFactory,
         {QStringLiteral("libdorvex_nosuch.so"), folder}},
        // Present but not loadable (as when a client library it needs is missing).
        {QStringLiteral("libnot_a_module.so"),
         {folder},
         kPostgresFactory,
         {QStringLiteral("libnot_a_module.so")}},
        // Loadable but without the factory.
        {kPostgresModule,
         {QStringLiteral(DORVEX_BIN_DIR)},
         "NoSuchFactory",
         {QStringLiteral("NoSuchFactory")}},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_EQ(loadFactory(c.fileName, c.folders, c.factory, &error), nullptr)
            << c.fileName.toStdString();
        for (const QString& text : c.named)
            EXPECT_TRUE(error.contains(text)) << error.toStdString();
    }
}

// The provider registry reaches the PostgreSQL driver through its module; no
// server is needed to make an unopened session.
TEST(DriverModule, APostgresConnectionStringGetsTheModulesSession) {
    const db::ConnectionParams params(QStringLiteral("Provider=PostgreSQL;Host=127.0.0.1"));
    std::unique_ptr<db::DriverSession> session = db::CreateSession(params);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->providerName(), QStringLiteral("PostgreSQL"));
    EXPECT_FALSE(session->isOpen());
}

// So do the SQLite and ODBC drivers, each through its own module.
TEST(DriverModule, SqliteAndOdbcConnectionStringsGetTheirModulesSessions) {
    const struct {
        QString connectionString;
        QString provider;
    } cases[] = {
        {QStringLiteral("Provider=SQLite;Data Source=/nowhere/file.db"), QStringLiteral("SQLite")},
        {QStringLiteral("DSN=DorvexNoSuchSource"), QStringLiteral("MSDASQL")},
    };
    for (const auto& c : cases) {
        const db::ConnectionParams params(c.connectionString);
        std::unique_ptr<db::DriverSession> session = db::CreateSession(params);
        ASSERT_NE(session, nullptr) << c.connectionString.toStdString();
        EXPECT_EQ(session->providerName(), c.provider);
        EXPECT_FALSE(session->isOpen());
    }
}
