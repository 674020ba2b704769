#pragma once

#include "db/Connection.h"
#include "db/Recordset.h"
#include "records/RecordEditor.h"
#include "records/RecordsetModel.h"

#include <QString>
#include <memory>

// The records of a statement opened editable (optimistic locking, as the
// Database window opens them once unlocked), shown in a grid model with its
// editor. The model and the editor go before the records.
struct EditableRecords {
    EditableRecords(db::Connection& cn, const QString& sql, bool editable = true) {
        rs->setSource(sql);
        rs->setActiveConnection(&cn);
        rs->setCursorType(db::Recordset::adOpenStatic);
        rs->setLockType(editable ? db::Recordset::adLockOptimistic : db::Recordset::adLockReadOnly);
        rs->open(db::Recordset::adCmdText);
        model.setEditable(editable);
        model.setRecordset(rs.get());
    }

    // The text the grid shows in a cell.
    QString cell(int row, int column) const {
        return model.data(model.index(row, column)).toString();
    }
    // Sets a cell as the grid's editor does when the user types it.
    bool type(int row, int column, const QString& text) {
        return model.setData(model.index(row, column), text);
    }

    std::unique_ptr<db::Recordset> rs = std::make_unique<db::Recordset>();
    RecordsetModel model;
    RecordEditor editor{model};
};
