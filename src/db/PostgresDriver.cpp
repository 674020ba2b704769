/*
 * Runs the program's database sessions on PostgresClient. A statement's rows stream through a row
 * sink that settles the result's shape first and then stores each value by its column's kind,
 * while schema lists are fetched whole before they are copied to the caller's sink. Server errors
 * and notices pass through one conversion, and a failure reports the pending notices ahead of
 * itself. Begin must come before commit or rollback, because it sets the flag that tells them
 * whether to end a whole transaction or just a savepoint inside the user's own.
 */
#include "db/PostgresDriver.h"

#include "db/PostgresSql.h"
#include "db/SchemaRowsets.h"
#include "db/SqlKeywordLists.h"
#include "db/TlsProperties.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace db {

namespace {

// Puts the text rows libpq hands over into the recordset's column store.
class StoreRowSink : public PgRowSink {
public:
    StoreRowSink(ResultSink& sink, PostgresClient& client) : mSink(sink), mClient(client) {}

    // Builds the shape in one pass and opens the store at the end. row() relies on the mKinds and
    // mStore set here.
    void columns(const std::vector<PgColumn>& cols) override {
        // Dates come as ISO text only while DateStyle says so; otherwise they
        // are kept as the server wrote them.
        const bool isoDates = mClient.parameterStatus("DateStyle").startsWith(QLatin1String("ISO"));
        // Collected up front so that the catalog is read once for all tables, not table by table
        // in the loop below. Repeats, and the 0 of computed columns, are passed on as they are.
        std::vector<unsigned int> oids;
        for (const PgColumn& c : cols)
            oids.push_back(c.tableOid);
        mClient.prefetchTables(oids);

        ResultShape shape;
        // The first table met. Later ones are compared with it by address, so tableInfo() must
        // return the same pointer for the same table throughout the loop.
        const PostgresClient::TableInfo* only = nullptr;
        bool oneTable = !cols.empty();
        QStringList present;
        QString view;  // the first view a field comes from
        mKinds.clear();
        for (const PgColumn& c : cols) {
            // A copy, because the date fallback changes the type for this result only.
            PgTypeInfo t = c.type;
            const bool dateKind = t.kind == PgValueKind::Date || t.kind == PgValueKind::Time ||
                                  t.kind == PgValueKind::Timestamp ||
                                  t.kind == PgValueKind::TimestampTz;
            if (dateKind && !isoDates)
                t = PgTypeInfo{PgValueKind::Text, adVarWChar, -1};
            // Taken after the fallback, so that row() does not try to parse a date whose field was
            // declared as text.
            mKinds.push_back(t.kind);

            FieldInfo f;
            f.name = QString::fromUtf8(c.name);
            f.type = t.adoType;
            f.definedSize = t.definedSize > 0 ? t.definedSize : 0;
            f.precision = t.precision;
            f.scale = t.scale;
            const PostgresClient::TableInfo* table = mClient.tableInfo(c.tableOid);
            if (table && table->columns.contains(c.tableColumn)) {
                f.baseSchema = table->schema;
                f.baseTable = table->name;
                f.baseColumn = table->columns.value(c.tableColumn);
                f.nullable = !table->notNull.contains(c.tableColumn);
                f.autoIncrement = table->autoIncrement.contains(c.tableColumn);
                // A materialized view's unique index names no row to write.
                f.key = !table->view && table->keyColumns.contains(f.baseColumn);
                if (table->view && view.isEmpty())
                    view = table->name;
                present << f.baseColumn;
                if (!only)
                    only = table;
                else if (only != table)
                    oneTable = false;
            } else {
                // An expression such as count(*) has no table column behind it. The field keeps
                // just its name and type, and the result no longer counts as coming from one
                // table.
                oneTable = false;
            }
            shape.fields.append(f);
        }
        // Rows can be told apart only if every key column was selected. With the key (a, b),
        // selecting a, b, c passes, while a, c fails because b is missing. Base names are
        // compared, so an alias does not matter.
        shape.uniqueRows = oneTable && only && !only->view && !only->keyColumns.isEmpty();
        if (shape.uniqueRows)
            for (const QString& k : only->keyColumns)
                shape.uniqueRows = shape.uniqueRows && present.contains(k);
        // A result with a view's field never has uniqueRows set: either the view is the first
        // table, or it differs from the first one. The name stays empty when another reason, such
        // as a missing key column, ruled uniqueness out.
        if (!shape.uniqueRows)
            shape.view = view;
        mStore = &mSink.beginRows(shape);
    }

