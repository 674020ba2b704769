/*
 * Gathers the library entries from Qt, the database drivers, the XLSX writer and the keyring
 * module, and formats each entry as text.
 */
#include "shell/AboutLibraries.h"

#include "db/ClientLibraries.h"
#include "records/XlsxLibrary.h"

#include <QtGlobal>

QList<LibraryVersion> AboutLibraries() {
    QList<LibraryVersion> libraries{
        {QStringLiteral("Qt"), QString::fromLatin1(qVersion()), QStringLiteral("LGPL 3"), {}}};
    libraries += db::DriverClientLibraries();
    libraries += XlsxWriterLibrary();
    // The keyring module tells no version of its own.
    libraries +=
        LibraryVersion{QStringLiteral("QtKeychain"), {}, QStringLiteral("BSD 3-Clause"), {}};
    return libraries;
}

// A reason in unavailable takes precedence over version and licence. An empty version is left out
// with its space, giving "QtKeychain (BSD 3-Clause)".
QString AboutLibraryLine(const LibraryVersion& library) {
    if (!library.unavailable.isEmpty())
        return library.name + QStringLiteral(": not available (") + library.unavailable +
               QLatin1Char(')');
    QString line = library.name;
    if (!library.version.isEmpty())
        line += QLatin1Char(' ') + library.version;
    return line + QStringLiteral(" (") + library.licence + QLatin1Char(')');
}
