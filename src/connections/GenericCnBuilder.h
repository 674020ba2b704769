#pragma once

#include "connections/CnStrBuilder.h"

// Any provider: provider name, data source, catalog, user and password.
class GenericCnBuilder : public CnStrBuilder {
public:
    // The providers offered: the classic four (the third is the Jet provider
    // found at start-up) and the program's own native providers.
    static QStringList providerItems();

    bool isValid() const override { return true; }
    QString compose() const override;

protected:
    void readBack(const CnStrPairs& pairs) override;
};
