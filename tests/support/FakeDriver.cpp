/*
 * Plays a database provider from a script. The provider registry creates a FakeSession for a
 * connection, and the session asks the one FakeDriver for its answers, turning them into delays,
 * errors, warnings or rows. Tests write the script and read the record from their own thread while
 * sessions work on others, so the shared state is guarded by mLock or atomic. The getters hand out
 * copies, which means no lock is held while a session waits.
 */
#include "FakeDriver.h"

#include "db/Driver.h"
#include "db/Providers.h"
#include "db/SchemaRowsets.h"

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QThread>

namespace {

class FakeSession : public db::DriverSession {
public:
    void open(const db::ConnectionParams&, const QString& user, const QString& password) override {
        // Noted before the wait and the possible error, so a refused opening can be checked too.
        fakeDriver().noteOpen(user, !password.isEmpty());
        const FakeAnswer a = fakeDriver().openAnswer();
        wait(a.delayMs);
        if (!a.error.isEmpty())
            failWith(a.error);
        mOpen = true;
        // value(0) gives an empty name when no catalogs are set, where an index would assert.
        mDefault = fakeDriver().catalogs().value(0);
    }
    void close() override { mOpen = false; }
    bool isOpen() const override { return mOpen; }
    void cancel() override {
        // Set while execute() may be waiting in another thread, hence the atomic flag; wait() sees
        // it at its next poll.
        mCancelled = true;
        fakeDriver().noteCancel();
    }
    bool hasFeature(db::DriverFeature feature) const override {
        return feature == db::DriverFeature::AsyncExecution && fakeDriver().asyncExecution();
    }

    db::ExecuteResult execute(const QString& sql, db::ResultSink& sink) override {
        // Clears a cancel left from an earlier statement, which would otherwise end this one at
        // once.
        mCancelled = false;
        // Taken before the wait, so a statement that is cancelled or fails is still recorded and
        // its queued answer used up.
        const FakeAnswer a = fakeDriver().takeAnswer(sql);
        wait(a.delayMs);
        // Checked before the scripted error: a cancelled statement reports the cancel even if its
        // answer holds an error.
        if (mCancelled)
            failWith(QStringLiteral("Operation cancelled."));
        if (!a.error.isEmpty())
            failWith(a.error);
        for (const QString& w : a.warnings) {
            db::DbError e;
            e.number = db::errorNumberFor(1);
            e.description = w;
            e.source = providerName();
            e.warning = true;
            addDiagnostic(e);
        }
        db::ExecuteResult r;
        r.recordsAffected = a.recordsAffected;
        // Without columns the sink is never started and only the affected count goes back.
        if (a.columns.isEmpty())
            return r;
        db::ResultShape shape;
        for (int i = 0; i < a.columns.size(); ++i) {
            db::FieldInfo f;
            f.name = a.columns[i];
            // Missing types fall back to text: columns id and name with one type give that type to
            // id and adVarWChar to name.
            f.type = a.types.value(i, db::adVarWChar);
            shape.fields.append(f);
        }
        db::ColumnStore& store = sink.beginRows(shape);
        r.hasRows = true;
        for (const QVariantList& row : a.rows) {
            // A row shorter than the column list is filled up with invalid variants; surplus
            // values are ignored.
            for (int i = 0; i < a.columns.size(); ++i)
                store.appendVariant(i, row.value(i));
            store.finishRow();
            // The sink can stop the fetch by returning false; the row just finished is already in
            // the store.
            if (!sink.rowFetched())
                break;
        }
        return r;
    }

    void openSchema(db::SchemaKind kind, const QStringList&, db::ResultSink& sink) override {
        db::ResultShape shape;
        shape.fields = db::schemaFields(kind);
        db::ColumnStore& store = sink.beginRows(shape);
        const int n = static_cast<int>(shape.fields.size());
        // Values are matched to the schema's fields by position, so the lists below must follow
        // the order of schemaFields(); trailing fields not given get invalid variants.
        auto row = [&](const QVariantList& values) {
            for (int i = 0; i < n; ++i)
                store.appendVariant(i, values.value(i));
            store.finishRow();
            sink.rowFetched();
        };
        if (kind == db::SchemaKind::Catalogs) {
            for (const QString& c : fakeDriver().catalogs())
                row({c});
        } else if (kind == db::SchemaKind::Tables) {
            for (const QString& t : fakeDriver().tables())
                row({mDefault, QVariant(), t, QStringLiteral("TABLE")});
        } else {
            // Ordinals count from 1 and restart when the table changes, so a table's columns must
            // stand together: "a.x", "a.y", "b.z" get 1, 2, 1.
            int position = 0;
            QString last;
            for (const QString& tc : fakeDriver().columns()) {
                const QString table = tc.section(QLatin1Char('.'), 0, 0);
                position = table == last ? position + 1 : 1;
                last = table;
                // Only the first dot splits, so "t.a.b" is column "a.b" of table "t".
                row({mDefault, QVariant(), table, tc.section(QLatin1Char('.'), 1), position,
                     QVariant(), true, db::adVarWChar});
            }
        }
    }