    bool row(const char* const* values, const int* lengths) override {
        ColumnStore& st = *mStore;
        const int n = int(mKinds.size());
        for (int c = 0; c < n; ++c) {
            const char* v = values[c];
            if (!v) {
                st.appendNull(c);
                continue;
            }
            appendValue(st, c, mKinds[size_t(c)], v, lengths[c]);
        }
        // Finished before the sink is asked whether to go on, so the row that reaches its limit is
        // complete and kept.
        st.finishRow();
        if (!mSink.rowFetched()) {
            // Stop the server sending the rest; what arrived stays.
            mClient.cancel();
            // The cancel is only a request and more rows may already be on their way; false makes
            // the client drop them.
            return false;
        }
        return true;
    }

private:
    // A case returns as soon as its decoder succeeds; every break leads to the text fallback at
    // the end.
    void appendValue(ColumnStore& st, int c, PgValueKind kind, const char* v, int len) {
        // A value the decoders do not take (a date of "infinity", money in a
        // foreign format) is kept as its text: nothing is lost.
        switch (kind) {
            case PgValueKind::Boolean:
                if (auto b = pgParseBool(v, len))
                    return st.appendBool(c, *b);
                break;
            case PgValueKind::Int16:
            case PgValueKind::Int32:
            case PgValueKind::Int64:
                if (auto i = pgParseInt(v, len))
                    return st.appendInt64(c, *i);
                break;
            case PgValueKind::Float32:
            case PgValueKind::Float64:
                if (auto d = pgParseFloat(v, len))
                    return st.appendDouble(c, *d);
                break;
            case PgValueKind::Decimal:
                // The usual case, stored straight from libpq's buffer without a copy. Only a value
                // that fails this test is rebuilt in mBuf.
                if (plainDecimal(v, len))
                    return st.appendDecimal(c, v, len);
                if (decimalText(v, len))
                    return st.appendDecimal(c, mBuf.constData(), mBuf.size());
                break;
            case PgValueKind::Date:
                if (auto days = pgParseDateDays(v, len))
                    return st.appendDate(c, *days);
                break;
            case PgValueKind::Time:
                if (auto ms = pgParseTimeMsecs(v, len))
                    return st.appendTime(c, *ms);
                break;
            // Both kinds share one parser. Its last argument marks timestamptz, whose ISO text
            // ends in an offset, as in "2024-01-31 10:00:00+02".
            case PgValueKind::Timestamp:
            case PgValueKind::TimestampTz:
                // Wall time as the session's time zone shows it.
                if (auto ms = pgParseTimestampMsecs(v, len, kind == PgValueKind::TimestampTz))
                    return st.appendDateTime(c, *ms);
                break;
            case PgValueKind::Bytes:
                // mBuf is overwritten by the next decoded value, so the store has to copy the
                // bytes during the append.
                if (pgDecodeBytea(v, len, &mBuf))
                    return st.appendBytes(c, mBuf.constData(), mBuf.size());
                break;
            case PgValueKind::Text:
                break;
        }
        // Reached by text columns and by values their decoder refused, so the store must accept
        // text in a column declared as another type. "NaN" in a numeric column fails both decimal
        // tests and arrives here as three characters.
        st.appendText(c, v, len);
    }

