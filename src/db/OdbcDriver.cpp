#include "db/OdbcDriver.h"

#include "db/ColumnStore.h"
#include "db/OdbcConnectionString.h"
#include "db/OdbcFetcher.h"
#include "db/OdbcStatement.h"
#include "db/OdbcText.h"
#include "db/OdbcTypes.h"
#include "db/OpenSslUntilTheEnd.h"
#include "db/TlsFailure.h"
#include "db/TlsProperties.h"

#include <sql.h>
#include <sqlext.h>
#include <QDate>
#include <QDateTime>
#include <QMutexLocker>
#include <QTime>

#include <deque>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

namespace db {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC wide characters must be UTF-16");

namespace {

constexpr int kMaxWarnings = 100;

// True when the last call failed only because the driver lacks the function
// (IM001) or the feature (HYC00).
bool unsupported(SQLSMALLINT handleType, SQLHANDLE handle) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(handleType, handle, 1, state, &native, nullptr, 0, &len)))
        return false;
    const QString s = QString::fromUtf16(reinterpret_cast<const char16_t*>(state), 5);
    return s == QLatin1String("IM001") || s == QLatin1String("HYC00");
}

// Room for the longest text SQLGetInfo gives (SQL_KEYWORDS: thousands of
// characters); its length argument is a SQLSMALLINT.
constexpr SQLSMALLINT kInfoTextBytes = 32000;

SQLWCHAR* wide(const QString& s) {
    return reinterpret_cast<SQLWCHAR*>(const_cast<ushort*>(s.utf16()));
}

// A wide argument or a null pointer for "no restriction".
SQLWCHAR* wideOrNull(const QString& s) {
    return s.isEmpty() ? nullptr : wide(s);
}

SQLSMALLINT lengthOrZero(const QString& s) {
    return s.isEmpty() ? 0 : SQLSMALLINT(SQL_NTS);
}

}  // namespace

OdbcSession::~OdbcSession() {
    close();
}

QList<DbError> OdbcSession::diagnostics(short handleType, void* handle) {
    QList<DbError> out;
    for (SQLSMALLINT i = 1; i <= 50; ++i) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR msg[2048];
        SQLSMALLINT len = 0;
        const SQLRETURN rc = SQLGetDiagRecW(handleType, handle, i, state, &native, msg, 2048, &len);
        if (!SQL_SUCCEEDED(rc))
            break;
        DbError e;
        e.sqlState = fromWide(state, 5).trimmed();
        e.sqlState.truncate(e.sqlState.indexOf(QChar(0)) < 0 ? 5 : e.sqlState.indexOf(QChar(0)));
        e.nativeError = native;
        e.number = errorNumberFor(native);
        e.description = fromWide(msg, clampLength(len, 2047));
        e.source = providerName();
        out << e;
    }
    return out;
}

bool OdbcSession::check(short rc, short handleType, void* handle, bool quiet) {
    if (rc == SQL_SUCCESS || rc == SQL_NO_DATA)
        return true;
    if (rc == SQL_SUCCESS_WITH_INFO) {
        if (quiet || mWarnings >= kMaxWarnings)
            return true;
        for (DbError e : diagnostics(handleType, handle)) {
            if (e.sqlState == QLatin1String("01004") || mWarnings >= kMaxWarnings)
                continue;  // truncation: the reading loops fetch the rest
            e.warning = true;
            addDiagnostic(e);
            ++mWarnings;
        }
        return true;
    }
    if (quiet)
        return false;
    failOn(handleType, handle, QStringLiteral("The ODBC call failed (return code %1).").arg(rc));
}

void OdbcSession::failOn(short handleType, void* handle, const QString& fallback) {
    QList<DbError> records = handle ? diagnostics(handleType, handle) : QList<DbError>();
    if (records.isEmpty()) {
        DbError e;
        e.number = kLayerErrorNumber;
        e.description = fallback;
        e.source = providerName();
        records << e;
    }
    for (const DbError& e : records)
        addDiagnostic(e);
    throw records.first().toAppError();
}

