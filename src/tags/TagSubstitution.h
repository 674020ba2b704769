#pragma once

#include "tags/TagContext.h"
#include "tags/TagKind.h"

#include <QString>

// Replaces the tags of an SQL text by their values just before a Database
// window runs it. A tag is an opening "<" (one value) or "{" (a parenthesised
// set), a mark "%" (as it is) or "*" (quoted), a type "=" (field), "?"
// (stored tag) or "^" (clipboard), a name, the mark again and ">" or "}".
// Every failure raises AppError with the message the user sees.
class TagSubstitution {
public:
    explicit TagSubstitution(TagContext context);

    // The SQL with every tag replaced; the types met are added to kinds.
    // Single-quoted literals are skipped, the text after an unterminated quote
    // is left as it is, and inserted values are never scanned again.
    QString SubstituteTags(const QString& sql, TagKind& kinds) const;

    // The named field of the current record, or of the selected records (all
    // records when none is selected) as "(a, b, ...)" when set.
    QString RecordFieldValue(const QString& name, bool set, bool quote) const;
    // The current value of a stored tag, used whole; set only adds "(...)".
    QString StoredTagValue(const QString& name, bool set, bool quote) const;
    // The clipboard text; name must be empty.
    QString ClipboardTagValue(const QString& name, bool set, bool quote) const;

private:
    void yieldOrCancel() const;

    TagContext mContext;
};

// What the caption of a statement's preview says of its field value sets:
// "Value set of 3 selected record(s)", "Value set of all 12 record(s)";
// empty when the statement had none.
QString ValueSetNote(const TagValueSets& sets);

// Shorthand for a one-off substitution.
QString SubstituteTags(const QString& sql, TagKind& kinds, const TagContext& context);
