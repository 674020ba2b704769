#pragma once

#include "db/ConnectionParams.h"
#include "db/PostgresTypes.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

struct pg_conn;
struct pg_result;
struct pg_cancel;

namespace db {

// What to connect to, from a connection string plus the user and password
// given to open (those win over the string's own).
struct PgConnectParams {
    QString host = QStringLiteral("localhost");
    QString port;
    QString database;
    QString user;
    QString password;
    int timeoutSeconds = 15;
    // libpq keywords passed through as written (sslmode, application_name, ...).
    std::vector<std::pair<QByteArray, QByteArray>> extra;

    static PgConnectParams fromConnectionString(const ConnectionParams& cnStr, const QString& user,
                                                const QString& password);
};

// One error or notice of the server or of libpq.
struct PgMessage {
    QString severity;  // ERROR, FATAL, WARNING, NOTICE, INFO...; empty for client-side failures
    QString sqlState;  // five characters; empty when unknown
    QString text;      // what failed, in one or a few lines
    bool isNotice = false;
};

// One result column.
struct PgColumn {
    QByteArray name;
    unsigned int typeOid = 0;
    int typmod = -1;
    unsigned int tableOid = 0;  // 0 when not a plain column of a table
    int tableColumn = 0;        // attribute number in that table
    PgTypeInfo type;
};

// Receives a statement's rows while they arrive. values[i] is null for SQL NULL.
class PgRowSink {
public:
    virtual ~PgRowSink() = default;
    // Once per statement that returns rows, before its first row.
    virtual void columns(const std::vector<PgColumn>& columns) = 0;
    // Return false to stop taking rows (the rest are drained and dropped).
    virtual bool row(const char* const* values, const int* lengths) = 0;
};

struct PgExecResult {
    bool hasRows = false;         // the first statement that returned rows went to the sink
    long long rowsAffected = -1;  // summed over the statements without rows; -1 when none said
    QString commandTag;           // of the last statement
    bool cancelled = false;       // cancel() stopped it
};

// A libpq connection used from one worker thread; cancel() may be called from
// any thread.
class PostgresClient {
public:
    PostgresClient();
    ~PostgresClient();
    PostgresClient(const PostgresClient&) = delete;
    PostgresClient& operator=(const PostgresClient&) = delete;

    // Blocks until connected, failed, timed out or cancelled. On failure the
    // client keeps its previous connection, if any. The password is not kept
    // (libpq holds it in the connection for a later reconnect).
    bool connect(const PgConnectParams& params, PgMessage* error);
    // Connects to another database of the same server with the same
    // credentials; on failure the current connection stays.
    bool reconnect(const QString& database, PgMessage* error);
    void close();
    bool isOpen() const { return mConn != nullptr; }
    // The parameters of the open connection, without the password.
    const PgConnectParams& params() const { return mParams; }
    // Inside a transaction block (one the user began, or ours).
    bool inTransaction() const;
    // The server is gone: libpq found the connection broken (a restart, a
    // terminated backend, a dropped network).
    bool connectionLost() const;
    // Shuts the connection's socket down from any thread: a call waiting on
    // a server that stopped answering fails at once (the connection is lost).
    void abandon();

    // Runs SQL text; rows of the first statement with rows go to sink.
    bool execute(const QByteArray& sql, PgRowSink* sink, PgExecResult* result, PgMessage* error);

    // A statement with parameters (text form; nullopt is NULL), for writing
    // rows back and for the driver's own catalog queries.
    using Params = std::vector<std::optional<QByteArray>>;
    bool execParams(const QByteArray& sql, const Params& params, long long* rowsAffected,
                    PgMessage* error);
    // As execParams, returning every row as text (nullopt for NULL).
    using Rows = std::vector<std::vector<std::optional<QByteArray>>>;
    bool query(const QByteArray& sql, const Params& params, Rows* rows, PgMessage* error,
               pg_conn* conn = nullptr);

    // Asks the server to stop the running statement (or stops a connect in
    // progress). Never blocks the caller on the network.
    void cancel();

    // Notices and warnings received since the last call.
    std::vector<PgMessage> takeNotices();

    QString currentDatabase() const;
    QString serverVersion() const;
    QString parameterStatus(const char* name) const;
    // Whether the connection is encrypted, and libpq's description of its
    // TLS ("protocol", "cipher", "key_bits"); empty when not encrypted.
    bool tlsInUse() const;
    QString tlsAttribute(const char* name) const;

    // Base table and column names behind result columns and the key columns
    // of tables, resolved with catalog queries and kept per connection.
    struct TableInfo {
        QString schema;
        QString name;
        QHash<int, QString> columns;  // attribute number -> name
        QSet<int> notNull;            // attribute numbers of NOT NULL columns
        QSet<int> autoIncrement;      // identity columns and serials (default nextval)
        QStringList keyColumns;       // primary key, else a unique key of non-null columns
        bool view = false;            // a view or a materialized view: never written to
    };
    const TableInfo* tableInfo(unsigned int tableOid);
    // Reads the tables not known yet in one go. While a statement streams its
    // rows the catalog is read through a second connection of the same user.
    void prefetchTables(const std::vector<unsigned int>& tableOids);
    void forgetTables() { mTables.clear(); }

    // Quotes an identifier the way the server wants it ("a""b").
    static QByteArray quoteIdentifier(const QString& name);

private:
    pg_result* runParams(const QByteArray& sql, const Params& params, PgMessage* error,
                         pg_conn* conn = nullptr);
    static void noticeReceiver(void* arg, const pg_result* res);
    static PgMessage messageFromResult(const pg_result* res, bool notice);
    PgMessage connectionError(pg_conn* conn) const;

    pg_conn* openConnection(const PgConnectParams& params, const QByteArray& password,
                            PgMessage* error);
    pg_conn* catalogConnection();
    void loadTables(const std::vector<unsigned int>& oids, pg_conn* conn);

    pg_conn* mConn = nullptr;
    pg_conn* mCatalogConn = nullptr;  // opened on first need while mConn streams
    bool mStreaming = false;
    PgConnectParams mParams;
    std::atomic<bool> mCancel{false};

    // The cancel handle is shared with the thread that sends a cancel request,
    // so closing the connection never frees it under that thread.
    std::mutex mCancelMutex;
    std::shared_ptr<pg_cancel> mCancelHandle;
    int mSocket = -1;  // of mConn, for abandon(); under mCancelMutex

    // Cancel requests still on their way. A request that reached the server
    // only after its statement ended could stop the next one, so each
    // operation starts once they have been delivered.
    struct CancelsInFlight {
        std::mutex mutex;
        std::condition_variable done;
        int count = 0;
    };
    std::shared_ptr<CancelsInFlight> mInFlight = std::make_shared<CancelsInFlight>();
    void waitForCancels();

    std::mutex mNoticeMutex;
    std::vector<PgMessage> mNotices;

    QHash<unsigned int, TableInfo> mTables;
};

}  // namespace db