namespace {

// SQLDriversW and SQLDataSourcesW share one signature: first or next entry,
// its name and its description.
using NameListCall = SQLRETURN (*)(SQLHENV, SQLUSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLSMALLINT*,
                                   SQLWCHAR*, SQLSMALLINT, SQLSMALLINT*);

// The names one of the driver manager's lists holds, in its order.
QStringList managerNames(NameListCall call) {
    QStringList out;
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return out;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLWCHAR name[1024], description[1024];
    SQLSMALLINT nameLen = 0, descriptionLen = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(
        call(env, direction, name, 1024, &nameLen, description, 1024, &descriptionLen))) {
        out << fromWide(name, clampLength(nameLen, 1023));
        direction = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return out;
}

}  // namespace

QStringList OdbcSession::installedDrivers() {
    return managerNames(SQLDriversW);
}

QStringList OdbcSession::dataSources() {
    return managerNames(SQLDataSourcesW);
}

void OdbcSession::open(const ConnectionParams& params, const QString& user,
                       const QString& password) {
    close();
    mWarnings = 0;
    KeepOpenSslUntilTheEnd();
    const QString target =
        OdbcConnectionString::build(params, providerName(), user, password, installedDrivers());
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        raiseDbError(providerName(), QStringLiteral("The ODBC driver manager is not available."));
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        raiseDbError(providerName(), QStringLiteral("Cannot allocate an ODBC connection."));
    }
    SQLSetConnectAttrW(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(15), 0);
    // No buffer for the completed connection string: the program has no use
    // for it, and some drivers write past the one given through the manager.
    const SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, wide(target), SQL_NTS, nullptr, 0, nullptr,
                                           SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        QList<DbError> records = diagnostics(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        if (records.isEmpty())
            raiseDbError(providerName(), QStringLiteral("The ODBC connection failed."));
        // A refused TLS verification is said in words, the driver's own after them.
        for (DbError& e : records)
            e.description = explainTlsFailure(e.description);
        for (const DbError& e : records)
            addDiagnostic(e);
        throw records.first().toAppError();
    }
    mEnv = env;
    {
        QMutexLocker lock(&mHandleLock);
        mDbc = dbc;
    }
    check(rc, SQL_HANDLE_DBC, dbc);
    readProperties(params);
}

void OdbcSession::close() {
    QMutexLocker lock(&mHandleLock);
    mRunning = nullptr;
    if (mDbc) {
        SQLDisconnect(mDbc);
        SQLFreeHandle(SQL_HANDLE_DBC, mDbc);
        mDbc = nullptr;
    }
    if (mEnv) {
        SQLFreeHandle(SQL_HANDLE_ENV, mEnv);
        mEnv = nullptr;
    }
    mInTransaction = false;
}

bool OdbcSession::hasFeature(DriverFeature feature) const {
    // SQLCancel ends a running statement.
    return feature == DriverFeature::AsyncExecution;
}

void OdbcSession::cancel() {
    // SQLCancel may wait on the server (MariaDB's opens a connection of its
    // own and waits for its answer): it runs on a short-lived thread so the
    // caller never waits, one at a time; the statement waits for it before
    // its handle is freed (releaseRunning).
    QMutexLocker lock(&mHandleLock);
    if (!mRunning || mCancelling)
        return;
    mCancelling = true;
    void* handle = mRunning;
    try {
        std::thread([this, handle] {
            SQLCancel(handle);
            QMutexLocker done(&mHandleLock);
            mCancelling = false;
            mCancelEnded.wakeAll();
        }).detach();
    } catch (const std::system_error&) {
        mCancelling = false;  // no thread to spare: the connection repeats the cancel
    }
}

void OdbcSession::releaseRunning() {
    QMutexLocker lock(&mHandleLock);
    mRunning = nullptr;
    while (mCancelling)
        mCancelEnded.wait(&mHandleLock);
}

