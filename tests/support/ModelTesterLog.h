#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects what QAbstractItemModelTester reports, so that a broken model
// contract fails the test instead of only printing a warning.
class ModelTesterLog {
public:
    ModelTesterLog() {
        sLog = this;
        mPrevious = qInstallMessageHandler(&ModelTesterLog::handle);
    }
    ~ModelTesterLog() {
        qInstallMessageHandler(mPrevious);
        sLog = nullptr;
    }
    const QStringList& failures() const { return mFailures; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (sLog && context.category && qstrcmp(context.category, "qt.modeltest") == 0 &&
            type != QtDebugMsg && type != QtInfoMsg)
            sLog->mFailures.append(text);
        else if (sLog && sLog->mPrevious)
            sLog->mPrevious(type, context, text);
    }

    static inline ModelTesterLog* sLog = nullptr;
    QtMessageHandler mPrevious = nullptr;
    QStringList mFailures;
};
