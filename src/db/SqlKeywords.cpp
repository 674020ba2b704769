/*
 * Holds upper-case words behind a shared pointer that stays null while the set is empty. Words are
 * trimmed and upper-cased on the way in and names upper-cased on lookup, so "select" finds SELECT.
 * Combining two sets leaves both sources as they were.
 */
#include "db/SqlKeywords.h"

#include <algorithm>

namespace db {

SqlKeywords::SqlKeywords(const QStringList& words) {
    QSet<QString> set;
    for (const QString& w : words) {
        const QString word = w.trimmed().toUpper();
        if (!word.isEmpty())
            set.insert(word);
    }
    if (!set.isEmpty())
        mWords = std::make_shared<const QSet<QString>>(std::move(set));
}

// Takes the words as they come: one not in upper case would never be found by contains().
SqlKeywords::SqlKeywords(QSet<QString> upperCaseWords) {
    if (!upperCaseWords.isEmpty())
        mWords = std::make_shared<const QSet<QString>>(std::move(upperCaseWords));
}

bool SqlKeywords::contains(const QString& name) const {
    return mWords && !name.isEmpty() && mWords->contains(name.toUpper());
}

SqlKeywords SqlKeywords::united(const SqlKeywords& other) const {
    if (other.isEmpty())
        return *this;
    if (isEmpty())
        return other;
    // The shared set is const and other copies may hold it, so the union grows in a copy.
    QSet<QString> set = *mWords;
    set.unite(*other.mWords);
    return SqlKeywords(std::move(set));
}

SqlKeywords SqlKeywords::intersected(const SqlKeywords& other) const {
    if (isEmpty() || other.isEmpty())
        return {};
    QSet<QString> set = *mWords;
    set.intersect(*other.mWords);
    return SqlKeywords(std::move(set));
}

QStringList SqlKeywords::words() const {
    if (!mWords)
        return {};
    QStringList list(mWords->begin(), mWords->end());
    std::sort(list.begin(), list.end());
    return list;
}

bool SqlKeywords::operator==(const SqlKeywords& other) const {
    // Copies share one pointer, which settles it without comparing words.
    if (mWords == other.mWords)
        return true;
    if (isEmpty() || other.isEmpty())
        return isEmpty() && other.isEmpty();
    return *mWords == *other.mWords;
}

}  // namespace db
