#pragma once

#include "ScriptedPrompter.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "records/RecordEditor.h"
#include "records/RecordsetModel.h"

#include <gtest/gtest.h>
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

// Tests of the editing on a database server: records shown through one
// connection, the database read back through another.
class EditedRecordsTest : public ::testing::Test {
protected:
    void openConnections(const QString& cnStr) {
        cn.setConnectionString(cnStr);
        cn.open();
        check.setConnectionString(cnStr);
        check.open();
    }
    void TearDown() override {
        shown.reset();
        for (db::Connection* c : {&cn, &check})
            if (c->state() != db::Connection::adStateClosed)
                c->close();
    }

    EditableRecords& show(const QString& sql) {
        shown.reset();
        shown = std::make_unique<EditableRecords>(cn, sql);
        return *shown;
    }
    RecordEditor& editor() { return shown->editor; }
    // One value read through the other connection, as text.
    QString scalar(const QString& sql) {
        auto rs = check.execute(sql);
        return rs->eof() ? QStringLiteral("<none>") : rs->currentValue(0).toString();
    }
    // Sets a cell as the grid's editor does; the refusal's message if any.
    void edit(int row, int col, const QString& text) {
        ASSERT_TRUE(shown->type(row, col, text))
            << (scripted().prompts().empty() ? std::string()
                                             : scripted().last().text.toStdString());
    }

    db::Connection cn, check;
    std::unique_ptr<EditableRecords> shown;
};