QString OdbcSession::infoText(unsigned short infoType) {
    if (!mDbc)
        return {};
    if (!mWideData) {
        // A narrow driver is asked through the narrow call: widening its
        // answer, the driver manager reads its own buffer up to a NUL that
        // the driver does not always write (MDBTools' identifier quote).
        std::vector<char> narrow(kInfoTextBytes + 1, 0);
        SQLSMALLINT len = 0;
        if (!SQL_SUCCEEDED(SQLGetInfo(mDbc, infoType, narrow.data(), kInfoTextBytes, &len)))
            return {};
        return QString::fromUtf8(
            narrow.data(), clampLength(len, qsizetype(qstrnlen(narrow.data(), kInfoTextBytes))));
    }
    std::vector<SQLWCHAR> buf(kInfoTextBytes / sizeof(SQLWCHAR));
    SQLSMALLINT len = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(mDbc, infoType, buf.data(), kInfoTextBytes, &len)))
        return {};
    return fromWide(buf.data(),
                    clampLength(len / qsizetype(sizeof(SQLWCHAR)), qsizetype(buf.size()) - 1));
}

bool OdbcSession::utf8Connection() {
    OdbcStatement st(*this);
    if (!st.check(SQLExecDirectW(st.handle(),
                                 wide(QStringLiteral("SELECT @@character_set_results")), SQL_NTS),
                  true) ||
        !SQL_SUCCEEDED(SQLFetch(st.handle())))
        return false;
    return st.text(1).trimmed().startsWith(QLatin1String("utf8"), Qt::CaseInsensitive);
}

bool OdbcSession::backslashEscapes() {
    // Unknown counts as the server's default: backslashes escape.
    OdbcStatement st(*this);
    if (!st.check(SQLExecDirectW(st.handle(), wide(QStringLiteral("SELECT @@sql_mode")), SQL_NTS),
                  true) ||
        !SQL_SUCCEEDED(SQLFetch(st.handle())))
        return true;
    return !st.text(1).contains(QLatin1String("NO_BACKSLASH_ESCAPES"), Qt::CaseInsensitive);
}

void OdbcSession::readTlsProperties() {
    // MariaDB and MySQL tell their session's TLS through status variables,
    // empty when the connection is not encrypted.
    OdbcStatement st(*this);
    if (!st.check(SQLExecDirectW(st.handle(),
                                 wide(QStringLiteral("SHOW SESSION STATUS WHERE Variable_name IN "
                                                     "('Ssl_version', 'Ssl_cipher')")),
                                 SQL_NTS),
                  true))
        return;
    QString protocol, cipher;
    while (SQL_SUCCEEDED(SQLFetch(st.handle()))) {
        const QString name = st.text(1);
        if (name.compare(QLatin1String("Ssl_version"), Qt::CaseInsensitive) == 0)
            protocol = st.text(2).trimmed();
        else if (name.compare(QLatin1String("Ssl_cipher"), Qt::CaseInsensitive) == 0)
            cipher = st.text(2).trimmed();
    }
    setTlsProperties(mProperties, !cipher.isEmpty(), protocol, cipher);
}

void OdbcSession::readGetDataAbilities(const QString& driverName) {
    SQLUINTEGER mask = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(mDbc, SQL_GETDATA_EXTENSIONS, &mask, sizeof mask, nullptr))) {
        mGetData = {};
        return;
    }
    SQLUSMALLINT setPos = SQL_FALSE;
    if (!SQL_SUCCEEDED(SQLGetFunctions(mDbc, SQL_API_SQLSETPOS, &setPos)))
        setPos = SQL_FALSE;
    const bool mariaDb = driverName.contains(QLatin1String("maodbc"), Qt::CaseInsensitive);
    // MariaDB's driver (Connector/ODBC 3.1) answers SQLSetPos(SQL_POSITION)
    // on a row of a block with success, then reads another row, and its next
    // SQLFetch skips or repeats rows: its blocks are read without it.
    mGetData = OdbcGetDataAbilities::fromMask(mask, setPos == SQL_TRUE && !mariaDb);
    // The same driver, converting a long text to UTF-16 into a bound buffer
    // shorter than the text, reads past the end of its own copy of the value
    // (seen under AddressSanitizer on a latin1 connection).
    mGetData.widePrefix = !mariaDb;
}

