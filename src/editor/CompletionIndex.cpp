/*
 * Builds sorted lists of words with search keys and finds matches in them by binary search. The
 * mode decides how a word becomes its key; matching then finds the run of entries for a typed
 * text, and narrowed finds a row within such a run. CompletionIndexes keeps the built indexes and
 * shares them, so a rebuild replaces its own pointer while a holder of the older index can go on
 * using it.
 */
#include "editor/CompletionIndex.h"

#include <algorithm>

CompletionMode CompletionModeFor(bool shift, bool alt) {
    if (shift && alt)
        return CompletionMode::Both;
    if (shift)
        return CompletionMode::Capitals;
    if (alt)
        return CompletionMode::Underscores;
    return CompletionMode::Abbreviation;
}

QString Acronym(const QString& word, bool byCapitals, bool byUnderscores) {
    QString result;
    char32_t prev = 0;
    bool first = true;
    for (const char32_t c : word.toUcs4()) {
        // By capitals "OrderID" gives "OID"; by underscores "order_id" gives "OI". Under both
        // rules the P of "unit_Price" meets both tests but is added once, giving "UP".
        if (first || (byUnderscores && (prev == U'_' || prev == U' ')))
            result.append(QString::fromUcs4(&c, 1).toUpper());
        else if (byCapitals && QChar::isUpper(c))
            result.append(QString::fromUcs4(&c, 1));
        first = false;
        prev = c;
    }
    return result;
}

CompletionIndex::CompletionIndex(const QList<QStringList>& lists, CompletionMode mode)
    : mMode(mode) {
    const bool capitals = mode == CompletionMode::Capitals || mode == CompletionMode::Both;
    const bool underscores = mode == CompletionMode::Underscores || mode == CompletionMode::Both;
    qsizetype total = 0;
    for (const QStringList& list : lists)
        total += list.size();
    mEntries.reserve(size_t(total));
    for (const QStringList& list : lists) {
        for (const QString& w : list) {
            mEntries.push_back(
                {IsAcronymMode(mode) ? Acronym(w, capitals, underscores) : w.toUpper(), w});
        }
    }
    // Sorting must use the same code-by-code order as the searches below; a locale-aware order
    // would break them.
    std::sort(mEntries.begin(), mEntries.end(), [](const Entry& a, const Entry& b) {
        const int byKey = QString::compare(a.key, b.key, Qt::CaseSensitive);
        return byKey != 0 ? byKey < 0 : QString::compare(a.word, b.word, Qt::CaseSensitive) < 0;
    });
    // The key follows from the word, so equal words are equal entries.
    mEntries.erase(std::unique(mEntries.begin(), mEntries.end(),
                               [](const Entry& a, const Entry& b) { return a.word == b.word; }),
                   mEntries.end());
}

QString CompletionIndex::entry(qsizetype i) const {
    const Entry& e = mEntries[size_t(i)];
    return IsAcronymMode(mMode) ? e.key + QStringLiteral(": ") + e.word : e.word;
}

CompletionIndex::Range CompletionIndex::matching(const QString& wanted) const {
    // With keys OD, OI, OID, OP and wanted "OI", lower stops at 1 and upper at 3, giving {1, 2}.
    // An empty wanted matches every entry.
    const auto lower = std::lower_bound(
        mEntries.begin(), mEntries.end(), wanted,
        [](const Entry& e, const QString& w) { return QString::compare(e.key, w) < 0; });
    const auto upper = std::partition_point(
        lower, mEntries.end(), [&](const Entry& e) { return e.key.startsWith(wanted); });
    return {qsizetype(lower - mEntries.begin()), qsizetype(upper - lower)};
}

qsizetype CompletionIndex::narrowed(Range range, const QString& wanted) const {
    const auto begin = mEntries.begin() + range.first;
    const auto end = begin + range.count;
    // wanted need not be a prefix of the result. With keys AB, AD, AEF and "ACX", the search stops
    // at AD, the loop skips it as too short, and AEF gives row 2.
    auto it = std::lower_bound(begin, end, wanted, [](const Entry& e, const QString& w) {
        return QString::compare(e.key, w) < 0;
    });
    // Keys from here on are not less than wanted; shorter ones cannot stand
    // for it.
    while (it != end && it->key.size() < wanted.size())
        ++it;
    return it == end ? -1 : qsizetype(it - begin);
}

std::shared_ptr<const CompletionIndex> CompletionIndexes::index(const CompletionWords& words,
                                                                const QString& listName,
                                                                CompletionMode mode) {
    Slot& slot = mSlots[listName + QLatin1Char('/') + QString::number(int(mode))];
    // Read before the words are fetched: if the list changed in between, the older number is
    // stored and the next call builds again.
    const quint64 revision = words.revision(listName);
    // A slot remembers one source by address, so two sources taking turns with the same list name
    // and mode rebuild it at each change.
    if (!slot.index || slot.source != &words || slot.revision != revision) {
        slot.index = std::make_shared<const CompletionIndex>(words.wordLists(listName), mode);
        slot.source = &words;
        slot.revision = revision;
        ++mBuilds;
    }
    return slot.index;
}
