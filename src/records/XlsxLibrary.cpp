/*
 * Describes libxlsxwriter with a fixed name and licence; the workbook module's exported function
 * fills in the version, or unavailable takes the load failure.
 */
#include "records/XlsxLibrary.h"

#include "db/ClientLibraries.h"
#include "db/DriverModule.h"

LibraryVersion XlsxWriterLibrary() {
    LibraryVersion library{QStringLiteral("libxlsxwriter"), {}, QStringLiteral("BSD 2-Clause"), {}};
    const auto version = reinterpret_cast<db::ModuleClientVersion>(db::ModuleFunction(
        QStringLiteral(DORVEX_XLSX_MODULE), "DorvexXlsxClientVersion", &library.unavailable));
    if (version)
        version(&library.version);
    return library;
}
