#pragma once

#include <QString>

struct SchemaDatabase;

// Schema files written on a thread of their own, so that a loaded tree is
// shown without waiting for its file: the tables and fields are copied, and
// the copy is written by SaveSchemaXml (whose errors are not reported, as a
// connect's never were). Writes happen one after the other in the order they
// were started.

// Starts writing db's tables and fields to path.
void StartSchemaFileWrite(const QString& path, const SchemaDatabase& db, const QString& identity);
// Waits until every write started so far has ended (before a schema file is
// read, and when its Database window goes).
void FinishSchemaFileWrites();
