#pragma once

#include <QTreeView>

class SchemaModel;

// The schema browser: a tree of the open databases, their tables and the
// tables' fields, each with a check box and the picture of its kind. It
// shows a SchemaModel (the program-wide one unless given another) and
// expands or collapses a database node when the model asks.
//
// Keys and mouse: F1 opens the browser's help page; F7 asks for the SQL
// window; Enter inverts the selected node's expanded state and asks to insert
// its name; a double click on the selected node asks to insert its name (the
// node keeps its state); the context-menu key (on key-up) and Shift+F10 ask
// for the selected node's menu near the tree's top-left corner; a right click selects the node
// under the pointer and asks for its menu there (nothing on empty space). The frame answers the
// requests.
class SchemaBrowser : public QTreeView {
    Q_OBJECT
public:
    explicit SchemaBrowser(QWidget* parent = nullptr, SchemaModel* model = nullptr);

    SchemaModel* schema() const { return mSchema; }

signals:
    void sqlWindowRequested();
    void insertNameRequested(const QModelIndex& node);
    // at: in the tree's coordinates.
    void menuRequested(const QModelIndex& node, const QPoint& at);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int first, int last) override;
    void rowsInserted(const QModelIndex& parent, int first, int last) override;

private:
    // The selected node's menu, asked for from the keyboard.
    void requestKeyMenu();

    SchemaModel* mSchema;
    // The database node being rebuilt (removed, then added again under its
    // key) while it or one of its nodes was selected: selected again.
    QString mRebuiltKey;
    QPoint mPressedAt;  // where the last button went down, in viewport coordinates
};
