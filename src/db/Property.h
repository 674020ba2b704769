#pragma once

#include <QString>
#include <QVariant>

namespace db {

// One named provider property ("Data Source Object Threading Model" = 1).
struct Property {
    QString name;
    QVariant value;
};

}  // namespace db