    // numeric's own form, "-12.50": kept as it came.
    static bool plainDecimal(const char* v, int len) {
        // For "-12.50" the scan starts at 1 and meets digits and one point, so it passes. "1.2.3"
        // fails at its second point; "-" and an empty value fail for want of a digit.
        int i = len > 0 && v[0] == '-' ? 1 : 0;
        bool digits = false, point = false;
        for (; i < len; ++i) {
            if (v[i] >= '0' && v[i] <= '9')
                digits = true;
            else if (v[i] == '.' && !point)
                point = true;
            else
                return false;
        }
        return digits;
    }

    // numeric comes as "-12.50" (or NaN/Infinity, kept as text); money as the
    // server's lc_monetary writes it ("-$1,234.50"): only digits, sign and point stay.
    bool decimalText(const char* v, int len) {
        // resize(0) keeps the allocated memory for the next value, which clear() would release.
        mBuf.resize(0);
        bool digits = false;
        for (int i = 0; i < len; ++i) {
            const char ch = v[i];
            if (ch >= '0' && ch <= '9') {
                mBuf.append(ch);
                digits = true;
            } else if (ch == '-' && mBuf.isEmpty()) {
                // A minus counts only ahead of everything kept: "-$1,234.50" becomes "-1234.50",
                // while "5-3" is refused.
                mBuf.append(ch);
            } else if (ch == '.' && !mBuf.contains('.')) {
                mBuf.append(ch);
            } else if (ch == ',' || ch == '$' || ch == ' ') {
                continue;
            } else {
                // One unexpected character, as in "NaN" or "($5.00)", refuses the whole value.
                // What mBuf holds by then is not used.
                return false;
            }
        }
        return digits;
    }

    // Both references must outlive this object, which lives only for one execute() call.
    ResultSink& mSink;
    PostgresClient& mClient;
    ColumnStore* mStore = nullptr;
    // One kind per result column, in column order; its size is also the number of values row()
    // reads.
    std::vector<PgValueKind> mKinds;
    QByteArray mBuf;
};

// A write-back parameter in PostgreSQL's text input form; nullopt is NULL.
std::optional<QByteArray> paramText(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
        case QMetaType::Bool:
            return QByteArray(v.toBool() ? "t" : "f");
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Long:
        case QMetaType::LongLong:
            return QByteArray::number(v.toLongLong());
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            // Kept apart from the signed types: 18446744073709551615 would come out of
            // toLongLong() as -1.
            return QByteArray::number(v.toULongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return pgFormatFloat(v.toDouble());
        case QMetaType::QByteArray:
            // The hex form of bytea: the bytes 00 FF become \x00ff, so no byte needs escaping.
            return "\\x" + v.toByteArray().toHex();
        case QMetaType::QDate:
            return pgFormatDate(v.toDate());
        case QMetaType::QTime:
            return pgFormatTime(v.toTime());
        case QMetaType::QDateTime:
            // Wall time; a timestamptz column reads it in the session's zone.
            return pgFormatTimestamp(v.toDateTime(), false);
        default:
            return v.toString().toUtf8();
    }
}

}  // namespace

PostgresSession::~PostgresSession() {
    close();
}

// Serves errors and notices alike, with isNotice deciding whether the result is a warning.
// PostgreSQL identifies errors by SQLSTATE and has no numeric codes, hence the constant 0.
DbError PostgresSession::toDbError(const PgMessage& m) const {
    DbError e;
    e.number = errorNumberFor(0);
    e.description = m.text;
    e.source = providerName().isEmpty() ? QStringLiteral("PostgreSQL") : providerName();
    e.sqlState = m.sqlState;
    e.warning = m.isNotice;
    return e;
}

