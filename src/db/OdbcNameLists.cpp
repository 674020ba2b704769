// The ODBC module's second entry point: the driver manager's lists of data
// sources and installed drivers, which the Connect dialog's builders show
// (connections/OdbcEnumeration reaches them through DriverModule).
#include "db/OdbcDriver.h"

#include <QStringList>

extern "C" Q_DECL_EXPORT void DorvexListOdbcNames(QStringList* dataSources, QStringList* drivers) {
    *dataSources = db::OdbcSession::dataSources();
    *drivers = db::OdbcSession::installedDrivers();
}
