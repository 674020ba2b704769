#pragma once

#include "db/DbError.h"

#include <QList>
#include <QString>

// Errors of a connection's list that the Database window reports. "No such
// interface" (0x80004002) is what a provider answers for a feature it lacks:
// it is never counted nor listed.
inline constexpr qint32 kErrorNotSupported = static_cast<qint32>(0x80004002u);

bool IsReportedError(const db::DbError& error);

// How many errors of the list are reported.
int ReportedErrorCount(const QList<db::DbError>& errors);

// The descriptions of the reported errors, each followed by CR LF.
QString ReportedErrorsText(const QList<db::DbError>& errors);

// The list tells that the connection to the server is gone: an error of
// SQLSTATE class 08 (connection exception), as drivers report a server that
// restarted, a backend that was ended or a network that dropped.
bool IsConnectionLost(const QList<db::DbError>& errors);
