#pragma once

#include <gtest/gtest.h>
#include <QString>

#include <memory>

class frmMDI;
class frmMain;
class frmRecords;

// The frame's tests: a shown frame after its Form_Load, with its SQL window.
// The Database windows a test opened, the frame and the progress dialog end
// with the test.
class FrameTest : public ::testing::Test {
protected:
    FrameTest();
    ~FrameTest() override;
    void SetUp() override;
    void TearDown() override;

    // A Database window on a new SQLite database <caption>.db in the test
    // folder; withTable creates table t(id, v) with the rows 'one' and 'two'.
    frmRecords* addSqlite(const QString& caption, bool withTable);
    // A Database window on cn with that caption (the schema not loaded).
    frmRecords* connect(const QString& cn, const QString& caption);

    std::unique_ptr<frmMDI> frame;
    frmMain* sql = nullptr;
};