void OdbcSession::readProperties(const ConnectionParams& params) {
    // The names that tell a narrow driver are read through the wide calls.
    mWideData = true;
    const QString dbmsName = infoText(SQL_DBMS_NAME);
    mHasCatalogs = infoText(SQL_CATALOG_NAME) == QLatin1String("Y");
    const QString driverName = infoText(SQL_DRIVER_NAME);
    // The narrow MDBTools driver has no wide entry points; the driver manager
    // cannot widen its texts, so they are read as the UTF-8 it writes.
    mWideData = !dbmsName.contains(QLatin1String("MDBTOOLS"), Qt::CaseInsensitive) &&
                (!driverName.contains(QLatin1String("mdbodbc"), Qt::CaseInsensitive) ||
                 driverName.contains(QLatin1String("mdbodbcW"), Qt::CaseInsensitive));
    readGetDataAbilities(driverName);
    const QString quote = infoText(SQL_IDENTIFIER_QUOTE_CHAR).trimmed();
    // The engine, told here once: everything that differs by engine asks it.
    mDialect = SqlDialect::fromOdbc(dbmsName, quote, params);
    mTextAsBytes = mDialect.engine() == Engine::MariaDB && utf8Connection();
    if (mDialect.engine() == Engine::MariaDB)
        mDialect = SqlDialect::mariaDb(backslashEscapes());
    mDialect = mDialect.withKeywords(readKeywords());
    Properties& p = mProperties;
    p.clear();
    p.set(QString::fromLatin1(kThreadingModelProperty), kFreeThreaded);
    p.set(QStringLiteral("Provider Name"), providerName());
    p.set(QStringLiteral("DBMS Name"), dbmsName);
    p.set(QStringLiteral("DBMS Version"), infoText(SQL_DBMS_VER));
    p.set(QStringLiteral("Driver Name"), driverName);
    p.set(QStringLiteral("Driver Version"), infoText(SQL_DRIVER_VER));
    p.set(QStringLiteral("Driver ODBC Version"), infoText(SQL_DRIVER_ODBC_VER));
    p.set(QStringLiteral("Data Source Name"), infoText(SQL_DATA_SOURCE_NAME));
    p.set(QStringLiteral("Server Name"), infoText(SQL_SERVER_NAME));
    p.set(QStringLiteral("Current Catalog"), infoText(SQL_DATABASE_NAME));
    p.set(QStringLiteral("User Name"), infoText(SQL_USER_NAME));
    p.set(QStringLiteral("Identifier Quote Character"), quote);
    p.set(QStringLiteral("Read-Only Data Source"),
          infoText(SQL_DATA_SOURCE_READ_ONLY) == QLatin1String("Y"));
    if (mDialect.engine() == Engine::MariaDB)
        readTlsProperties();
}

void OdbcSession::markKeys(ResultShape& shape) {
    QString catalog, schemaName, table;
    bool oneTable = !shape.fields.isEmpty();
    for (const FieldInfo& f : shape.fields) {
        if (f.baseTable.isEmpty()) {
            oneTable = false;
            continue;
        }
        if (table.isEmpty()) {
            table = f.baseTable;
            catalog = f.baseCatalog;
            schemaName = f.baseSchema;
        } else if (f.baseTable != table || f.baseCatalog != catalog || f.baseSchema != schemaName) {
            oneTable = false;
        }
    }
    if (table.isEmpty())
        return;
    // A driver without key lists just leaves the fields unkeyed.
    OdbcStatement st(*this);
    const SQLRETURN rc =
        SQLPrimaryKeysW(st.handle(), wideOrNull(catalog), lengthOrZero(catalog),
                        wideOrNull(schemaName), lengthOrZero(schemaName), wide(table), SQL_NTS);
    if (!st.check(rc, true))
        return;
    int keys = 0;
    bool all = true;
    while (SQL_SUCCEEDED(SQLFetch(st.handle()))) {
        const QString column = st.text(4);
        ++keys;
        bool found = false;
        for (FieldInfo& f : shape.fields) {
            if (f.baseTable == table && f.baseColumn.compare(column, Qt::CaseInsensitive) == 0) {
                f.key = true;
                found = true;
            }
        }
        all = all && found;
    }
    shape.uniqueRows = oneTable && keys > 0 && all;
}

