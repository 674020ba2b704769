#pragma once

#include "connections/GenericCnBuilder.h"
#include "connections/ui/CnBuilderDialog.h"

// Connect to a data source of any provider.
class dlgCnGeneric : public CnBuilderDialog {
    Q_OBJECT
public:
    explicit dlgCnGeneric(QWidget* owner = nullptr);

    // The new connection string (empty when every field is), or cnStr after Cancel.
    static QString GetCnStr(const QString& cnStr, QWidget* owner);

private:
    GenericCnBuilder mBuilder;
};
