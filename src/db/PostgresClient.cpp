/*
 * Talks to a PostgreSQL server through libpq: it turns connection strings into parameters, opens
 * and replaces connections, streams results row by row into a sink and caches table names, columns
 * and keys by oid. connect() must succeed before execute() or the parameter queries can run. While
 * execute() streams, its connection can take no other query, so catalogue lookups made then go
 * through a second connection with the same credentials. A cancel or an abandon may come from
 * another thread; they share the cancel handle and the socket number under mCancelMutex, and the
 * mCancel flag that the loops look at.
 */
#include "db/PostgresClient.h"

#include "db/OpenSslUntilTheEnd.h"
#include "db/TlsFailure.h"

#include <libpq-fe.h>
#include <poll.h>
#include <sys/socket.h>

#include <QElapsedTimer>

#include <algorithm>
#include <mutex>
#include <system_error>
#include <thread>

namespace db {

namespace {

// libpq keywords a connection string may carry as they are.
const char* const kPassThrough[] = {
    "sslmode",         "sslrootcert",          "sslcert",    "sslkey",
    "sslcrl",          "sslpassword",          "gssencmode", "application_name",
    "options",         "target_session_attrs", "keepalives", "keepalives_idle",
    "channel_binding", "requiressl",           "krbsrvname", "hostaddr",
};

// Turns "a\n\tb\n" into "a b"; line ends without a following tab stay inside the text.
QString oneLine(QString s) {
    s = s.trimmed();
    // libpq ends its messages with a line end and indents hints with a tab.
    s.replace(QLatin1String("\n\t"), QLatin1String(" "));
    return s;
}

// Writes an array literal such as {1259,2615}, so that one text parameter cast to oid[] carries
// the whole list. No oids give {}.
QByteArray oidList(const std::vector<unsigned int>& oids) {
    QByteArray s = "{";
    for (size_t i = 0; i < oids.size(); ++i) {
        if (i)
            s += ',';
        s += QByteArray::number(oids[i]);
    }
    return s + '}';
}

// Reads column metadata and no values, so it works on a result without rows too. A column computed
// by an expression has table oid 0, which tableInfo() answers with null.
std::vector<PgColumn> describe(const PGresult* r) {
    const int n = PQnfields(r);
    std::vector<PgColumn> cols(size_t(std::max(n, 0)));
    for (int c = 0; c < n; ++c) {
        PgColumn& col = cols[size_t(c)];
        col.name = PQfname(r, c);
        col.typeOid = PQftype(r, c);
        col.typmod = PQfmod(r, c);
        col.tableOid = PQftable(r, c);
        col.tableColumn = PQftablecol(r, c);
        col.type = pgTypeInfo(col.typeOid, col.typmod);
    }
    return cols;
}

}  // namespace

// Each setting has several accepted spellings. The separate user and password arguments win over
// the string when they are not empty.
PgConnectParams PgConnectParams::fromConnectionString(const ConnectionParams& pairs,
                                                      const QString& user,
                                                      const QString& password) {
    // The first key present wins, in the order listed, even when its value is empty: "Host="
    // beside "Server=db1" gives an empty host, which becomes localhost further down.
    auto pick = [&pairs](const QStringList& keys) -> std::optional<QString> {
        for (const QString& k : keys)
            if (pairs.contains(k))
                return pairs.value(k);
        return std::nullopt;
    };
    PgConnectParams p;
    if (auto h = pick({QStringLiteral("Host"), QStringLiteral("Server"),
                       QStringLiteral("Data Source"), QStringLiteral("Address")}))
        p.host = h->trimmed();
    if (auto v = pick({QStringLiteral("Port")}))
        p.port = v->trimmed();
    // "host,port" as SQL Server strings write it, when no Port key says otherwise.
    const int comma = int(p.host.lastIndexOf(QLatin1Char(',')));
    // "db1,5433" becomes host "db1" and port "5433". When the part after the last comma is not a
    // number, as in "db1,db2", the text stays whole, which libpq reads as a list of hosts.
    if (comma > 0 && p.port.isEmpty()) {
        bool ok = false;
        p.host.mid(comma + 1).trimmed().toInt(&ok);
        if (ok) {
            p.port = p.host.mid(comma + 1).trimmed();
            p.host = p.host.left(comma).trimmed();
        }
    }
    // openConnection() leaves out empty values, and without a host libpq would pick its own
    // default, often a Unix socket.
    if (p.host.isEmpty())
        p.host = QStringLiteral("localhost");
    if (auto v = pick({QStringLiteral("Database"), QStringLiteral("Initial Catalog"),
                       QStringLiteral("dbname")}))
        p.database = v->trimmed();
    if (auto v = pick({QStringLiteral("User ID"), QStringLiteral("UID"), QStringLiteral("User")}))
        p.user = v->trimmed();
    if (auto v = pick({QStringLiteral("Password"), QStringLiteral("PWD")}))
        p.password = *v;  // passwords may start or end with blanks
    if (auto v = pick({QStringLiteral("Connect Timeout"), QStringLiteral("Timeout"),
                       QStringLiteral("connect_timeout")})) {
        // A value that is negative or not a number leaves the default in place. Zero is accepted
        // and means no limit in openConnection().
        bool ok = false;
        const int t = v->trimmed().toInt(&ok);
        if (ok && t >= 0)
            p.timeoutSeconds = t;
    }
    // These keys are looked up under libpq's own spelling and kept apart in extra, which
    // openConnection() appends after its own settings.
    for (const char* k : kPassThrough) {
        if (auto v = pick({QString::fromLatin1(k)}))
            p.extra.emplace_back(QByteArray(k), v->trimmed().toUtf8());
    }
    if (!user.isEmpty())
        p.user = user;
    if (!password.isEmpty())
        p.password = password;
    return p;
}

PostgresClient::PostgresClient() = default;

// A cancel thread still under way holds its own references to the cancel handle and the counter,
// so it may outlive this object.
PostgresClient::~PostgresClient() {
    close();
}

// A connection that failed has no result to take fields from, so severity and SQLSTATE are set
// here. Call it before PQfinish(), since the message belongs to the connection; a null conn means
// libpq could not allocate one.
PgMessage PostgresClient::connectionError(pg_conn* conn) const {
    PgMessage m;
    m.severity = QStringLiteral("FATAL");
    m.sqlState = QStringLiteral("08001");
    m.text = conn ? explainTlsFailure(oneLine(QString::fromUtf8(PQerrorMessage(conn))))
                  : QStringLiteral("out of memory while connecting");
    return m;
}

// Gives back a ready connection that the caller owns, or null with the reason in error, which may
// itself be null. It leaves mConn alone, so it serves both the main and the catalogue connection.
// The password comes separately because connect() clears it from the parameters it keeps.
pg_conn* PostgresClient::openConnection(const PgConnectParams& params, const QByteArray& password,
                                        PgMessage* error) {
    // TCP keepalives notice a peer that is gone (a dropped network) within
    // about a minute; the connection string's own settings come later and win.
    std::vector<QByteArray> keys{"host",
                                 "dbname",
                                 "user",
                                 "password",
                                 "client_encoding",
                                 "fallback_application_name",
                                 "keepalives",
                                 "keepalives_idle",
                                 "keepalives_interval",
                                 "keepalives_count"};
    // Entry i belongs to entry i of keys, so both lists must grow and change together. The
    // keepalive numbers add up to 30 s of silence plus three probes 10 s apart, 60 s in all.
    std::vector<QByteArray> values{params.host.toUtf8(),
                                   params.database.toUtf8(),
                                   params.user.toUtf8(),
                                   password,
                                   "UTF8",
                                   "Dorvex",
                                   "1",
                                   "30",
                                   "10",
                                   "3"};
    if (!params.port.isEmpty()) {
        keys.emplace_back("port");
        values.push_back(params.port.toUtf8());
    }
    // libpq takes the last value of a repeated keyword, so these must follow the defaults:
    // "keepalives=0" in the string replaces the "1" above.
    for (const auto& [k, v] : params.extra) {
        keys.push_back(k);
        values.push_back(v);
    }
    std::vector<const char*> k, v;
    for (size_t i = 0; i < keys.size(); ++i) {
        // An empty value means "libpq's default" (the user name, the database
        // named like the user): leave the keyword out then.
        if (values[i].isEmpty())
            continue;
        // The pointers lead into the byte arrays of keys and values, which must not change until
        // PQconnectStartParams() has read them.
        k.push_back(keys[i].constData());
        v.push_back(values[i].constData());
    }
    // libpq has no count argument here; it stops at the null keyword.
    k.push_back(nullptr);
    v.push_back(nullptr);

    KeepOpenSslUntilTheEnd();
    // The final 0 turns off the expansion of dbname, so a database name with an equals sign in it
    // is not parsed as a connection string.
    pg_conn* conn = PQconnectStartParams(k.data(), v.data(), 0);
    if (!conn || PQstatus(conn) == CONNECTION_BAD) {
        if (error)
            *error = connectionError(conn);
        // PQfinish() accepts null, so one path serves both a missing and a bad connection. It
        // comes after the message has been read.
        PQfinish(conn);
        return nullptr;
    }
    // Poll in short slices so that cancel() and the timeout are seen.
    QElapsedTimer clock;
    clock.start();
    // -1 stands for no limit. The cast comes before the multiplication so that a large number of
    // seconds does not overflow an int.
    const qint64 limitMs = params.timeoutSeconds > 0 ? qint64(params.timeoutSeconds) * 1000 : -1;
    // libpq asks callers to begin as if the last poll had answered "writing", so the first wait is
    // for a writable socket.
    PostgresPollingStatusType st = PGRES_POLLING_WRITING;
    while (st != PGRES_POLLING_OK && st != PGRES_POLLING_FAILED) {
        if (mCancel) {
            PQfinish(conn);
            if (error)
                *error = {QString(), QStringLiteral("57014"),
                          QStringLiteral("The connection attempt was cancelled."), false};
            return nullptr;
        }
        if (limitMs >= 0 && clock.elapsed() > limitMs) {
            PQfinish(conn);
            if (error)
                *error = {QStringLiteral("FATAL"), QStringLiteral("08001"),
                          QStringLiteral("Timeout expired connecting to %1 (after %2 s).")
                              .arg(params.host)
                              .arg(params.timeoutSeconds),
                          false};
            return nullptr;
        }
        // The socket is asked for on each turn because libpq may close it and open another, for
        // instance when it tries the next address.
        pollfd pfd{PQsocket(conn), short(st == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        // A slice lasts 50 ms at most. With no socket there is nothing to wait for, and
        // PQconnectPoll() is left to report the state; a slice that runs out (0) goes back to the
        // checks above.
        const int ready = pfd.fd >= 0 ? ::poll(&pfd, 1, 50) : 1;
        if (ready != 0)
            st = PQconnectPoll(conn);
    }
    if (st == PGRES_POLLING_FAILED || PQstatus(conn) != CONNECTION_OK) {
        if (error)
            *error = connectionError(conn);
        PQfinish(conn);
        return nullptr;
    }
    // The text forms the decoders read, whatever the server's defaults. Behind
    // a pooler in transaction mode the next statement may run on another
    // server connection: DateStyle is reported to the client, so the pooler
    // (pgbouncer) sets it there again; bytea_output is not, and the decoder
    // reads the escape form as well as hex.
    PGresult* r = PQexec(conn, "SET DateStyle TO ISO; SET bytea_output TO hex");
    PQclear(r);
    return conn;
}

// The new connection is opened before the old one is closed, so a failed attempt leaves the old
// one in use. mCancel is cleared first because openConnection() watches it and a cancel of an
// earlier run would end this attempt at once.
bool PostgresClient::connect(const PgConnectParams& params, PgMessage* error) {
    mCancel = false;
    pg_conn* conn = openConnection(params, params.password.toUtf8(), error);
    if (!conn)
        return false;
    // This also drops the catalogue connection and the cached tables, which belong to the previous
    // server or database.
    close();
    mConn = conn;
    mParams = params;
    // The password is not kept in mParams. Later connections take it from libpq with PQpass().
    mParams.password.clear();
    // libpq keeps the this pointer, so the object must stay where it is while the connection
    // lives. The catalogue connection gets no receiver, and its notices do not reach
    // takeNotices().
    PQsetNoticeReceiver(mConn, &PostgresClient::noticeReceiver, this);
    {
        std::lock_guard lock(mCancelMutex);
        // Shared ownership lets a cancel thread go on using the handle after close() has let go of
        // it; the last owner calls PQfreeCancel().
        mCancelHandle.reset(PQgetCancel(mConn), PQfreeCancel);
        mSocket = PQsocket(mConn);
    }
    mTables.clear();
    return true;
}

// Switches the database by connecting anew with the same settings. When that fails, the present
// connection stays.
bool PostgresClient::reconnect(const QString& database, PgMessage* error) {
    if (!mConn) {
        if (error)
            *error = {QString(), QStringLiteral("08003"),
                      QStringLiteral("The connection is closed."), false};
        return false;
    }
    PgConnectParams p = mParams;
    p.database = database;
    const char* pw = PQpass(mConn);
    // The password is copied here because connect() closes mConn, and with it the memory that pw
    // points to.
    p.password = pw ? QString::fromUtf8(pw) : QString();
    return connect(p, error);
}

// Wakes a thread that waits on the server by ending the link, without calling libpq on a
// connection that thread may be using. The connection object remains until close().
void PostgresClient::abandon() {
    std::lock_guard lock(mCancelMutex);
    // The descriptor stays open (libpq closes it): shutdown only ends the
    // link, so it can never hit a descriptor reused meanwhile.
    if (mSocket >= 0)
        ::shutdown(mSocket, SHUT_RDWR);
}

// A closed client has no connection to lose, so it answers false.
bool PostgresClient::connectionLost() const {
    return mConn && PQstatus(mConn) == CONNECTION_BAD;
}

bool PostgresClient::inTransaction() const {
    if (!mConn)
        return false;
    const PGTransactionStatusType t = PQtransactionStatus(mConn);
    // A failed transaction counts too: it stays open on the server until it is rolled back. While
    // a statement is running the status is neither of these, and the answer is false.
    return t == PQTRANS_INTRANS || t == PQTRANS_INERROR;
}

// Picks the connection for catalogue queries: mConn when idle, else a second one opened on first
// need and kept for later lookups. The second one does not share the transaction of mConn, so it
// sees committed definitions only. The result may be null.
pg_conn* PostgresClient::catalogConnection() {
    if (!mStreaming)
        return mConn;
    // A second connection that has dropped is replaced instead of failing each later lookup.
    if (mCatalogConn && PQstatus(mCatalogConn) != CONNECTION_OK) {
        PQfinish(mCatalogConn);
        mCatalogConn = nullptr;
    }
    if (!mCatalogConn && mConn) {
        PgConnectParams p = mParams;
        // PQdb() gives the database in use, while mParams may hold an empty name that stood for
        // the default.
        p.database = QString::fromUtf8(PQdb(mConn));
        // The lookup holds up the rows being streamed, so the wait for this connection has its own
        // short limit.
        p.timeoutSeconds = 10;
        const char* pw = PQpass(mConn);
        mCatalogConn = openConnection(p, QByteArray(pw ? pw : ""), nullptr);
    }
    return mCatalogConn;
}

void PostgresClient::close() {
    {
        // The handle and the socket number are withdrawn before PQfinish() closes the descriptor.
        // An abandon() that comes later finds -1 and does not touch a number the system may have
        // given to something else.
        std::lock_guard lock(mCancelMutex);
        mCancelHandle.reset();
        mSocket = -1;
    }
    if (mConn) {
        PQfinish(mConn);
        mConn = nullptr;
    }
    if (mCatalogConn) {
        PQfinish(mCatalogConn);
        mCatalogConn = nullptr;
    }
    mTables.clear();
}

void PostgresClient::cancel() {
    // The flag comes first and is set even without a handle: during a first connect there is none
    // yet, and the polling loop in openConnection() sees the flag within about 50 ms.
    mCancel = true;
    std::shared_ptr<pg_cancel> handle;
    {
        std::lock_guard lock(mCancelMutex);
        // The copy keeps the handle alive after the lock is released, even if close() resets the
        // member meanwhile.
        handle = mCancelHandle;
    }
    if (!handle)
        return;
    // PQcancel opens a connection of its own: send it from a short-lived
    // thread so a slow network never holds up the caller. One request at a
    // time: the connection repeats its cancel until the run ends, and a
    // server that answers nothing would keep a thread and a socket for every
    // repeat.
    std::shared_ptr<CancelsInFlight> flight = mInFlight;
    {
        std::lock_guard lock(flight->mutex);
        if (flight->count > 0)
            return;
        // Counted before the thread starts, so that waitForCancels() cannot miss a request that is
        // about to be sent.
        ++flight->count;
    }
    try {
        // The thread captures the two shared pointers and not this, since it is detached and may
        // end after the client is gone.
        std::thread([handle, flight] {
            char buf[256];
            PQcancel(handle.get(), buf, int(sizeof buf));
            {
                std::lock_guard lock(flight->mutex);
                --flight->count;
            }
            flight->done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the connection repeats the cancel.
        std::lock_guard lock(flight->mutex);
        // Takes back the count made above; otherwise each later cancel would be turned away as
        // already in flight.
        --flight->count;
    }
}

// PostgreSQL cancels whatever the server process is running when the request arrives, so a late
// one could hit the next statement. The wait ends after five seconds at the latest, whether or not
// the request has finished.
void PostgresClient::waitForCancels() {
    std::unique_lock lock(mInFlight->mutex);
    mInFlight->done.wait_for(lock, std::chrono::seconds(5),
                             [this] { return mInFlight->count == 0; });
}

// libpq calls this while it processes input, inside calls such as PQgetResult(). The result stays
// libpq's own, so it is turned into a message here and not cleared.
void PostgresClient::noticeReceiver(void* arg, const pg_result* res) {
    auto* self = static_cast<PostgresClient*>(arg);
    PgMessage m = messageFromResult(res, true);
    std::lock_guard lock(self->mNoticeMutex);
    self->mNotices.push_back(std::move(m));
}

// The swap empties the list under the lock, so each notice is handed out once.
std::vector<PgMessage> PostgresClient::takeNotices() {
    std::lock_guard lock(mNoticeMutex);
    std::vector<PgMessage> out;
    out.swap(mNotices);
    return out;
}

// Builds one message from the separate fields of a server report, for errors and notices alike.
// Position, detail and hint are appended to the main text when the server sent them.
PgMessage PostgresClient::messageFromResult(const pg_result* res, bool notice) {
    PgMessage m;
    m.isNotice = notice;
    auto field = [res](int code) {
        const char* f = PQresultErrorField(res, code);
        return f ? QString::fromUtf8(f) : QString();
    };
    // The untranslated severity is preferred because its words do not depend on the server's
    // language; older servers do not send it.
    m.severity = field(PG_DIAG_SEVERITY_NONLOCALIZED);
    if (m.severity.isEmpty())
        m.severity = field(PG_DIAG_SEVERITY);
    m.sqlState = field(PG_DIAG_SQLSTATE);
    m.text = field(PG_DIAG_MESSAGE_PRIMARY);
    const QString detail = field(PG_DIAG_MESSAGE_DETAIL);
    const QString hint = field(PG_DIAG_MESSAGE_HINT);
    const QString pos = field(PG_DIAG_STATEMENT_POSITION);
    // Results that libpq makes itself, as after a lost connection, may carry no fields, just a
    // whole message.
    if (m.text.isEmpty())
        m.text = oneLine(QString::fromUtf8(PQresultErrorMessage(res)));
    // The position counts characters of the statement from 1: for an unknown table in "SELECT *
    // FROM x" it is 15.
    if (!pos.isEmpty())
        m.text += QStringLiteral(" (at character %1)").arg(pos);
    if (!detail.isEmpty())
        m.text += QStringLiteral("\r\n") + detail;
    if (!hint.isEmpty())
        m.text += QStringLiteral("\r\nHint: ") + hint;
    return m;
}

// Runs a string that may hold several statements and passes the rows of the first one that returns
// any to the sink. Later results are read and dropped. A cancelled run returns true with
// result->cancelled set and leaves error alone; false means a failure.
bool PostgresClient::execute(const QByteArray& sql, PgRowSink* sink, PgExecResult* result,
                             PgMessage* error) {
    PgExecResult res;
    if (!mConn) {
        if (error)
            *error = {QString(), QStringLiteral("08003"),
                      QStringLiteral("The connection is closed."), false};
        return false;
    }
    // The order matters: an earlier cancel must have ended before the new statement is sent, and
    // the flag is then cleared so that the old request does not mark this run as cancelled.
    waitForCancels();
    mCancel = false;
    if (!PQsendQuery(mConn, sql.constData())) {
        if (error)
            *error = {QStringLiteral("ERROR"), QString(),
                      oneLine(QString::fromUtf8(PQerrorMessage(mConn))), false};
        return false;
    }
    // This has to come right after PQsendQuery() and before the first PQgetResult(). Without it
    // libpq would gather the whole result in memory first.
    PQsetSingleRowMode(mConn);
    // From here catalogue lookups, such as a sink may ask for, go to the second connection.
    mStreaming = true;

    bool ok = true;
    bool sinking = false;  // rows of the current statement go to the sink
    // Once the sink answers false it gets no more rows, but the loop still reads them.
    bool taking = true;    // the sink still wants rows
    bool sawRows = false;
    std::optional<PgMessage> failure;
    std::vector<const char*> values;
    std::vector<int> lengths;
    // PQgetResult() must be called until it returns null, or the connection stays busy and refuses
    // the next command. So the loop does not stop early on a cancel, an error or a sink that has
    // had enough.
    while (PGresult* r = PQgetResult(mConn)) {
        const ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_SINGLE_TUPLE) {
            if (!sawRows) {
                // First row of the first statement with rows: describe it.
                sawRows = true;
                sinking = sink != nullptr;
                res.hasRows = true;
                const std::vector<PgColumn> cols = describe(r);
                // Sized once, for the first statement with rows. That is enough because sinking is
                // off when a later statement, perhaps with more columns, delivers its rows.
                values.resize(cols.size());
                lengths.resize(cols.size());
                if (sinking)
                    sink->columns(cols);
            }
            if (sinking && taking && !mCancel) {
                // A null has length 0: only an empty value needs the third call.
                const int n = int(values.size());
                for (int c = 0; c < n; ++c) {
                    const int len = PQgetlength(r, 0, c);
                    lengths[size_t(c)] = len;
                    values[size_t(c)] =
                        len == 0 && PQgetisnull(r, 0, c) ? nullptr : PQgetvalue(r, 0, c);
                }
                // The pointers lead into r, which is cleared at the end of this turn, so the sink
                // has to copy what it keeps.
                taking = sink->row(values.data(), lengths.data());
            }
        } else if (st == PGRES_TUPLES_OK) {
            // End of a statement's rows (or a statement that returned none).
            if (!sawRows) {
                // An empty result brings no single row first, so its columns are announced here.
                sawRows = true;
                res.hasRows = true;
                if (sink)
                    sink->columns(describe(r));
            }
            // The first rowset ends here, and sawRows keeps later ones from turning this on again.
            sinking = false;
            res.commandTag = QString::fromUtf8(PQcmdStatus(r));
        } else if (st == PGRES_COMMAND_OK) {
            res.commandTag = QString::fromUtf8(PQcmdStatus(r));
            const char* n = PQcmdTuples(r);
            if (n && *n) {
                // Counts add up over the statements: updates of 3 and 4 rows give 7. max() keeps a
                // negative starting value out of the sum, and a command without a count leaves the
                // field as it was.
                res.rowsAffected = std::max(res.rowsAffected, 0LL) + QByteArray(n).toLongLong();
            }
        } else if (st == PGRES_EMPTY_QUERY) {
            // Nothing to run: not an error.
        } else if (st == PGRES_COPY_IN || st == PGRES_COPY_OUT || st == PGRES_COPY_BOTH) {
            // Cleared here because the continue below skips the PQclear() at the end of the loop.
            PQclear(r);
            if (!failure)
                failure = PgMessage{QStringLiteral("ERROR"), QStringLiteral("0A000"),
                                    QStringLiteral("COPY from or to the client is not supported "
                                                   "here."),
                                    false};
            // Leave copy mode so the connection stays usable.
            if (st == PGRES_COPY_IN)
                PQputCopyEnd(mConn, "not supported");
            else
                while (true) {
                    // The data is thrown away, and each buffer is freed with PQfreemem() as libpq
                    // requires. A negative length means the end of the data or an error; the next
                    // PQgetResult() then tells which.
                    char* buf = nullptr;
                    const int got = PQgetCopyData(mConn, &buf, 0);
                    if (buf)
                        PQfreemem(buf);
                    if (got < 0)
                        break;
                }
            continue;
        } else {
            // 57014 counts as a cancel only if one was asked for here; the server uses the same
            // code for a statement timeout, which stays a failure. The first failure is kept, so
            // the error that follows a refused COPY does not replace its message.
            PgMessage m = messageFromResult(r, false);
            if (m.sqlState == QLatin1String("57014") && mCancel)
                res.cancelled = true;
            else if (!failure)
                failure = m;
            sinking = false;
        }
        PQclear(r);
    }
    // All results have been read, so mConn can serve catalogue queries again.
    mStreaming = false;
    // A connection lost meanwhile is a failure, not the cancel.
    if (mCancel && !connectionLost())
        res.cancelled = true;
    if (failure && !res.cancelled) {
        ok = false;
        if (error)
            *error = *failure;
    }
    // Definitions may have changed: column names and keys are read again.
    if (!res.commandTag.startsWith(QLatin1String("SELECT")))
        mTables.clear();
    if (result)
        *result = res;
    return ok;
}

// Runs one statement with text parameters and returns its result, which the caller must clear, or
// null with the reason in error. A null conn means the main connection.
pg_result* PostgresClient::runParams(const QByteArray& sql, const Params& params, PgMessage* error,
                                     pg_conn* conn) {
    if (!conn)
        conn = mConn;
    if (!conn) {
        if (error)
            *error = {QString(), QStringLiteral("08003"),
                      QStringLiteral("The connection is closed."), false};
        return nullptr;
    }
    waitForCancels();
    std::vector<const char*> vals;
    std::vector<int> lens;
    for (const auto& p : params) {
        // A missing value becomes a null pointer, which is SQL NULL, while an empty byte array
        // stays an empty string. The pointers lead into params, which outlives the call.
        vals.push_back(p ? p->constData() : nullptr);
        lens.push_back(p ? int(p->size()) : 0);
    }
    // No parameter types are given, so the server infers them; the catalogue queries below say
    // $1::oid[] for that reason. The last 0 asks for results as text.
    PGresult* r = PQexecParams(conn, sql.constData(), int(vals.size()), nullptr, vals.data(),
                               lens.data(), nullptr, 0);
    // PQresultStatus() reports a fatal error for a null result, so running out of memory takes the
    // error path too, with the message read from the connection.
    const ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
        if (error)
            *error = r ? messageFromResult(r, false)
                       : PgMessage{QStringLiteral("ERROR"), QString(),
                                   oneLine(QString::fromUtf8(PQerrorMessage(conn))), false};
        PQclear(r);
        return nullptr;
    }
    return r;
}

// Copies the whole result into rows and frees it, so nothing handed out depends on libpq's memory.
// SQL NULL becomes an empty optional. On failure rows keeps its former content.
bool PostgresClient::query(const QByteArray& sql, const Params& params, Rows* rows,
                           PgMessage* error, pg_conn* conn) {
    PGresult* r = runParams(sql, params, error, conn);
    if (!r)
        return false;
    if (rows) {
        rows->clear();
        const int n = PQntuples(r), m = PQnfields(r);
        rows->reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            std::vector<std::optional<QByteArray>> row(static_cast<size_t>(m));
            for (int c = 0; c < m; ++c)
                if (!PQgetisnull(r, i, c))
                    row[static_cast<size_t>(c)] =
                        QByteArray(PQgetvalue(r, i, c), PQgetlength(r, i, c));
            rows->push_back(std::move(row));
        }
    }
    PQclear(r);
    return true;
}

bool PostgresClient::execParams(const QByteArray& sql, const Params& params,
                                long long* rowsAffected, PgMessage* error) {
    PGresult* r = runParams(sql, params, error);
    if (!r)
        return false;
    // A command that reports no count gives an empty text, which reads as 0.
    if (rowsAffected)
        *rowsAffected = QByteArray(PQcmdTuples(r)).toLongLong();
    PQclear(r);
    return true;
}

// The name comes from the connection itself, so it is right even when the string named no
// database.
QString PostgresClient::currentDatabase() const {
    return mConn ? QString::fromUtf8(PQdb(mConn)) : QString();
}

QString PostgresClient::serverVersion() const {
    return parameterStatus("server_version");
}

bool PostgresClient::tlsInUse() const {
    return mConn && PQsslInUse(mConn) == 1;
}

// Empty without TLS, and also when libpq does not know the attribute.
QString PostgresClient::tlsAttribute(const char* name) const {
    if (!tlsInUse())
        return {};
    const char* v = PQsslAttribute(mConn, name);
    return v ? QString::fromUtf8(v) : QString();
}

// Answers from what the server has reported to the client, without a query. Settings the server
// does not report give an empty text.
QString PostgresClient::parameterStatus(const char* name) const {
    if (!mConn)
        return {};
    const char* v = PQparameterStatus(mConn, name);
    return v ? QString::fromUtf8(v) : QString();
}

// Quoting keeps case and special characters, and inner quotes are doubled: a"b becomes "a""b".
QByteArray PostgresClient::quoteIdentifier(const QString& name) {
    QByteArray s = name.toUtf8();
    s.replace('"', "\"\"");
    return '"' + s + '"';
}

// Looks a table up in the cache and loads it on first use. Null means an oid of 0 or a table that
// could not be read. The pointer leads into mTables, which execute() and close() may clear, so it
// should not be kept across them.
const PostgresClient::TableInfo* PostgresClient::tableInfo(unsigned int tableOid) {
    if (tableOid == 0)
        return nullptr;
    auto it = mTables.constFind(tableOid);
    if (it == mTables.constEnd()) {
        prefetchTables({tableOid});
        it = mTables.constFind(tableOid);
    }
    // An entry without a name stands for a table that could not be read.
    if (it == mTables.constEnd() || it->name.isEmpty())
        return nullptr;
    return &*it;
}

// Loads the tables of many columns in one go, which takes up to three queries in all instead of
// three per table. Zero, known and repeated oids are left out: with 7 cached, {5, 0, 5, 7} asks
// for 5 alone.
void PostgresClient::prefetchTables(const std::vector<unsigned int>& oids) {
    std::vector<unsigned int> missing;
    for (unsigned int oid : oids)
        if (oid != 0 && !mTables.contains(oid) &&
            std::find(missing.begin(), missing.end(), oid) == missing.end())
            missing.push_back(oid);
    if (missing.empty() || !mConn)
        return;
    if (pg_conn* conn = catalogConnection())
        loadTables(missing, conn);
    // Asked once per table: what could not be read (a table of an open
    // transaction, no second connection) is remembered until the next change
    // of definitions.
    for (unsigned int oid : missing)
        if (!mTables.contains(oid))
            mTables.insert(oid, TableInfo{});
}

// Fills mTables in three steps: names, columns, then keys. The order is needed because the later
// steps only add to entries the first one made, and keys are named through the columns. If a later
// query fails, the table keeps what it has so far.
void PostgresClient::loadTables(const std::vector<unsigned int>& missing, pg_conn* conn) {
    const QByteArray list = oidList(missing);
    Rows rows;
    if (!query("SELECT c.oid, n.nspname, c.relname, c.relkind IN ('v', 'm')"
               " FROM pg_catalog.pg_class c"
               " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
               " WHERE c.oid = ANY($1::oid[])",
               {list}, &rows, nullptr, conn))
        return;
    for (const auto& r : rows) {
        TableInfo t;
        t.schema = QString::fromUtf8(r[1].value_or(QByteArray()));
        t.name = QString::fromUtf8(r[2].value_or(QByteArray()));
        // Booleans arrive as the text "t" or "f". Views and materialized views both count as
        // views.
        t.view = r[3] == QByteArray("t");
        mTables.insert(r[0].value_or("0").toUInt(), t);
    }
    if (query("SELECT a.attrelid, a.attnum, a.attname, a.attnotnull,"
              " a.attidentity <> '' OR COALESCE(pg_catalog.pg_get_expr(d.adbin, d.adrelid)"
              "   LIKE 'nextval(%', false)"
              " FROM pg_catalog.pg_attribute a LEFT JOIN pg_catalog.pg_attrdef d"
              "   ON d.adrelid = a.attrelid AND d.adnum = a.attnum"
              " WHERE a.attrelid = ANY($1::oid[]) AND a.attnum > 0 AND NOT a.attisdropped",
              {list}, &rows, nullptr, conn)) {
        // A column counts as auto-increment when it is an identity column or its default begins
        // with nextval(, as serial columns have. System and dropped columns are left out by the
        // query.
        for (const auto& r : rows) {
            auto it = mTables.find(r[0].value_or("0").toUInt());
            if (it == mTables.end())
                continue;
            // The key is the column's number in the table, the same number PQftablecol() gives for
            // a result column. Dropped columns leave gaps, so it is not a position in a list.
            const int num = r[1].value_or("0").toInt();
            it->columns.insert(num, QString::fromUtf8(r[2].value_or(QByteArray())));
            if (r[3] == QByteArray("t"))
                it->notNull.insert(num);
            if (r[4] == QByteArray("t"))
                it->autoIncrement.insert(num);
        }
    }
    // The primary key, else the first unique index whose columns are all
    // NOT NULL and plain columns (no expressions, no partial index).
    if (query("SELECT i.indrelid, array_to_string(k.cols, ' ') FROM pg_catalog.pg_index i"
              " CROSS JOIN LATERAL (SELECT (i.indkey::int2[])[0:i.indnkeyatts - 1] AS cols) k"
              " WHERE i.indrelid = ANY($1::oid[]) AND i.indisunique AND i.indisvalid"
              " AND i.indpred IS NULL AND i.indexprs IS NULL"
              " AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_attribute a"
              "   WHERE a.attrelid = i.indrelid AND a.attnum = ANY(k.cols) AND NOT a.attnotnull)"
              " ORDER BY i.indrelid, i.indisprimary DESC, i.indnatts, i.indexrelid",
              {list}, &rows, nullptr, conn)) {
        // Rows come sorted by table, primary key first, then indexes with fewer columns. The first
        // index that yields names fills keyColumns, and the check below skips the table's other
        // rows.
        for (const auto& r : rows) {
            auto it = mTables.find(r[0].value_or("0").toUInt());
            if (it == mTables.end() || !it->keyColumns.isEmpty())
                continue;
            // The numbers are in index order, without INCLUDE columns: "3 1" gives the names of
            // columns 3 and 1. A number with no known name is passed over.
            for (const QByteArray& num : r[1].value_or(QByteArray()).split(' ')) {
                const QString col = it->columns.value(num.toInt());
                if (!col.isEmpty())
                    it->keyColumns << col;
            }
        }
    }
}

}  // namespace db
