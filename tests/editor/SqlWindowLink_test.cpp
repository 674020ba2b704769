/*
 * Checks a link that passes text to one registered function and drops the text when there is none.
 * The registration outlives a test and the lambdas capture locals by reference, so each test must
 * leave it cleared.
 */
#include "editor/SqlWindowLink.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

TEST(SqlWindowLink, InsertsOnlyWhileAnSqlWindowIsRegistered) {
    InsertIntoSqlWindow(QStringLiteral("nobody listens"));  // no SQL window: nothing happens

    QStringList got;
    SetSqlWindowInserter([&](const QString& t) { got << t; });
    InsertIntoSqlWindow(QStringLiteral("SELECT 1"));
    InsertIntoSqlWindow(QString());
    EXPECT_EQ(got, (QStringList{QStringLiteral("SELECT 1"), QString()}));

    SetSqlWindowInserter(nullptr);
    InsertIntoSqlWindow(QStringLiteral("gone"));
    EXPECT_EQ(got.size(), 2);
}

TEST(SqlWindowLink, AnInserterMayUnregisterItselfWhileItRuns) {
    int calls = 0;
    SetSqlWindowInserter([&](const QString&) {
        ++calls;
        // This replaces the function while it is still running; the second insert then finds none.
        SetSqlWindowInserter(nullptr);
    });
    InsertIntoSqlWindow(QStringLiteral("x"));
    InsertIntoSqlWindow(QStringLiteral("y"));
    EXPECT_EQ(calls, 1);
}

}  // namespace
