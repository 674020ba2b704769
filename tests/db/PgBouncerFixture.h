#pragma once

#include "PgBouncer.h"
#include "PostgresFixture.h"

// The PostgreSQL driver behind pgbouncer in transaction pooling mode: a new
// database per test on the pooler's server, reached through the pooler.
class PgBouncerFixture : public PostgresFixture {
public:
    QString name() const override { return QStringLiteral("PgBouncer"); }
    QString unavailableReason() override {
        QString why;
        if (PgBouncer::shared(&why))
            return {};
        if (PgServer::binDir().isEmpty() || PgBouncer::program().isEmpty())
            return QStringLiteral("PostgreSQL server programs or pgbouncer are not installed");
        ADD_FAILURE() << "private pgbouncer did not start: " << why.toStdString();
        return why;
    }
    QString freshDatabase() override {
        mDatabase = newDatabase(QStringLiteral("pooled"));
        return PgBouncer::shared()->connectionString(mDatabase);
    }
    QString defaultCatalog() const override { return mDatabase; }
    QString addSecondCatalog(db::Connection&) override {
        return newDatabase(QStringLiteral("second"));
    }

    // A new empty database on the pooler's server.
    static QString newDatabase(const QString& prefix) {
        static int count = 0;
        const QString name = QStringLiteral("%1_%2_%3").arg(prefix).arg(::getpid()).arg(++count);
        QString err;
        if (!PgBouncer::shared()->server().runSql(QStringLiteral("CREATE DATABASE %1;").arg(name),
                                                  QStringLiteral("postgres"), &err))
            ADD_FAILURE() << err.toStdString();
        return name;
    }

private:
    QString mDatabase;
};
