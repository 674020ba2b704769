#include "records/XlsxConvert.h"

#include "app/AppError.h"
#include "db/DriverModule.h"

bool WriteRecordsXlsx(RecordsConverter& records, const QString& path) {
    using Writer = void (*)(RecordsConverter*, const QString*);
    QString failure;
    const auto writer = reinterpret_cast<Writer>(
        db::ModuleFunction(QStringLiteral(DORVEX_XLSX_MODULE), "DorvexWriteRecordsXlsx", &failure));
    if (!writer)
        RaiseAppError(QStringLiteral("The Excel workbook writer could not be loaded: ") + failure);
    writer(&records, &path);
    return true;
}
