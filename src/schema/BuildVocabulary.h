#pragma once

class ProgressRunner;
struct SchemaField;
struct SchemaTable;

namespace db {
class Connection;
}

// Build Vocabulary...: reads the distinct values of a field behind the
// progress dialog ("SELECT DISTINCT" runs like any statement, with Cancel),
// offers them in the Text window one a line (values read before a Cancel
// included) and, when confirmed, appends them to the custom words and
// rewrites the vocabulary file. An empty table and a field of only blank
// values are warned of; a database error is shown in a critical box.
void BuildVocabulary(db::Connection& cn, ProgressRunner& runner, const SchemaTable& table,
                     const SchemaField& field);
