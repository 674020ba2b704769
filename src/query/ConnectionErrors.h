#pragma once

#include "query/db/DbError.h"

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
