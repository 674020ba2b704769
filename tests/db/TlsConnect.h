#pragma once

#include "app/AppError.h"
#include "db/Connection.h"
#include "db/Properties.h"
#include "db/Recordset.h"
#include "db/TlsProperties.h"

#include <memory>

// What the TLS tests ask of a connection attempt.
namespace TlsConnect {

// The description of the connect's refusal, or empty when the connection
// opened (then handed to *opened, when given).
inline QString refusal(const QString& cnStr, std::unique_ptr<db::Connection>* opened = nullptr) {
    auto cn = std::make_unique<db::Connection>();
    cn->setConnectionString(cnStr);
    try {
        cn->open();
    } catch (const AppError& e) {
        return e.description();
    }
    if (opened)
        *opened = std::move(cn);
    return {};
}

// A connection property as text ("Encrypted", "TLS Protocol", ...).
inline QString property(const db::Connection& cn, const char* name) {
    return cn.properties().value(QString::fromLatin1(name)).toString();
}

}  // namespace TlsConnect
