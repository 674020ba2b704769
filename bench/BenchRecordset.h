#pragma once

#include "app/AppError.h"
#include "db/Connection.h"
#include "db/Recordset.h"

#include <QString>
#include <chrono>

// Opens a connection and fetches a query into a static, read-only recordset,
// as the program does; *secs is the time from the query's start to its last
// row. False, with the error in *error, when the connection or query fails.
inline bool fetchIntoStaticRecordset(const QString& cnStr, const QString& query, long* rows,
                                     double* secs, QString* error) {
    try {
        db::Connection cn;
        cn.setConnectionString(cnStr);
        cn.open();
        const auto t0 = std::chrono::steady_clock::now();
        db::Recordset rs;
        rs.setSource(query);
        rs.setActiveConnection(&cn);
        rs.setCursorType(db::Recordset::adOpenStatic);
        rs.setLockType(db::Recordset::adLockReadOnly);
        rs.open(db::Recordset::adCmdText);
        *secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        *rows = long(rs.recordCount());
        return true;
    } catch (const AppError& e) {
        *error = e.description();
        return false;
    }
}
