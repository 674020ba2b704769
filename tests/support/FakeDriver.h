#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>

// A scripted database for window tests, reached with the connection string
// fakeConnectionString() ("Provider=Fake;..."). Each statement gets the answer
// queued for its exact text, else the default answer (no records, -1
// affected). Answers may fail, wait first (a cancel ends the wait at once) or
// return records. Everything runs through the real Connection and Recordset,
// on the connection's worker thread like a real driver.
struct FakeAnswer {
    QStringList columns;       // records when not empty
    QList<int> types;          // DataType of each column (default: VarWChar)
    QList<QVariantList> rows;  // one QVariantList per record
    qint64 recordsAffected = -1;
    QString error;         // fail with this description
    int delayMs = 0;       // wait before answering; cancel ends the wait
    QStringList warnings;  // left in the connection's error list on success
};

class FakeDriver {
public:
    // The one instance; registers the "Fake" provider on first use.
    static FakeDriver& instance();
    // Forgets every script and record (call in each test's start).
    void reset();

    // How opening goes (error, delay; the rest is ignored).
    void setOpenAnswer(const FakeAnswer& answer);
    // The answer to one statement text; a queued answer is used once, in order.
    void queueAnswer(const QString& sql, const FakeAnswer& answer);
    void setDefaultAnswer(const FakeAnswer& answer);
    // The "Data Source Object Threading Model" value (1 free-threaded).
    void setThreadingModel(int value);
    // Whether the session answers it can run statements asynchronously
    // (DriverFeature::AsyncExecution); true unless told.
    void setAsyncExecution(bool async);
    // Catalogs listed and the initial default database (first one).
    void setCatalogs(const QStringList& catalogs);
    // Tables (name list) and columns ("table.column" list) of the schema lists.
    void setSchema(const QStringList& tables, const QStringList& columns);

    // What happened.
    QStringList executed() const;
    int cancelCount() const { return mCancels.load(); }
    QString lastUser() const;
    bool lastPasswordGiven() const;

    // Used by the session.
    FakeAnswer takeAnswer(const QString& sql);
    FakeAnswer openAnswer() const;
    int threadingModel() const;
    bool asyncExecution() const { return mAsync.load(); }
    QStringList catalogs() const;
    QStringList tables() const;
    QStringList columns() const;
    void noteOpen(const QString& user, bool passwordGiven);
    void noteCancel() { ++mCancels; }

private:
    FakeDriver() = default;

    mutable QMutex mLock;
    FakeAnswer mOpen;
    FakeAnswer mDefault;
    QList<QPair<QString, FakeAnswer>> mQueued;
    QStringList mExecuted;
    int mThreading = 1;
    QStringList mCatalogs{QStringLiteral("fake")};
    QStringList mTables;
    QStringList mColumns;
    QString mUser;
    bool mPassword = false;
    std::atomic<int> mCancels{0};
    std::atomic<bool> mAsync{true};
};

inline FakeDriver& fakeDriver() {
    return FakeDriver::instance();
}

// The connection string of the scripted database.
QString fakeConnectionString();
