#include "schema/SchemaFileWrites.h"

#include "schema/SchemaFile.h"
#include "schema/SchemaNodes.h"

#include <future>
#include <memory>
#include <mutex>

namespace {

std::mutex& writesLock() {
    static std::mutex lock;
    return lock;
}

// The last write started; each write waits for the one before it. Its
// destruction at exit waits for the write.
std::shared_future<void>& lastWrite() {
    static std::shared_future<void> last;
    return last;
}

// The names of db, apart from the tree the UI thread goes on changing.
std::shared_ptr<SchemaDatabase> copyOf(const SchemaDatabase& db) {
    auto copy = std::make_shared<SchemaDatabase>();
    copy->key = db.key;
    copy->text = db.text;
    copy->naming = db.naming;
    copy->tables.reserve(db.tables.size());
    for (const auto& t : db.tables) {
        copy->tables.push_back(std::make_unique<SchemaTable>(*t));
        copy->tables.back()->database = copy.get();
    }
    return copy;
}

}  // namespace

void StartSchemaFileWrite(const QString& path, const SchemaDatabase& db, const QString& identity) {
    std::shared_ptr<SchemaDatabase> copy = copyOf(db);
    std::lock_guard<std::mutex> lock(writesLock());
    std::shared_future<void> before = lastWrite();
    lastWrite() = std::async(std::launch::async, [before, path, copy, identity] {
                      if (before.valid())
                          before.wait();
                      SaveSchemaXml(path, *copy, identity);
                  }).share();
}

void FinishSchemaFileWrites() {
    std::shared_future<void> last;
    {
        std::lock_guard<std::mutex> lock(writesLock());
        last = lastWrite();
    }
    if (last.valid())
        last.wait();
}
