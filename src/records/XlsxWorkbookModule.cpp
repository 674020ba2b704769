// The Excel workbook writer: a module of its own, linked to libxlsxwriter
// (with zlib, minizip and libcrypto), opened on the first workbook export
// (records/XlsxConvert.cpp), so the program starts without them. It takes the
// converter and the program's error from the program that opens it.
#include "app/AppError.h"
#include "records/ConvertCellText.h"
#include "records/RecordsConverter.h"

#include <xlsxwriter.h>

#include <cmath>

using Kind = db::ColumnStore::Kind;

namespace {

constexpr qint64 kMaxRows = 1048576;  // a worksheet's rows, the header's included
constexpr qint64 kMaxCellText = 32767;
constexpr double kMsecsPerDay = 86400000.0;
// Day 0 of the 1900 date system is 1899-12-30 for every date after February 1900.
constexpr qint64 kSerialOfEpoch = 25569;
constexpr qint64 kFirstSerialDay = 61 - kSerialOfEpoch;  // 1900-03-01
constexpr double kExactIntegers = 9007199254740992.0;    // 2^53

[[noreturn]] void raise(lxw_error e) {
    RaiseAppError(QStringLiteral("The workbook cannot be written: %1.")
                      .arg(QString::fromUtf8(lxw_strerror(e))));
}

void check(lxw_error e) {
    if (e != LXW_NO_ERROR)
        raise(e);
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// True when the text at i reads as a worksheet's character escape, _xHHHH_.
bool isEscapeAt(QByteArrayView t, qsizetype i) {
    return i + 6 < t.size() && t[i] == '_' && t[i + 1] == 'x' && isHex(t[i + 2]) &&
           isHex(t[i + 3]) && isHex(t[i + 4]) && isHex(t[i + 5]) && t[i + 6] == '_';
}

// The text as a worksheet cell holds it, ended by a NUL for the library: a
// NUL in it as _x0000_ (the library would end the text there; it escapes the
// other control characters itself), and a text that reads as such an escape
// with its "_" escaped (_x005F_), so that it reads back as written.
QByteArray cellText(QByteArrayView t) {
    QByteArray out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == '\0')
            out.append("_x0000_");
        else if (isEscapeAt(t, i))
            out.append("_x005F_");
        else
            out.append(t[i]);
    }
    return out;
}

// Closes the workbook when it is left by an error.
struct WorkbookGuard {
    lxw_workbook* wb;
    ~WorkbookGuard() {
        if (wb)
            workbook_close(wb);
    }
};

}  // namespace

