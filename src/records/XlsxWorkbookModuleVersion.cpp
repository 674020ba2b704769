// The workbook module's answer to the About box: the libxlsxwriter it runs on.
#include <QString>

#include <xlsxwriter.h>

extern "C" Q_DECL_EXPORT void DorvexXlsxClientVersion(QString* version) {
    *version = QString::fromLatin1(lxw_version());
}
