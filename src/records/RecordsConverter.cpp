#include "records/RecordsConverter.h"

#include "app/AppError.h"
#include "records/ConvertCellText.h"
#include "db/DataType.h"
#include "db/Recordset.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>

using Kind = db::ColumnStore::Kind;
using namespace ConvertText;

namespace {

constexpr char kCrLf[] = "\r\n";
// Records between two progress calls.
constexpr qint64 kProgressEvery = 256;
// Records converted once to size the buffer for all of them.
constexpr qint64 kSampleRecords = 64;

bool isSqlFormat(ConvertFormat f) {
    return f == ConvertFormat::InsertSql || f == ConvertFormat::SetSql;
}

char csvSeparator(ConvertFormat f) {
    return f == ConvertFormat::TabDelimited ? '\t' : ',';
}

// Separator between two values of a record.
const char* fieldSeparator(ConvertFormat f) {
    switch (f) {
        case ConvertFormat::Csv:
        case ConvertFormat::QuotedCsv:
        case ConvertFormat::Json:
        case ConvertFormat::JsonLines:
            return ",";
        case ConvertFormat::TabDelimited:
            return "\t";
        case ConvertFormat::InsertSql:
        case ConvertFormat::ArrayC:
            return ", ";
        default:
            return "";
    }
}

}  // namespace

RecordsConverter::RecordsConverter(const db::Recordset& records, db::SqlDialect dialect)
    : mRs(records.clone()), mDialect(dialect) {
    setColumns(-1, -1);
}

RecordsConverter::~RecordsConverter() = default;

void RecordsConverter::setColumns(int first, int last) {
    const int count = mRs->fieldCount();
    mFirst = first < 0 ? 0 : std::min(first, count - 1);
    mLast = last < 0 ? count - 1 : std::min(last, count - 1);
    if (mLast < mFirst)
        mLast = mFirst;
    mNames.clear();
    for (int i = mFirst; i <= mLast && i >= 0; ++i)
        mNames << mRs->fieldInfo(i).name.toUtf8();
}

void RecordsConverter::setRows(QList<qint64> bookmarks) {
    mRows = std::move(bookmarks);
}

qint64 RecordsConverter::total() const {
    return mRows.isEmpty() ? mRs->recordCount() : mRows.size();
}

QString RecordsConverter::progressMessage() const {
    return mRows.isEmpty() ? QStringLiteral("Converting all %1 records...").arg(total())
                           : QStringLiteral("Converting %1 selected records...").arg(total());
}

QString RecordsConverter::fieldName(int col) const {
    return mRs->fieldInfo(col).name;
}

int RecordsConverter::fieldType(int col) const {
    return mRs->fieldInfo(col).type;
}

RecordsConverter::Cell RecordsConverter::cell(qint64 bookmark, int col) {
    // Outside a run, asked afresh.
    const db::ColumnStore* store = mStore ? mStore : mRs->store();
    if ((!mStore || mHasEdits) && mRs->isEdited(bookmark, col)) {
        // A written-back value: stored on its own, read like any other cell.
        mEdited.emplace(1);
        const QVariant v = mRs->value(bookmark, col);
        if (v.isValid() && !v.isNull() && db::isDecimalType(fieldType(col)) &&
            v.typeId() == QMetaType::QString) {
            const QByteArray digits = v.toString().toUtf8();
            mEdited->appendDecimal(0, digits.constData(), digits.size());
        } else {
            mEdited->appendVariant(0, v);
        }
        mEdited->finishRow();
        store = &*mEdited;
        bookmark = 0;
        col = 0;
    }
    const Kind kind = store->isNull(bookmark, col) ? Kind::Empty : store->cellKind(bookmark, col);
    return {store, bookmark, col, kind};
}

