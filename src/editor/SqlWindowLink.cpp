/*
 * Keeps two process-wide callbacks, one that inserts text and one that supplies a dialect, so that
 * callers reach the SQL window through plain functions. Until they are set, inserting does nothing
 * and the dialect is a default-constructed one.
 */
#include "editor/SqlWindowLink.h"

namespace {
std::function<void(const QString&)>& inserter() {
    static std::function<void(const QString&)> fn;
    return fn;
}

std::function<db::SqlDialect()>& dialectSource() {
    static std::function<db::SqlDialect()> fn;
    return fn;
}
}  // namespace

void SetSqlWindowInserter(std::function<void(const QString&)> fn) {
    inserter() = std::move(fn);
}

void InsertIntoSqlWindow(const QString& text) {
    // A copy, so an inserter that unregisters itself while it runs stays alive.
    const auto fn = inserter();
    if (fn)
        fn(text);
}

void SetSqlWindowDialectSource(std::function<db::SqlDialect()> source) {
    dialectSource() = std::move(source);
}

db::SqlDialect SqlWindowDialect() {
    const auto& fn = dialectSource();
    return fn ? fn() : db::SqlDialect();
}
