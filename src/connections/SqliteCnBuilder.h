#pragma once

#include "connections/CnStrBuilder.h"

// An SQLite database file through the program's own SQLite driver.
class SqliteCnBuilder : public CnStrBuilder {
public:
    bool isValid() const override;
    QString compose() const override;

protected:
    void readBack(const CnStrPairs& pairs) override;
};
