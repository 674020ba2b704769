#pragma once

#include <QString>
#include <QStringList>

namespace db {

class DriverSession;

// A driver built as a loadable module exports one C function of this type,
// which makes an unopened session (the caller owns it).
using ModuleSessionFactory = DriverSession* (*)();

// The folders a driver module is looked for in, in this order:
//   1. the program's own folder (the module sits next to the executable);
//   2. the installed modules folder, lib/dorvex (or lib/<arch>/dorvex) beside
//      the program's bin/ folder;
//   3. the folder the build puts the modules in, so that tests and benchmarks
//      started from anywhere in the build tree find them.
QStringList DriverModuleFolders();

// Opens the module fileName from the first of folders that holds it and
// returns its factory function. Nullptr, with the reason in *error, when no
// folder holds it, it cannot be loaded (a client library it needs is
// missing) or it has no such function. A module once loaded stays loaded.
ModuleSessionFactory LoadDriverModule(const QString& fileName, const QStringList& folders,
                                      const char* factoryName, QString* error);

}  // namespace db
