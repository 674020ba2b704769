#include "schema/ui/SchemaBrowser.h"

#include "schema/SchemaModel.h"
#include "schema/ui/BrowserIcons.h"

#include <QStyledItemDelegate>

namespace {

// Gives every node the picture of its kind; the model itself knows no
// pictures.
class NodeDelegate : public QStyledItemDelegate {
public:
    explicit NodeDelegate(QObject* parent) : QStyledItemDelegate(parent) {
        for (SchemaNodeKind kind :
             {SchemaNodeKind::Database, SchemaNodeKind::Table, SchemaNodeKind::Field})
            mIcons[int(kind)] = BrowserNodeIcon(kind);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const int kind = index.data(SchemaModel::KindRole).toInt();
        if (kind >= 0 && kind < 3) {
            option->icon = mIcons[kind];
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->decorationSize =
                option->decorationSize.isValid() ? option->decorationSize : QSize(16, 16);
        }
    }

private:
    QIcon mIcons[3];
};

}  // namespace

SchemaBrowser::SchemaBrowser(QWidget* parent, SchemaModel* model)
    : QTreeView(parent), mSchema(model ? model : &schemaModel()) {
    setObjectName(QStringLiteral("trvBrowser"));
    setAccessibleName(QStringLiteral("Schema browser"));
    setHeaderHidden(true);
    // Every row has the same height: a tree of a few hundred thousand
    // fields lays out without measuring each.
    setUniformRowHeights(true);
    setItemDelegate(new NodeDelegate(this));
    setModel(mSchema);
    connect(mSchema, &SchemaModel::expandRequested, this,
            [this](const QModelIndex& index, bool expanded) { setExpanded(index, expanded); });
}
