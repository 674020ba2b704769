/*
 * Gets both name lists with one call to the database layer.
 */
#include "connections/OdbcEnumeration.h"

#include "db/DriverFactories.h"

OdbcEnumeration OdbcEnumeration::list() {
    OdbcEnumeration result;
    db::ListOdbcNames(&result.dataSources, &result.drivers);
    return result;
}
