#pragma once

#include "schema/SchemaNaming.h"

#include <QString>

class SchemaModel;

namespace db {
class Connection;
}

// The browser's "Load Schema from XML..." (load) and "Save Schema to XML..."
// on the database node under key of the connection cnStr: the file dialog
// opens on the connection's schema file in the schema folder (or
// *.schema.xml when it has none); the chosen file is read into the node or
// the node written to it, each error shown in a message box. Cancel does
// nothing.
void SchemaXmlCommand(bool load, SchemaModel& model, const QString& key, const QString& cnStr,
                      const SchemaNaming& naming);

// The same on the connection's node, named as the connection names its tables.
void SchemaXmlCommand(bool load, SchemaModel& model, const QString& key, db::Connection& cn);