QByteArrayView RecordsConverter::textOf(const Cell& c, char dateSeparator) {
    switch (c.kind) {
        case Kind::Text:
        case Kind::Decimal:
            return c.store->bytesAt(c.row, c.col);
        case Kind::Bytes:
            mScratch.clear();
            appendLatin1(mScratch, c.store->bytesAt(c.row, c.col));
            return mScratch.view();
        case Kind::Date:
            mScratch.clear();
            appendDate(mScratch, c.store->int64At(c.row, c.col));
            return mScratch.view();
        case Kind::Time:
            mScratch.clear();
            appendTime(mScratch, c.store->int64At(c.row, c.col));
            return mScratch.view();
        case Kind::DateTime:
            mScratch.clear();
            appendDateTime(mScratch, c.store->int64At(c.row, c.col), dateSeparator);
            return mScratch.view();
        default:
            return {};
    }
}

qint64 RecordsConverter::bookmarkOf(qint64 i) const {
    return mRows.isEmpty() ? mRs->bookmarkAt(i) : mRows[i];
}

void RecordsConverter::forEachRecord(const std::function<void(qint64 bookmark)>& visit) {
    mConverted = 0;
    mStore = mRs->store();
    mHasEdits = mRs->hasEdits();
    const qint64 n = total();
    bool go = true;
    for (qint64 i = 0; i < n && go; ++i) {
        visit(bookmarkOf(i));
        ++mConverted;
        if (mProgress && (mConverted % kProgressEvery == 0 || mConverted == n))
            go = mProgress(mConverted);
    }
}