void PostgresSession::failWith(const PgMessage& m) {
    // Warnings raised before the failure are recorded first, which keeps them in order and out of
    // the next call's diagnostics.
    takeNotices();
    PgMessage error = m;
    error.isNotice = false;
    // A broken connection says so by its class (08, connection exception),
    // whatever the last message was ("no connection to the server", a FATAL
    // of the shutdown).
    if (mClient.connectionLost() && !error.sqlState.startsWith(QLatin1String("08")))
        error.sqlState = QStringLiteral("08006");
    fail(toDbError(error));
}

void PostgresSession::takeNotices() {
    // Taking the notices empties the client's list, so each is reported once.
    for (const PgMessage& n : mClient.takeNotices())
        addDiagnostic(toDbError(n));
}

void PostgresSession::requireOpen() {
    if (!mClient.isOpen())
        raiseDbError(toDbError({}).source, QStringLiteral("The connection is not open."));
}

void PostgresSession::open(const ConnectionParams& params, const QString& user,
                           const QString& password) {
    PgMessage err;
    if (!mClient.connect(PgConnectParams::fromConnectionString(params, user, password), &err))
        failWith(err);
    mOwnTransaction = false;
    // The keywords come from the server just connected to, so this has to follow connect().
    mDialect = SqlDialect::postgres().withKeywords(readKeywords());
    takeNotices();
}

SqlKeywords PostgresSession::readKeywords() {
    PostgresClient::Rows rows;
    PgMessage err;
    // A failed query does not fail the open; the dialect then gets an empty keyword list.
    if (!mClient.query(postgresKeywordsQuery(), {}, &rows, &err))
        return {};
    QStringList words;
    for (const auto& row : rows) {
        if (!row.empty() && row.front())
            words << QString::fromUtf8(*row.front());
    }
    return SqlKeywords(words);
}

void PostgresSession::close() {
    mClient.close();
    // The server rolls back an open transaction when its connection ends, so nothing is left to
    // commit.
    mOwnTransaction = false;
}

bool PostgresSession::hasFeature(DriverFeature feature) const {
    // PQcancel ends a running statement.
    return feature == DriverFeature::AsyncExecution;
}

// Like abandon(), touches no field of the session but the client, whose two calls may come from
// any thread while another waits in execute().
void PostgresSession::cancel() {
    mClient.cancel();
}

void PostgresSession::abandon() {
    mClient.abandon();
}

ExecuteResult PostgresSession::execute(const QString& sql, ResultSink& sink) {
    requireOpen();
    StoreRowSink rows(sink, mClient);
    PgExecResult res;
    PgMessage err;
    const bool ok = mClient.execute(sql.toUtf8(), &rows, &res, &err);
    if (!ok)
        failWith(err);
    takeNotices();
    ExecuteResult r;
    r.hasRows = res.hasRows;
    // A count is given only when no statement returned rows: an INSERT of three rows gives 3, an
    // UPDATE followed by a SELECT gives -1.
    r.recordsAffected = res.hasRows ? -1 : res.rowsAffected;
    r.cancelled = res.cancelled;
    return r;
}