    QString defaultDatabase() override { return mDefault; }
    void setDefaultDatabase(const QString& name) override {
        // The match is exact, case included; on a refusal the current default stays as it was.
        if (!fakeDriver().catalogs().contains(name))
            failWith(QStringLiteral("No catalog %1.").arg(name));
        mDefault = name;
    }
    db::Properties properties() override {
        db::Properties p;
        p.set(QString::fromLatin1(db::kThreadingModelProperty), fakeDriver().threadingModel());
        p.set(QStringLiteral("Provider Name"), QStringLiteral("Fake"));
        return p;
    }
    db::SqlDialect dialect() const override { return db::SqlDialect::sqlite(); }
    // Draws on the same queue and record as execute(), but uses only the answer's error and
    // affected count; the parameters are ignored.
    qint64 executeWithParams(const QString& sql, const QVariantList&) override {
        const FakeAnswer a = fakeDriver().takeAnswer(sql);
        if (!a.error.isEmpty())
            failWith(a.error);
        return a.recordsAffected;
    }

private:
    // Polls every 5 ms, so a cancel ends the wait shortly after it is set. A delay of 0 returns at
    // once; -1 never expires and lasts until a cancel.
    void wait(int ms) {
        QDeadlineTimer deadline(ms);
        while (!mCancelled && !deadline.hasExpired())
            QThread::msleep(5);
    }
    // Callers rely on this not returning: no code after a call guards against going on, so fail()
    // has to throw.
    [[noreturn]] void failWith(const QString& text) {
        db::DbError e;
        e.number = db::errorNumberFor(1);
        e.description = text;
        e.source = providerName();
        e.sqlState = QStringLiteral("HY000");
        e.nativeError = 1;
        fail(e);
    }

    bool mOpen = false;
    std::atomic<bool> mCancelled{false};
    QString mDefault;
};

}  // namespace

FakeDriver& FakeDriver::instance() {
    // The static's initializer runs once even if threads race here, so the provider is registered
    // a single time. The object is never deleted and thus stays valid for sessions destroyed at
    // program exit.
    static FakeDriver* driver = [] {
        db::RegisterProvider(QStringLiteral("Fake"),
                             [] { return std::make_unique<FakeSession>(); });
        return new FakeDriver;
    }();
    return *driver;
}

// Repeats the starting values of the members in the header; a new member needs its line here too,
// or its value leaks into the next test. Sessions already open keep their own state.
void FakeDriver::reset() {
    QMutexLocker lock(&mLock);
    mOpen = FakeAnswer();
    mDefault = FakeAnswer();
    mQueued.clear();
    mExecuted.clear();
    mThreading = 1;
    mAsync = true;
    mCatalogs = QStringList{QStringLiteral("fake")};
    mTables.clear();
    mColumns.clear();
    mUser.clear();
    mPassword = false;
    mCancels = 0;
}

void FakeDriver::setOpenAnswer(const FakeAnswer& answer) {
    QMutexLocker lock(&mLock);
    mOpen = answer;
}

void FakeDriver::queueAnswer(const QString& sql, const FakeAnswer& answer) {
    QMutexLocker lock(&mLock);
    mQueued.append({sql, answer});
}

void FakeDriver::setDefaultAnswer(const FakeAnswer& answer) {
    QMutexLocker lock(&mLock);
    mDefault = answer;
}

void FakeDriver::setThreadingModel(int value) {
    QMutexLocker lock(&mLock);
    mThreading = value;
}

void FakeDriver::setAsyncExecution(bool async) {
    // Atomic and read without the lock by asyncExecution(), so no locker is needed.
    mAsync = async;
}

void FakeDriver::setCatalogs(const QStringList& catalogs) {
    QMutexLocker lock(&mLock);
    mCatalogs = catalogs;
}

void FakeDriver::setSchema(const QStringList& tables, const QStringList& columns) {
    QMutexLocker lock(&mLock);
    mTables = tables;
    mColumns = columns;
}

QStringList FakeDriver::executed() const {
    QMutexLocker lock(&mLock);
    return mExecuted;
}

QString FakeDriver::lastUser() const {
    QMutexLocker lock(&mLock);
    return mUser;
}

bool FakeDriver::lastPasswordGiven() const {
    QMutexLocker lock(&mLock);
    return mPassword;
}

// Finds and removes the answer under one lock, so two sessions cannot get the same one. The text
// must match exactly, blanks and case included. With answers x and y queued for one statement,
// three runs get x, y and then the default.
FakeAnswer FakeDriver::takeAnswer(const QString& sql) {
    QMutexLocker lock(&mLock);
    mExecuted.append(sql);
    for (int i = 0; i < mQueued.size(); ++i) {
        if (mQueued[i].first == sql)
            return mQueued.takeAt(i).second;
    }
    return mDefault;
}

FakeAnswer FakeDriver::openAnswer() const {
    QMutexLocker lock(&mLock);
    return mOpen;
}

int FakeDriver::threadingModel() const {
    QMutexLocker lock(&mLock);
    return mThreading;
}

QStringList FakeDriver::catalogs() const {
    QMutexLocker lock(&mLock);
    return mCatalogs;
}

QStringList FakeDriver::tables() const {
    QMutexLocker lock(&mLock);
    return mTables;
}

QStringList FakeDriver::columns() const {
    QMutexLocker lock(&mLock);
    return mColumns;
}

// Both values change under one lock and describe the latest opening; the password itself is not
// kept.
void FakeDriver::noteOpen(const QString& user, bool passwordGiven) {
    QMutexLocker lock(&mLock);
    mUser = user;
    mPassword = passwordGiven;
}

// Building the string does not register the provider; fakeDriver() must have been called before a
// connection is opened with it.
QString fakeConnectionString() {
    return QStringLiteral("Provider=Fake;Data Source=scripted");
}
