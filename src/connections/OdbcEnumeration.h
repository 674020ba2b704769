#pragma once

#include <QStringList>

// The data sources (user and system) and the installed drivers the ODBC driver
// manager knows, in its order, asked of the ODBC driver's module (opened on
// this first use). Failures, a missing module among them, leave the lists
// empty or partial.
struct OdbcEnumeration {
    QStringList dataSources;
    QStringList drivers;

    static OdbcEnumeration list();
};