void PostgresSession::openSchema(SchemaKind kind, const QStringList& restrictions,
                                 ResultSink& sink) {
    requireOpen();
    // An index past the end of the list gives an empty value, not NULL, so a short list still
    // fills every parameter.
    auto restriction = [&](int i) { return restrictions.value(i).trimmed().toUtf8(); };
    QByteArray sql;
    PostgresClient::Params params;
    switch (kind) {
        case SchemaKind::Catalogs:
            sql = pgCatalogsSql();
            params = {restriction(0)};
            break;
        case SchemaKind::Tables: {
            std::vector<QString> types;
            // The type list goes to the SQL builder, not into a parameter. "'TABLE', 'VIEW'"
            // becomes TABLE and VIEW; an empty restriction gives an empty list.
            for (const QString& t :
                 restrictions.value(3).split(QLatin1Char(','), Qt::SkipEmptyParts))
                types.push_back(t.trimmed().remove(QLatin1Char('\'')));
            sql = pgTablesSql(types);
            params = {restriction(0), restriction(1), restriction(2)};
            break;
        }
        case SchemaKind::Columns:
            sql = pgColumnsSql();
            params = {restriction(0), restriction(1), restriction(2), restriction(3)};
            break;
    }
    PostgresClient::Rows rows;
    PgMessage err;
    if (!mClient.query(sql, params, &rows, &err))
        failWith(err);
    takeNotices();

    ResultShape shape;
    shape.fields = schemaFields(kind);
    ColumnStore& st = sink.beginRows(shape);
    st.reserve(qint64(rows.size()));
    for (const auto& row : rows) {
        for (int c = 0; c < shape.fields.size(); ++c) {
            // Matched by position: the query must return its columns in the order of
            // schemaFields(kind). at() throws if a row is too short.
            const auto& v = row.at(size_t(c));
            if (!v) {
                st.appendNull(c);
                continue;
            }
            const int type = shape.fields[c].type;
            if (type == adBoolean)
                st.appendBool(c, *v == "t");
            else if (type == adBigInt || type == adInteger)
                st.appendInt64(c, v->toLongLong());
            else
                st.appendText(c, v->constData(), v->size());
        }
        st.finishRow();
        // All rows are already in memory, so stopping early needs no cancel on the server.
        if (!sink.rowFetched())
            break;
    }
}

QString PostgresSession::defaultDatabase() {
    return mClient.currentDatabase();
}

void PostgresSession::setDefaultDatabase(const QString& name) {
    requireOpen();
    // A PostgreSQL connection is tied to one database, so switching means a new login, which loses
    // temporary tables and session settings. Asking for the current database avoids that.
    if (name == mClient.currentDatabase())
        return;
    // Say plainly when there is no such database, before trying to log in to it.
    PostgresClient::Rows rows;
    PgMessage err;
    if (!mClient.query("SELECT datallowconn FROM pg_catalog.pg_database WHERE datname = $1",
                       {name.toUtf8()}, &rows, &err))
        failWith(err);
    // Only the presence of a row matters; datallowconn is not read. A database that refuses
    // connections passes this test and fails in reconnect() with its own message.
    if (rows.empty())
        failWith({QStringLiteral("ERROR"), QStringLiteral("3D000"),
                  QStringLiteral("database \"%1\" does not exist").arg(name), false});
    if (!mClient.reconnect(name, &err))
        failWith(err);
    // The new connection starts outside any transaction. mDialect stays, as the server is the
    // same.
    mOwnTransaction = false;
    takeNotices();
}

Properties PostgresSession::properties() {
    Properties p;
    p.set(QString::fromLatin1(kThreadingModelProperty), kFreeThreaded);
    p.set(QStringLiteral("Provider Name"), QStringLiteral("PostgreSQL"));
    p.set(QStringLiteral("DBMS Name"), QStringLiteral("PostgreSQL"));
    p.set(QStringLiteral("DBMS Version"), mClient.serverVersion());
    p.set(QStringLiteral("Data Source Name"), mClient.params().host);
    p.set(QStringLiteral("Port"), mClient.params().port);
    p.set(QStringLiteral("Current Catalog"), mClient.currentDatabase());
    p.set(QStringLiteral("User Name"), mClient.params().user);
    p.set(QStringLiteral("Server Encoding"), mClient.parameterStatus("server_encoding"));
    p.set(QStringLiteral("Time Zone"), mClient.parameterStatus("TimeZone"));
    p.set(QStringLiteral("Identifier Quote Character"), QStringLiteral("\""));
    setTlsProperties(p, mClient.tlsInUse(), mClient.tlsAttribute("protocol"),
                     mClient.tlsAttribute("cipher"));
    return p;
}

QString PostgresSession::placeholder(int index) const {
    // Numbers count from 1 in PostgreSQL, so index 1 gives "$1".
    return QLatin1Char('$') + QString::number(index);
}