QByteArray RecordsConverter::convert(ConvertFormat f) {
    mConverted = 0;
    if (f == ConvertFormat::Xlsx)
        RaiseAppError(QStringLiteral("An Excel workbook is written to a file, not to a text."));
    const qint64 n = mRs->recordCount() == 0 ? 0 : total();
    const bool severalColumns = mFirst != mLast;
    ConvertBuffer out;
    if (f == ConvertFormat::InsertSql) {
        QStringList columns;
        for (int i = mFirst; i <= mLast; ++i)
            columns << mDialect.quoteName(fieldName(i));
        mInsertPrefix = (QStringLiteral("INSERT INTO ") + mTable + QLatin1Char('(') +
                         columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES("))
                            .toUtf8();
    }

    // The frame before the records.
    switch (f) {
        case ConvertFormat::Csv:
        case ConvertFormat::QuotedCsv:
        case ConvertFormat::TabDelimited:
        case ConvertFormat::Markdown:
            writeHeader(f, out);
            break;
        case ConvertFormat::SetSql:
            out.append('(');
            break;
        case ConvertFormat::HtmlTable:
            out.append("<table border=\"1\">\r\n");
            writeHeader(f, out);
            break;
        case ConvertFormat::ArrayC:
            out.append(severalColumns ? "{\r\n" : "{");
            break;
        case ConvertFormat::Json:
            out.append(n == 0 ? "[" : "[\r\n");
            break;
        default:
            break;
    }

    // Between two records.
    const char* lineSeparator = "";
    switch (f) {
        case ConvertFormat::SetSql:
            lineSeparator = ", ";
            break;
        case ConvertFormat::HtmlTable:
            lineSeparator = kCrLf;
            break;
        case ConvertFormat::ArrayC:
            lineSeparator = severalColumns ? ",\r\n" : ", ";
            break;
        case ConvertFormat::Json:
            lineSeparator = ",\r\n";
            break;
        default:
            break;
    }
    const qsizetype separatorLength = static_cast<qsizetype>(std::strlen(lineSeparator));

    if (n > kSampleRecords) {
        // Room for every record at the size of a sample spread over them, so
        // that the text is never copied while it grows.
        mStore = mRs->store();
        mHasEdits = mRs->hasEdits();
        ConvertBuffer sample;
        for (qint64 k = 0; k < kSampleRecords; ++k)
            writeRecord(f, bookmarkOf(k * n / kSampleRecords), sample);
        const double perRecord =
            double(sample.size() + separatorLength * kSampleRecords) / kSampleRecords;
        out.reserve(static_cast<qsizetype>(out.size() + perRecord * 1.1 * n + 4096));
    }
    if (n > 0) {
        bool first = true;
        forEachRecord([&](qint64 bookmark) {
            if (!first)
                out.append(lineSeparator, separatorLength);
            first = false;
            writeRecord(f, bookmark, out);
        });
    }

    // The frame after the records.
    switch (f) {
        case ConvertFormat::SetSql:
            out.append(')');
            break;
        case ConvertFormat::HtmlTable:
            out.append("\r\n</table>\r\n");
            break;
        case ConvertFormat::ArrayC:
            out.append(severalColumns ? "\r\n}" : "}");
            break;
        case ConvertFormat::Json:
            out.append(n == 0 ? "]\r\n" : "\r\n]\r\n");
            break;
        default:
            break;
    }
    return out.take();
}

void RecordsConverter::writeHeader(ConvertFormat f, ConvertBuffer& out) const {
    switch (f) {
        case ConvertFormat::Csv:
        case ConvertFormat::QuotedCsv:
        case ConvertFormat::TabDelimited: {
            const char sep = csvSeparator(f);
            for (qsizetype i = 0; i < mNames.size(); ++i) {
                if (i > 0)
                    out.append(sep);
                if (needsCsvQuotes(mNames[i], sep))
                    appendCsvQuoted(mNames[i], out);
                else
                    out.append(mNames[i]);
            }
            out.append(kCrLf);
            break;
        }
        case ConvertFormat::HtmlTable:
            out.append("<tr>");
            for (const QByteArray& name : mNames) {
                out.append("<th>");
                appendHtmlEscaped(name, out);
                out.append("</th>");
            }
            out.append("</tr>\r\n");
            break;
        case ConvertFormat::Markdown:
            out.append('|');
            for (const QByteArray& name : mNames) {
                out.append(' ');
                appendMarkdownEscaped(name, out);
                out.append(" |");
            }
            out.append("\r\n|");
            for (qsizetype i = 0; i < mNames.size(); ++i)
                out.append(" --- |");
            out.append(kCrLf);
            break;
        default:
            break;
    }
}

void RecordsConverter::writeRecord(ConvertFormat f, qint64 bookmark, ConvertBuffer& out) {
    const int last = f == ConvertFormat::SetSql ? mFirst : mLast;
    const bool severalColumns = mFirst != mLast;
    switch (f) {
        case ConvertFormat::InsertSql:
            out.append(mInsertPrefix);
            break;
        case ConvertFormat::HtmlTable:
            out.append("<tr>");
            break;
        case ConvertFormat::ArrayC:
            if (severalColumns)
                out.append('{');
            break;
        case ConvertFormat::Json:
        case ConvertFormat::JsonLines:
            out.append('{');
            break;
        case ConvertFormat::Markdown:
            out.append('|');
            break;
        default:
            break;
    }
    const QByteArrayView sep(fieldSeparator(f));
    for (int i = mFirst; i <= last; ++i) {
        if (i > mFirst)
            out.append(sep);
        if (f == ConvertFormat::Json || f == ConvertFormat::JsonLines) {
            appendJsonString(mNames[i - mFirst], out);
            out.append(':');
        } else if (f == ConvertFormat::Markdown) {
            out.append(' ');
        }
        writeCell(f, cell(bookmark, i), out);
        if (f == ConvertFormat::Markdown)
            out.append(" |");
    }
    switch (f) {
        case ConvertFormat::Csv:
        case ConvertFormat::QuotedCsv:
        case ConvertFormat::TabDelimited:
        case ConvertFormat::Markdown:
            out.append(kCrLf);
            break;
        case ConvertFormat::InsertSql:
            out.append(")\r\n");
            break;
        case ConvertFormat::HtmlTable:
            out.append("</tr>");
            break;
        case ConvertFormat::ArrayC:
            if (severalColumns)
                out.append('}');
            break;
        case ConvertFormat::Json:
            out.append('}');
            break;
        case ConvertFormat::JsonLines:
            out.append("}\n");
            break;
        default:
            break;
    }
}

void RecordsConverter::writeCell(ConvertFormat f, const Cell& c, ConvertBuffer& out) {
    if (isSqlFormat(f)) {
        writeSqlValue(c, out);
        return;
    }
    if (f == ConvertFormat::Json || f == ConvertFormat::JsonLines) {
        writeJsonValue(c, out);
        return;
    }
    if (c.kind == Kind::Empty) {
        if (f == ConvertFormat::TabDelimited || f == ConvertFormat::ArrayC)
            out.append("NULL");
        else if (f == ConvertFormat::HtmlTable)
            out.append("<td></td>");
        return;
    }
    if (f == ConvertFormat::HtmlTable)
        out.append("<td>");
    switch (c.kind) {
        case Kind::Int64:
            appendInt(out, c.store->int64At(c.row, c.col));
            break;
        case Kind::Bool:
            out.append(c.store->int64At(c.row, c.col) ? '1' : '0');
            break;
        case Kind::Double:
            appendReal(out, c.store->doubleAt(c.row, c.col));
            break;
        case Kind::Decimal:
            out.append(c.store->bytesAt(c.row, c.col));
            break;
        default: {
            if (f == ConvertFormat::Markdown && c.kind == Kind::Bytes) {
                out.append("0x");
                appendHex(out, c.store->bytesAt(c.row, c.col));
                break;
            }
            const QByteArrayView t = textOf(c);
            switch (f) {
                case ConvertFormat::Csv:
                case ConvertFormat::TabDelimited:
                    if (needsCsvQuotes(t, csvSeparator(f)))
                        appendCsvQuoted(t, out);
                    else
                        out.append(t);
                    break;
                case ConvertFormat::QuotedCsv:
                    appendCsvQuoted(t, out);
                    break;
                case ConvertFormat::HtmlTable:
                    appendHtmlEscaped(t, out);
                    break;
                case ConvertFormat::ArrayC:
                    out.append('"');
                    appendCEscaped(t, out);
                    out.append('"');
                    break;
                case ConvertFormat::Markdown:
                    appendMarkdownEscaped(t, out);
                    break;
                default:
                    out.append(t);
            }
        }
    }
    if (f == ConvertFormat::HtmlTable)
        out.append("</td>");
}

void RecordsConverter::writeSqlValue(const Cell& c, ConvertBuffer& out) {
    switch (c.kind) {
        case Kind::Empty:
            out.append("NULL");
            break;
        case Kind::Int64:
            appendInt(out, c.store->int64At(c.row, c.col));
            break;
        case Kind::Bool:
            out.append(mDialect.booleanLiteral(c.store->int64At(c.row, c.col) != 0).toUtf8());
            break;
        case Kind::Double: {
            const double d = c.store->doubleAt(c.row, c.col);
            if (std::isfinite(d))
                appendReal(out, d);
            else
                out.append(mDialect.realLiteral(d).toUtf8());
            break;
        }
        case Kind::Decimal:
            out.append(mDialect.decimalLiteral(QString::fromUtf8(c.store->bytesAt(c.row, c.col)))
                           .toUtf8());
            break;
        case Kind::Bytes:
            out.append(
                mDialect.binaryLiteral(c.store->bytesAt(c.row, c.col).toByteArray()).toUtf8());
            break;
        default:
            out.append(mDialect.stringLiteral(QString::fromUtf8(textOf(c))).toUtf8());
    }
}

void RecordsConverter::writeJsonValue(const Cell& c, ConvertBuffer& out) {
    switch (c.kind) {
        case Kind::Empty:
            out.append("null");
            break;
        case Kind::Int64:
            appendInt(out, c.store->int64At(c.row, c.col));
            break;
        case Kind::Bool:
            out.append(c.store->int64At(c.row, c.col) ? "true" : "false");
            break;
        case Kind::Double: {
            // JSON has no NaN or infinities.
            const double d = c.store->doubleAt(c.row, c.col);
            if (std::isfinite(d))
                appendReal(out, d);
            else
                out.append("null");
            break;
        }
        case Kind::Decimal: {
            const QByteArrayView digits = c.store->bytesAt(c.row, c.col);
            if (isJsonNumber(digits))
                out.append(digits);
            else
                appendJsonString(digits, out);
            break;
        }
        case Kind::Bytes:
            mScratch.clear();
            appendBase64(mScratch, c.store->bytesAt(c.row, c.col));
            appendJsonString(mScratch.view(), out);
            break;
        default:
            appendJsonString(textOf(c, 'T'), out);
    }
}
