/*
 * Runs the virtual steps in order: begin parses and reads back, accept validates before composing.
 */
#include "connections/CnStrBuilder.h"

#include "connections/ConnectionString.h"

void CnStrBuilder::begin(const QString& cnStr) {
    mCnStr = cnStr;
    mFields.clear();
    readBack(ParseCnStr(cnStr));
}

bool CnStrBuilder::accept() {
    if (!isValid())
        return false;
    mCnStr = compose();
    return true;
}