qint64 PostgresSession::executeWithParams(const QString& sql, const QVariantList& params) {
    requireOpen();
    // All values are checked and converted before anything is sent. The NUL test covers strings
    // only, since byte arrays travel as hex.
    PostgresClient::Params texts;
    for (const QVariant& v : params) {
        // A text parameter ends at its first NUL: the rest would be lost
        // without a word, and PostgreSQL text cannot hold the character.
        if (v.typeId() == QMetaType::QString && v.toString().contains(QChar(0)))
            raiseDbError(providerName(), QStringLiteral("The text holds the character NUL, which "
                                                        "PostgreSQL cannot store in a text."));
        texts.push_back(paramText(v));
    }
    long long n = 0;
    PgMessage err;
    if (!mClient.execParams(sql.toUtf8(), texts, &n, &err))
        failWith(err);
    takeNotices();
    return n;
}

// Leaves notices with the client; they are reported by the next takeNotices().
void PostgresSession::runSimple(const QByteArray& sql) {
    PgMessage err;
    if (!mClient.execParams(sql, {}, nullptr, &err))
        failWith(err);
}

void PostgresSession::beginTransaction() {
    requireOpen();
    // Inside the user's own transaction a savepoint keeps it intact.
    mOwnTransaction = !mClient.inTransaction();
    runSimple(mOwnTransaction ? "BEGIN" : "SAVEPOINT dorvex_write");
}

void PostgresSession::commit() {
    requireOpen();
    // Releasing the savepoint makes the changes part of the user's transaction; they become
    // permanent only when the user commits.
    runSimple(mOwnTransaction ? "COMMIT" : "RELEASE SAVEPOINT dorvex_write");
    mOwnTransaction = false;
}

void PostgresSession::rollback() {
    requireOpen();
    if (mOwnTransaction) {
        runSimple("ROLLBACK");
    } else {
        // Rolling back to a savepoint undoes the changes but leaves it defined, so it is released
        // as well. Otherwise each failed write would leave one more behind.
        runSimple("ROLLBACK TO SAVEPOINT dorvex_write");
        runSimple("RELEASE SAVEPOINT dorvex_write");
    }
    mOwnTransaction = false;
}

// Gives an invalid variant whenever no id can be had, and never reports an error.
QVariant PostgresSession::lastInsertId() {
    if (!mClient.isOpen())
        return {};
    // lastval() fails when no sequence was used in this session; inside a
    // transaction that failure must not abort it.
    const bool guarded = mClient.inTransaction();
    PgMessage err;
    // This fails in a transaction that is already aborted, where lastval() could not run either.
    if (guarded && !mClient.execParams("SAVEPOINT dorvex_lastval", {}, nullptr, &err))
        return {};
    PostgresClient::Rows rows;
    const bool ok = mClient.query("SELECT pg_catalog.lastval()", {}, &rows, &err);
    // ok is kept from the query, as err is reused here. Success releases the savepoint at once;
    // failure first rolls back to it, which makes the transaction usable again, and the next step
    // releases it.
    if (guarded)
        mClient.execParams(
            ok ? "RELEASE SAVEPOINT dorvex_lastval" : "ROLLBACK TO SAVEPOINT dorvex_lastval", {},
            nullptr, &err);
    if (guarded && !ok)
        mClient.execParams("RELEASE SAVEPOINT dorvex_lastval", {}, nullptr, &err);
    if (!ok || rows.empty() || !rows[0][0])
        return {};
    return QVariant(rows[0][0]->toLongLong());
}

}  // namespace db

// The module's one entry point (DriverModule.h): the program opens this
// module on its first PostgreSQL connection and calls it for every session.
extern "C" Q_DECL_EXPORT db::DriverSession* DorvexCreatePostgresSession() {
    // The caller owns the session, which has no connection until open() is called.
    return new db::PostgresSession();
}
