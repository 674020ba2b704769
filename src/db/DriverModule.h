#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace db {

class DriverSession;

// Every driver is a loadable module that exports one C function of this type,
// which makes an unopened session (the caller owns it).
using ModuleSessionFactory = DriverSession* (*)();

// The ODBC module also exports the driver manager's lists of data sources
// (user and system) and of installed drivers, in its order.
using ModuleOdbcLister = void (*)(QStringList* dataSources, QStringList* drivers);

// The folders a driver module is looked for in, in this order:
//   1. the program's own folder (the module sits next to the executable);
//   2. the installed modules folder, lib/dorvex (or lib/<arch>/dorvex) beside
//      the program's bin/ folder;
//   3. the folder the build puts the modules in, so that tests and benchmarks
//      started from anywhere in the build tree find them.
QStringList DriverModuleFolders();

// Opens the module fileName from the first of folders that holds it and
// returns its function functionName. Nullptr, with the reason in *error, when
// no folder holds it, it cannot be loaded (a client library it needs is
// missing) or it has no such function. A module once loaded stays loaded.
QFunctionPointer LoadDriverModule(const QString& fileName, const QStringList& folders,
                                  const char* functionName, QString* error);

// The function functionName of the module fileName from DriverModuleFolders(),
// looked up once per run: the answer of the first attempt, found or not (with
// the reason in *failure), is kept. A program that holds the function itself
// (linked with the module's code) uses its own. Drivers and the keyring open
// their modules through it.
QFunctionPointer ModuleFunction(const QString& fileName, const char* functionName,
                                QString* failure);

}  // namespace db
