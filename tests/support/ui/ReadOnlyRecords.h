#pragma once

#include "WindowControls.h"
#include "query/ui/frmRecords.h"
#include "records/RecordsetModel.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>

// The Database window shows its records read-only, without the uniqueness
// warning and without Load or NULL for binary cells, and the status line
// gives the reason.
inline void ExpectRecordsReadOnly(const frmRecords& w, const QString& reason) {
    EXPECT_FALSE(w.model()->editable());
    EXPECT_TRUE(Control<QLabel>(&w, "lblWarning")->isHidden());
    EXPECT_FALSE(Control<QAction>(&w, "mnuBLOBLoad")->isEnabled());
    EXPECT_FALSE(Control<QAction>(&w, "mnuBLOBNull")->isEnabled());
    if (w.model()->rowCount() > 0 && w.model()->columnCount() > 0) {
        EXPECT_FALSE(w.model()->flags(w.model()->index(0, 0)) & Qt::ItemIsEditable);
    }
    EXPECT_TRUE(w.status().text.contains(reason)) << w.status().text.toStdString();
}

// The reason given for records of a view without a key.
inline QString ViewReadOnlyReason(const char* view) {
    return QStringLiteral("Read-only: the records come from the view '%1', which has no key")
        .arg(QString::fromUtf8(view));
}
