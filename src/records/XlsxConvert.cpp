#include "records/XlsxConvert.h"

#include "app/AppError.h"
#include "app/AtomicSave.h"
#include "db/DriverModule.h"
#include "records/RecordsConverter.h"

#include <QFile>
#include <QTemporaryDir>

bool WriteRecordsXlsx(RecordsConverter& records, const QString& path) {
    using Writer = void (*)(RecordsConverter*, const QString*);
    QString failure;
    const auto writer = reinterpret_cast<Writer>(
        db::ModuleFunction(QStringLiteral(DORVEX_XLSX_MODULE), "DorvexWriteRecordsXlsx", &failure));
    if (!writer)
        RaiseAppError(QStringLiteral("The Excel workbook writer could not be loaded: ") + failure);
    // The library writes the workbook to a file of its own naming; it is made
    // in a temporary folder and takes the chosen file's place whole, so that
    // a value that does not fit, a failure or a Cancel leaves the file that
    // was there, and no part of a workbook anywhere.
    QTemporaryDir folder;
    if (!folder.isValid())
        RaiseAppError(QStringLiteral("The workbook %1 cannot be created.").arg(path));
    const QString made = folder.filePath(QStringLiteral("workbook.xlsx"));
    writer(&records, &made);
    if (!records.complete())
        return false;
    QFile workbook(made);
    const qint64 size = workbook.size();
    const uchar* bytes = workbook.open(QIODevice::ReadOnly) ? workbook.map(0, size) : nullptr;
    if (!bytes)
        RaiseAppError(QStringLiteral("The workbook %1 cannot be created.").arg(path));
    SaveFileAtomically(path, QByteArrayView(bytes, size));
    return true;
}
