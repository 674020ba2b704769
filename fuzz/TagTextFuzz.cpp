// Substitutes the tags of generated SQL texts against a store with a few
// tags and a clipboard, as a Database window does before running a query.
#include "app/AppError.h"
#include "tags/TagStore.h"
#include "tags/TagSubstitution.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TagStore* store = [] {
        auto* s = new TagStore;
        s->add(QStringLiteral("a"));
        s->giveValue(QStringLiteral("a"), QStringLiteral("one, 'two', three"));
        s->add(QStringLiteral("b"));
        return s;
    }();
    TagContext context;
    context.store = store;
    context.clipboardText = [] { return QStringLiteral("clip\nboard"); };
    context.confirmTagValue = [](const QString&) {};
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TagKind kinds{};
    try {
        (void)SubstituteTags(sql, kinds, context);
    } catch (const AppError&) {
        // Bad tags are the user's to mend: the message says which.
    }
    return 0;
}
