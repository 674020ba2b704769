/*
 * Builds the error that carries its description both as a QString and as UTF-8 bytes, so the
 * pointer from what() lives as long as the error.
 */
#include "app/AppError.h"

AppError::AppError(qint32 number, QString source, QString description, QString helpFile,
                   qint32 helpContext)
    : mNumber(number),
      mSource(std::move(source)),
      mDescription(std::move(description)),
      mHelpFile(std::move(helpFile)),
      mHelpContext(helpContext),
      mWhat(mDescription.toUtf8()) {}

void RaiseAppError(const QString& description) {
    throw AppError(kAppErrorNumber, QString::fromLatin1(kAppErrorSource), description);
}
