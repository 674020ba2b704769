#pragma once

class ProgressRunner;
class QString;

namespace db {
class Connection;
class SqlDialect;
}  // namespace db

// What the browser's commands reach outside the schema: the Database window
// of a database node, named by the window's identifier (the number its node's
// key holds), and the SQL window. The frame, which hosts both, provides it.
class BrowserHost {
public:
    // The connection of the loaded Database window with this identifier, or
    // nullptr when there is none.
    virtual db::Connection* databaseConnection(int windowId) const = 0;
    // How that window's database spells names and values (the default
    // dialect when there is no such window).
    virtual db::SqlDialect databaseDialect(int windowId) const = 0;
    // Reads that window's schema from its database again.
    virtual void reloadSchema(int windowId) = 0;
    // The progress dialog a long command runs under.
    virtual ProgressRunner& progressRunner() = 0;
    // Inserts text into the SQL window after its selection and gives its
    // editor the focus; nothing while there is no SQL window.
    virtual void insertIntoSqlWindow(const QString& text) = 0;
    // Gives the focus to the SQL window, when there is one.
    virtual void focusSqlWindow() = 0;

protected:
    ~BrowserHost() = default;
};
