#include "tags/TagSubstitution.h"

#include "app/AppError.h"
#include "tags/SqlLiteral.h"
#include "tags/TagHooks.h"
#include "tags/TagRecordSource.h"
#include "tags/TagStore.h"
#include "tags/WrapTagValue.h"

#include <utility>

namespace {

QString quoted(const QString& text) {
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

}  // namespace

TagSubstitution::TagSubstitution(TagContext context) : mContext(std::move(context)) {}

void TagSubstitution::yieldOrCancel() const {
    // Runs before every tag and every record of a set, so even a long walk can be cancelled
    // between two records.
    if (mContext.yield && !mContext.yield())
        RaiseAppError(QStringLiteral("Cancelled."));
}

QString TagSubstitution::SubstituteTags(const QString& sql, TagKind& kinds) const {
    // The result is built as the scan goes: the text after the current
    // position is always the untouched rest of sql, so scanning sql itself
    // from there is the same as scanning the partly substituted text.
    const qsizetype length = sql.size();
    QString text;
    qsizetype copied = 0;  // sql before this position is in text already
    qsizetype i = 0;
    // A tag needs three characters, so an opening among the last two is none.
    while (i + 2 < length) {
        const QChar c = sql.at(i);
        if (c != QLatin1Char('<') && c != QLatin1Char('{')) {
            if (c == QLatin1Char('\'')) {
                const qsizetype closing = sql.indexOf(QLatin1Char('\''), i + 1);
                if (closing < 0)
                    break;  // the rest lies in an unterminated literal
                // Jumps to the closing quote, and the increment below steps past it. A doubled
                // quote needs no special case: 'it''s' is read as two literals side by side.
                i = closing;
            }
            ++i;
            continue;
        }
        const QChar close = QChar(c.unicode() + 2);  // ">" after "<", "}" after "{"
        const QChar mark = sql.at(i + 1);
        if (mark != QLatin1Char('%') && mark != QLatin1Char('*')) {
            ++i;  // no tag, e.g. a < b
            continue;
        }
        const QChar type = sql.at(i + 2);
        // An opening and a mark already commit to a tag, so outside a literal "a <%b" raises here
        // instead of passing as a comparison.
        if (type != QLatin1Char('=') && type != QLatin1Char('?') && type != QLatin1Char('^'))
            RaiseAppError(QStringLiteral("Unknown tag type: ") + quoted(type));
        const QString closingPair = QString(mark) + close;
        // The search starts after the type, so an empty name is possible, as in "<%^%>". The name
        // runs to the first closing pair and may contain spaces or quotes.
        const qsizetype end = sql.indexOf(closingPair, i + 3);
        if (end < 0)
            RaiseAppError(QStringLiteral("Missing ") + quoted(closingPair));
        // For "<%=ID%>" at position 0 the closing pair is at 5, so the name is the 2 characters
        // from position 3, and the scan resumes at 7.
        const QString name = sql.mid(i + 3, end - (i + 3));
        const bool set = c == QLatin1Char('{');
        const bool quote = mark == QLatin1Char('*');

        yieldOrCancel();
        QString value;
        if (type == QLatin1Char('=')) {
            value = RecordFieldValue(name, set, quote);
            // Added only after the value was obtained, so when a tag raises, kinds holds just the
            // types of the tags before it.
            kinds |= TagKindField;
        } else if (type == QLatin1Char('?')) {
            value = StoredTagValue(name, set, quote);
            kinds |= TagKindStored;
        } else {
            value = ClipboardTagValue(name, set, quote);
            kinds |= TagKindClipboard;
        }

        if (text.isEmpty())
            text.reserve(length + value.size());
        // In "a=<%=ID%>;" with the value 7, this appends "a=", then "7" follows and copied becomes
        // 9; the final append after the loop adds ";" to give "a=7;".
        text.append(QStringView(sql).mid(copied, i - copied));
        text.append(value);
        i = end + 2;
        copied = i;
    }
    // The first replaced tag moves copied to at least 5, so zero means there was none.
    if (copied == 0)
        return sql;
    text.append(QStringView(sql).mid(copied));
    return text;
}

QString TagSubstitution::RecordFieldValue(const QString& name, bool set, bool quote) const {
    const TagRecordSource* records = mContext.records;
    if (!records || !records->recordsShown())
        RaiseAppError(QStringLiteral("No records available."));
    if (!records->hasField(name))
        RaiseAppError(QStringLiteral("Field ") + quoted(name) + QStringLiteral(" not available."));
    if (records->recordCount() == 0)
        RaiseAppError(QStringLiteral("No data available."));

    if (!set) {
        if (records->atNewRecord())
            RaiseAppError(QStringLiteral("Select an existing record."));
        return SqlLiteral(records->currentValue(name), quote, mContext.dialect);
    }

    // The walker owns the clone, so it is released however the walk ends.
    const std::unique_ptr<TagRecordWalker> clone = records->walkField(name);
    QString list = QStringLiteral("(");
    bool first = true;
    const auto append = [&] {
        if (!first)
            list += QLatin1String(", ");
        first = false;
        list += SqlLiteral(clone->value(), quote, mContext.dialect);
    };
    const QList<TagBookmark> selected = records->selectedBookmarks();
    qint64 taken = 0;
    if (!selected.isEmpty()) {
        for (const TagBookmark bookmark : selected) {
            yieldOrCancel();
            clone->moveToBookmark(bookmark);
            append();
            ++taken;
        }
    } else {
        for (clone->moveFirst(); !clone->atEnd(); clone->moveNext()) {
            yieldOrCancel();
            append();
            ++taken;
        }
    }
    list += QLatin1Char(')');
    if (TagValueSets* sets = mContext.valueSets) {
        ++sets->sets;
        sets->records = taken;
        sets->selected = !selected.isEmpty();
    }
    return list;
}

QString TagSubstitution::StoredTagValue(const QString& name, bool set, bool quote) const {
    const TagStore& store = mContext.store ? *mContext.store : tagStore();
    const QString key = TagStore::keyOf(name);
    if (!store.contains(key))
        RaiseAppError(QStringLiteral("Undefined tag: ") + quoted(name));
    if (mContext.confirmTagValue)
        mContext.confirmTagValue(key);
    // Look again: the commit above may have given the tag its value.
    const TagStore::Entry* entry = store.find(key);
    if (!entry || !entry->has_value() || (*entry)->isEmpty())
        RaiseAppError(QStringLiteral("No value given for tag: ") + quoted(name));
    QString value = (*entry)->last();
    WrapTagValue(value, set, quote, mContext.dialect);
    return value;
}

QString TagSubstitution::ClipboardTagValue(const QString& name, bool set, bool quote) const {
    if (!name.isEmpty())
        RaiseAppError(QStringLiteral("Unsupported tag: ") + quoted(name));
    QString value = mContext.clipboardText ? mContext.clipboardText() : ClipboardText();
    if (value.isEmpty())
        RaiseAppError(QStringLiteral("The clipboard is empty."));
    WrapTagValue(value, set, quote, mContext.dialect);
    return value;
}

QString ValueSetNote(const TagValueSets& sets) {
    if (sets.sets == 0)
        return QString();
    return (sets.selected ? QStringLiteral("Value set of %1 selected record(s)")
                          : QStringLiteral("Value set of all %1 record(s)"))
        .arg(sets.records);
}

QString SubstituteTags(const QString& sql, TagKind& kinds, const TagContext& context) {
    return TagSubstitution(context).SubstituteTags(sql, kinds);
}