ExecuteResult OdbcSession::execute(const QString& sql, ResultSink& sink) {
    mWarnings = 0;
    ExecuteResult result;
    OdbcStatement st(*this);
    SQLHSTMT h = st.handle();
    if (sink.cancelRequested())
        raiseDbError(providerName(), QStringLiteral("The statement was cancelled."));
    st.setRunning(true);
    SQLRETURN rc = SQLExecDirectW(h, wide(sql), SQL_NTS);
    st.setRunning(false);
    bool anyCount = false;
    qint64 affected = 0;
    for (;;) {
        st.check(rc);
        SQLSMALLINT cols = 0;
        if (rc != SQL_NO_DATA)
            SQLNumResultCols(h, &cols);
        if (cols > 0) {
            if (!result.hasRows) {
                result.hasRows = true;
                OdbcFetcher fetcher(*this, st);
                ResultShape shape = fetcher.describe();
                markKeys(shape);
                markView(shape);
                ColumnStore& store = sink.beginRows(shape);
                fetcher.fetch(store, sink);
                mLastReadPlan = fetcher.plan();
                if (sink.cancelRequested()) {
                    result.cancelled = true;
                    break;
                }
            }
        } else {
            SQLLEN n = -1;
            if (rc == SQL_NO_DATA) {
                n = 0;  // a searched UPDATE or DELETE that matched nothing
            } else if (!SQL_SUCCEEDED(SQLRowCount(h, &n))) {
                n = -1;
            }
            if (n >= 0) {
                anyCount = true;
                affected += n;
            }
        }
        st.setRunning(true);
        rc = SQLMoreResults(h);
        st.setRunning(false);
        if (rc == SQL_NO_DATA || (rc == SQL_ERROR && unsupported(SQL_HANDLE_STMT, h)))
            break;
    }
    if (!result.hasRows && anyCount)
        result.recordsAffected = affected;
    return result;
}

QString OdbcSession::defaultDatabase() {
    if (mDbc && !mWideData) {
        // Narrow, for the reason infoText gives.
        char narrow[1024] = {};
        SQLINTEGER len = 0;
        if (SQL_SUCCEEDED(SQLGetConnectAttr(mDbc, SQL_ATTR_CURRENT_CATALOG, narrow,
                                            sizeof narrow - 1, &len)) &&
            len > 0)
            return QString::fromUtf8(
                narrow, clampLength(len, qsizetype(qstrnlen(narrow, sizeof narrow - 1))));
    } else if (mDbc) {
        SQLWCHAR buf[512];
        SQLINTEGER len = 0;
        if (SQL_SUCCEEDED(
                SQLGetConnectAttrW(mDbc, SQL_ATTR_CURRENT_CATALOG, buf, sizeof buf, &len)) &&
            len > 0)
            return fromWide(buf, clampLength(len / qsizetype(sizeof(SQLWCHAR)), 511));
    }
    // Drivers without catalogs (a file database) name their file here.
    return infoText(SQL_DATABASE_NAME);
}

void OdbcSession::setDefaultDatabase(const QString& name) {
    mWarnings = 0;
    // Null-terminated: drivers disagree on whether a wide length counts bytes
    // or characters.
    const SQLRETURN rc = SQLSetConnectAttrW(mDbc, SQL_ATTR_CURRENT_CATALOG, wide(name), SQL_NTS);
    check(rc, SQL_HANDLE_DBC, mDbc);
}

