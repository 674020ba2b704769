#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace db {

// The words an engine reads as its own, which a bare table or column name
// cannot be: compared without regard to letter case. Made once (when a
// connection opens, or from a list the program keeps) and never changed, so
// the dialects copied by value all share one set.
class SqlKeywords {
public:
    SqlKeywords() = default;
    explicit SqlKeywords(const QStringList& words);

    bool contains(const QString& name) const;
    bool isEmpty() const { return size() == 0; }
    qsizetype size() const { return mWords ? mWords->size() : 0; }
    // The words of both sets.
    SqlKeywords united(const SqlKeywords& other) const;
    // The words of this set that the other holds too.
    SqlKeywords intersected(const SqlKeywords& other) const;
    // The words in upper case, sorted.
    QStringList words() const;

    bool operator==(const SqlKeywords& other) const;

private:
    explicit SqlKeywords(QSet<QString> upperCaseWords);

    std::shared_ptr<const QSet<QString>> mWords;
};

}  // namespace db
