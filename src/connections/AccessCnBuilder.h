#pragma once

#include "connections/CnStrBuilder.h"

// An Access database file through the Jet provider.
class AccessCnBuilder : public CnStrBuilder {
public:
    bool isValid() const override;
    QString compose() const override;

protected:
    void readBack(const CnStrPairs& pairs) override;
};