namespace {

// ODBC's date structures count years from 1; a negative year would reach the
// engine as a date it stores as something else (NULL, a zero date).
void requireOdbcYear(const QDate& d) {
    if (d.year() < 1)
        raiseDbError(QStringLiteral("Dorvex"),
                     QStringLiteral("The date %1 lies before the year 1: it cannot be written "
                                    "through ODBC.")
                         .arg(QString::number(-d.year()) + QLatin1Char('-') +
                              QString::number(d.month()).rightJustified(2, QLatin1Char('0')) +
                              QLatin1Char('-') +
                              QString::number(d.day()).rightJustified(2, QLatin1Char('0')) +
                              QLatin1String(" BC")));
}

// One bound parameter's value, alive until the statement has run.
struct BoundValue {
    SQLLEN ind = 0;
    SQLBIGINT i = 0;
    double d = 0;
    unsigned char b = 0;
    SQL_DATE_STRUCT date{};
    SQL_TIME_STRUCT time{};
    SQL_TIMESTAMP_STRUCT stamp{};
    QString text;
    QByteArray bytes;
};

}  // namespace

qint64 OdbcSession::executeWithParams(const QString& sql, const QVariantList& params) {
    mWarnings = 0;
    OdbcStatement st(*this);
    SQLHSTMT h = st.handle();
    st.check(SQLPrepareW(h, wide(sql), SQL_NTS));
    std::deque<BoundValue> values;  // stable addresses
    static char empty = 0;
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        BoundValue& b = values.emplace_back();
        const SQLUSMALLINT n = SQLUSMALLINT(i + 1);
        SQLRETURN rc;
        if (!v.isValid() || v.isNull()) {
            b.ind = SQL_NULL_DATA;
            rc = SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, &empty, 0,
                                  &b.ind);
        } else {
            switch (v.typeId()) {
                case QMetaType::Bool:
                    b.b = v.toBool() ? 1 : 0;
                    rc = SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_BIT, SQL_BIT, 1, 0, &b.b, 0,
                                          nullptr);
                    break;
                case QMetaType::ULongLong:
                    // Beyond the signed range as unsigned: -1 is not 2^64-1.
                    if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max())) {
                        b.i = SQLBIGINT(v.toULongLong());
                        rc = SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_UBIGINT, SQL_BIGINT, 20,
                                              0, &b.i, 0, nullptr);
                        break;
                    }
                    [[fallthrough]];
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::Short:
                case QMetaType::UShort:
                case QMetaType::Long:
                    b.i = v.toLongLong();
                    rc = SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 19, 0,
                                          &b.i, 0, nullptr);
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    b.d = v.toDouble();
                    rc = SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0,
                                          &b.d, 0, nullptr);
                    break;
                case QMetaType::QByteArray:
                    b.bytes = v.toByteArray();
                    b.ind = b.bytes.size();
                    rc = SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY,
                                          SQLULEN(qMax<qsizetype>(1, b.bytes.size())), 0,
                                          b.bytes.isEmpty() ? &empty : b.bytes.data(), b.ind,
                                          &b.ind);
                    break;
                case QMetaType::QDate: {
                    const QDate d = v.toDate();
                    requireOdbcYear(d);
                    b.date = {SQLSMALLINT(d.year()), SQLUSMALLINT(d.month()),
                              SQLUSMALLINT(d.day())};
                    rc = SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_TYPE_DATE, SQL_TYPE_DATE, 10,
                                          0, &b.date, 0, nullptr);
                    break;
                }
                case QMetaType::QTime: {
                    const QTime t = v.toTime();
                    b.time = {SQLUSMALLINT(t.hour()), SQLUSMALLINT(t.minute()),
                              SQLUSMALLINT(t.second())};
                    rc = SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_TYPE_TIME, SQL_TYPE_TIME, 8,
                                          0, &b.time, 0, nullptr);
                    break;
                }
                case QMetaType::QDateTime: {
                    const QDateTime dt = v.toDateTime();
                    const QDate d = dt.date();
                    requireOdbcYear(d);
                    const QTime t = dt.time();
                    b.stamp = {SQLSMALLINT(d.year()),           SQLUSMALLINT(d.month()),
                               SQLUSMALLINT(d.day()),           SQLUSMALLINT(t.hour()),
                               SQLUSMALLINT(t.minute()),        SQLUSMALLINT(t.second()),
                               SQLUINTEGER(t.msec()) * 1000000u};
                    rc = SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP,
                                          SQL_TYPE_TIMESTAMP, 23, 3, &b.stamp, 0, nullptr);
                    break;
                }
                default: {
                    b.text = v.toString();
                    if (mTextAsBytes && b.text.contains(QChar(0))) {
                        // The driver's wide parameters end at a NUL too: its
                        // UTF-8 bytes go whole.
                        b.bytes = b.text.toUtf8();
                        b.ind = b.bytes.size();
                        rc = SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_BINARY,
                                              SQL_LONGVARBINARY, SQLULEN(b.bytes.size()), 0,
                                              b.bytes.data(), b.ind, &b.ind);
                        break;
                    }
                    b.ind = SQLLEN(b.text.size() * qsizetype(sizeof(SQLWCHAR)));
                    const SQLULEN chars = SQLULEN(qMax<qsizetype>(1, b.text.size()));
                    rc = SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_WCHAR,
                                          chars > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR, chars, 0,
                                          b.text.isEmpty() ? static_cast<void*>(&empty)
                                                           : static_cast<void*>(wide(b.text)),
                                          b.ind, &b.ind);
                    break;
                }
            }
        }
        st.check(rc);
    }
    st.setRunning(true);
    const SQLRETURN rc = SQLExecute(h);
    st.setRunning(false);
    st.check(rc);
    if (rc == SQL_NO_DATA)
        return 0;
    // A query answers with the number of rows it returned.
    SQLSMALLINT columns = 0;
    if (SQL_SUCCEEDED(SQLNumResultCols(h, &columns)) && columns > 0) {
        qint64 rows = 0;
        SQLRETURN frc;
        while (SQL_SUCCEEDED(frc = SQLFetch(h)))
            ++rows;
        st.check(frc == SQL_NO_DATA ? SQL_SUCCESS : frc);
        return rows;
    }
    SQLLEN count = -1;
    if (!SQL_SUCCEEDED(SQLRowCount(h, &count)))
        count = -1;
    return count;
}

