#pragma once

#include "db/ColumnStore.h"
#include "db/SqlDialect.h"
#include "records/ConvertCellText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// One cell as stored: the store and row to read it from, and its kind
// (Kind::Empty for NULL).
struct ConvertCell {
    const db::ColumnStore* store;
    qint64 row;
    int col;
    db::ColumnStore::Kind kind;
};

// What a format's writer knows of a conversion before the first record.
struct ConvertSetup {
    QStringList fieldNames;   // the column range's field names
    QList<QByteArray> names;  // the same in UTF-8
    db::SqlDialect dialect;   // the engine the records come from
    QString table;            // INSERT's table, spelled for the dialect
    qint64 records = 0;       // to be converted; 0: the frame alone
};

// One text format of the Records menu: how the converter's walk over the
// records becomes text. The converter calls header, then for each record
// recordStart, cell for each column (with fieldSeparator between two cells),
// recordEnd, with recordSeparator between two records, and footer last.
//
// A writer is a few small steps over cells read straight from the column
// store into one UTF-8 buffer: the CSV formats run over millions of cells.
class ConvertWriter {
public:
    explicit ConvertWriter(const ConvertSetup& setup) : mSetup(setup) {}
    virtual ~ConvertWriter();
    ConvertWriter(const ConvertWriter&) = delete;
    ConvertWriter& operator=(const ConvertWriter&) = delete;

    virtual void header(ConvertText::ConvertBuffer&) {}
    virtual void recordStart(ConvertText::ConvertBuffer&) {}
    // The cell of the index-th column of the range (counted from 0).
    virtual void cell(int index, const ConvertCell& c, ConvertText::ConvertBuffer& out) = 0;
    virtual void recordEnd(ConvertText::ConvertBuffer&) {}
    virtual void footer(ConvertText::ConvertBuffer&) {}

    const QByteArray& fieldSeparator() const { return mFieldSeparator; }
    const QByteArray& recordSeparator() const { return mRecordSeparator; }
    // Only the range's first column is written (a value set).
    bool firstColumnOnly() const { return mFirstColumnOnly; }

protected:
    // Numbers and Booleans as plain text (1 and 0), exact decimals as their
    // digits; false, with nothing written, for other kinds.
    static bool appendNumber(const ConvertCell& c, ConvertText::ConvertBuffer& out);
    // The text form of a text, date or binary cell (binary read as Latin-1);
    // valid until the next call.
    QByteArrayView textOf(const ConvertCell& c, char dateSeparator = ' ');
    // The cell as the dialect's SQL literal.
    void appendSqlValue(const ConvertCell& c, ConvertText::ConvertBuffer& out);

    const ConvertSetup& mSetup;
    QByteArray mFieldSeparator;
    QByteArray mRecordSeparator;
    bool mFirstColumnOnly = false;
    ConvertText::ConvertBuffer mScratch;
};

using ConvertWriterFactory = std::unique_ptr<ConvertWriter> (*)(const ConvertSetup&);
