#pragma once

#include "connections/CnStrBuilder.h"

// A SQL Server database through its OLE DB provider.
class SqlServerCnBuilder : public CnStrBuilder {
public:
    // The network libraries offered: an 8-character code, a space, a description.
    static QStringList netLibItems();

    bool isValid() const override;
    QString compose() const override;

protected:
    void readBack(const CnStrPairs& pairs) override;
};
