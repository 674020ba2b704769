#pragma once

#include "connections/CnStrBuilder.h"

// An ODBC data source, named (DSN) or DSN-less (Driver and Server).
class OdbcCnBuilder : public CnStrBuilder {
public:
    bool isValid() const override;
    QString compose() const override;
    bool dsnMode() const { return !flag(QStringLiteral("optDSNless")); }
    void setDsnMode(bool dsn);

protected:
    void readBack(const CnStrPairs& pairs) override;
};
