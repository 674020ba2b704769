#pragma once

#include <QString>
#include <QByteArray>
#include <exception>

// The program's one error type. Database errors travel in it as well as the
// program's own messages, so every handler catches AppError and shows its
// description.
class AppError : public std::exception {
public:
    AppError(qint32 number, QString source, QString description, QString helpFile = {},
             qint32 helpContext = 0);

    qint32 number() const { return mNumber; }
    const QString& source() const { return mSource; }
    const QString& description() const { return mDescription; }
    const QString& helpFile() const { return mHelpFile; }
    qint32 helpContext() const { return mHelpContext; }

    const char* what() const noexcept override { return mWhat.constData(); }

private:
    qint32 mNumber;
    QString mSource;
    QString mDescription;
    QString mHelpFile;
    qint32 mHelpContext;
    QByteArray mWhat;
};

// Number of the program's own errors: application-defined base 0x80040000 + 513.
inline constexpr qint32 kAppErrorNumber = static_cast<qint32>(0x80040201u);
inline constexpr const char* kAppErrorSource = "Dorvex";

// Raises the program's own error with the given description.
[[noreturn]] void RaiseAppError(const QString& description);