void OdbcSession::beginTransaction() {
    // A driver without transactions writes each change at once.
    mInTransaction =
        check(SQLSetConnectAttrW(mDbc, SQL_ATTR_AUTOCOMMIT,
                                 reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER),
              SQL_HANDLE_DBC, mDbc, true);
}

void OdbcSession::endTransaction(bool commitIt) {
    if (!mInTransaction)
        return;
    mInTransaction = false;
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, mDbc, commitIt ? SQL_COMMIT : SQL_ROLLBACK);
    SQLSetConnectAttrW(mDbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                       SQL_IS_UINTEGER);
    check(rc, SQL_HANDLE_DBC, mDbc);
}

void OdbcSession::commit() {
    endTransaction(true);
}

void OdbcSession::rollback() {
    endTransaction(false);
}

QVariant OdbcSession::lastInsertId() {
    const QString sql = mDialect.lastInsertIdQuery();
    if (sql.isEmpty() || !mDbc)
        return {};
    OdbcStatement st(*this);
    if (!st.check(SQLExecDirectW(st.handle(), wide(sql), SQL_NTS), true) ||
        !SQL_SUCCEEDED(SQLFetch(st.handle())))
        return {};
    bool null = true;
    const qint64 id = st.integer(1, 0, &null);
    if (null || id == 0)
        return {};
    return QVariant(qlonglong(id));
}

}  // namespace db

// The module's session factory (DriverModule.h): the program opens this module
// on its first ODBC connection, or for the Connect dialog's lists
// (OdbcNameLists.cpp), and calls this for every session.
extern "C" Q_DECL_EXPORT db::DriverSession* DorvexCreateOdbcSession() {
    return new db::OdbcSession();
}