extern "C" Q_DECL_EXPORT void DorvexWriteRecordsXlsx(RecordsConverter* converter,
                                                     const QString* workbookPath) {
    RecordsConverter& records = *converter;
    const QString& path = *workbookPath;
    if (records.total() + 1 > kMaxRows)
        RaiseAppError(QStringLiteral("A worksheet holds at most %1 records; %2 are to be written.")
                          .arg(kMaxRows - 1)
                          .arg(records.total()));
    const QByteArray file = path.toUtf8();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // rows go to a temporary file as they are written
    WorkbookGuard guard{workbook_new_opt(file.constData(), &options)};
    if (!guard.wb)
        RaiseAppError(QStringLiteral("The workbook %1 cannot be created.").arg(path));
    lxw_worksheet* ws = workbook_add_worksheet(guard.wb, nullptr);
    lxw_format* bold = workbook_add_format(guard.wb);
    format_set_bold(bold);
    lxw_format* dateFormat = workbook_add_format(guard.wb);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    lxw_format* timeFormat = workbook_add_format(guard.wb);
    format_set_num_format(timeFormat, "hh:mm:ss");
    lxw_format* dateTimeFormat = workbook_add_format(guard.wb);
    format_set_num_format(dateTimeFormat, "yyyy-mm-dd hh:mm:ss");

    const int first = records.firstColumn();
    const int last = records.lastColumn();
    for (int c = first; c <= last; ++c)
        check(worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c - first),
                                     cellText(records.fieldName(c).toUtf8()).constData(), bold));

    lxw_row_t row = 0;
    ConvertText::ConvertBuffer buffer;
    const auto writeText = [&](lxw_col_t col, QByteArrayView t, int field) {
        if (QString::fromUtf8(t).size() > kMaxCellText)
            RaiseAppError(QStringLiteral("The value of %1 in record %2 is longer than the %3 "
                                         "characters a worksheet cell holds.")
                              .arg(records.fieldName(field))
                              .arg(row)
                              .arg(kMaxCellText));
        check(worksheet_write_string(ws, row, col, cellText(t).constData(), nullptr));
    };
    records.forEachRecord([&](qint64 bookmark) {
        ++row;
        for (int c = first; c <= last; ++c) {
            const RecordsConverter::Cell cell = records.cell(bookmark, c);
            const auto col = static_cast<lxw_col_t>(c - first);
            const db::ColumnStore& s = *cell.store;
            switch (cell.kind) {
                case Kind::Empty:
                    break;
                case Kind::Bool:
                    check(worksheet_write_boolean(ws, row, col, s.int64At(cell.row, cell.col) != 0,
                                                  nullptr));
                    break;
                case Kind::Int64: {
                    const qint64 v = s.int64At(cell.row, cell.col);
                    if (std::fabs(double(v)) < kExactIntegers) {
                        check(worksheet_write_number(ws, row, col, double(v), nullptr));
                    } else {
                        // Beyond the integers a worksheet number holds exactly.
                        buffer.clear();
                        ConvertText::appendInt(buffer, v);
                        writeText(col, buffer.view(), c);
                    }
                    break;
                }
                case Kind::Double: {
                    const double d = s.doubleAt(cell.row, cell.col);
                    if (std::isfinite(d)) {
                        check(worksheet_write_number(ws, row, col, d, nullptr));
                    } else {
                        buffer.clear();
                        ConvertText::appendReal(buffer, d);
                        writeText(col, buffer.view(), c);
                    }
                    break;
                }
                case Kind::Decimal: {
                    const QByteArray digits = s.bytesAt(cell.row, cell.col).toByteArray();
                    bool ok = false;
                    const double d = digits.toDouble(&ok);
                    if (ok && std::isfinite(d))
                        check(worksheet_write_number(ws, row, col, d, nullptr));
                    else
                        writeText(col, digits, c);
                    break;
                }
                case Kind::Date:
                case Kind::DateTime: {
                    const bool isDate = cell.kind == Kind::Date;
                    const qint64 v = s.int64At(cell.row, cell.col);
                    const double days = isDate ? double(v) : double(v) / kMsecsPerDay;
                    if (std::floor(days) >= kFirstSerialDay) {
                        check(worksheet_write_number(ws, row, col, days + kSerialOfEpoch,
                                                     isDate ? dateFormat : dateTimeFormat));
                    } else {
                        // Before the worksheet's calendar: the date as text.
                        buffer.clear();
                        if (isDate)
                            ConvertText::appendDate(buffer, v);
                        else
                            ConvertText::appendDateTime(buffer, v);
                        writeText(col, buffer.view(), c);
                    }
                    break;
                }
                case Kind::Time:
                    check(worksheet_write_number(
                        ws, row, col, double(s.int64At(cell.row, cell.col)) / kMsecsPerDay,
                        timeFormat));
                    break;
                case Kind::Bytes:
                    buffer.clear();
                    buffer.append("0x");
                    ConvertText::appendHex(buffer, s.bytesAt(cell.row, cell.col));
                    writeText(col, buffer.view(), c);
                    break;
                default:
                    writeText(col, s.bytesAt(cell.row, cell.col), c);
            }
        }
    });
    lxw_workbook* wb = guard.wb;
    guard.wb = nullptr;
    check(workbook_close(wb));
}
