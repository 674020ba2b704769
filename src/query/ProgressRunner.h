#pragma once

#include <QtGlobal>

class QString;

namespace db {
class Connection;
class Recordset;
}  // namespace db

// What a query session needs of the program's progress dialog: a process
// run that long work yields to, and the awaited connect and statement. The
// dialog implements it; tests give the session one without a window.
class ProgressRunner {
public:
    virtual ~ProgressRunner() = default;

    // A process run: the message is shown until Unload; Yield processes
    // pending events and is false once the user cancelled.
    virtual void InitProcess(const QString& message) = 0;
    virtual bool Yield() = 0;
    virtual void Unload() = 0;
    // A run with a progress bar of maximum steps, advanced by DoProgress
    // (false once the user cancelled). Runners without a bar show the message.
    virtual void InitProgress(const QString& message, float maximum) {
        (void)maximum;
        InitProcess(message);
    }
    virtual bool DoProgress(float increment) {
        (void)increment;
        return Yield();
    }

    // Opens the connection (its string already set); false when the user
    // cancelled. Raises the database error when the attempt failed.
    virtual bool DoConnect(db::Connection* cn, const QString& user, const QString& password) = 0;
    // Opens the recordset (source, connection, cursor and lock type set);
    // false when the user cancelled. recordsAffected is -2 when the database
    // reported no count. Raises the database error when the statement failed.
    virtual bool DoQuery(db::Recordset* rs, qint64& recordsAffected, bool async) = 0;
};
