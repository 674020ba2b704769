#pragma once

#include <QTreeView>

class SchemaModel;

// The schema browser: a tree of the open databases, their tables and the
// tables' fields, each with a check box and the picture of its kind. It
// shows a SchemaModel (the program-wide one unless given another) and
// expands or collapses a database node when the model asks.
class SchemaBrowser : public QTreeView {
    Q_OBJECT
public:
    explicit SchemaBrowser(QWidget* parent = nullptr, SchemaModel* model = nullptr);

    SchemaModel* schema() const { return mSchema; }

private:
    SchemaModel* mSchema;
};
