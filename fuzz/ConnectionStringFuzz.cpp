// Reads generated connection strings the way the program does, and checks
// that the texts it writes to files and captions hold no secret.
#include "connections/ConnectionString.h"
#include "db/ConnectionParams.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

// No piece of the text, read again, may name a secret.
void requireNoSecret(const QString& text) {
    for (const db::ConnectionParams::Piece& piece : db::ConnectionParams::split(text)) {
        if (db::ConnectionParams::isSecretKey(piece.key) && !piece.value.isEmpty() &&
            piece.value != QLatin1String("****"))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const db::ConnectionParams params(text);
    (void)params.toString();
    (void)GetCnStrValue(ParseCnStr(text), {QStringLiteral("Password"), QStringLiteral("PWD")});
    requireNoSecret(StripCnStrPasswords(text));
    requireNoSecret(MaskCnStrPasswords(text));
    return 0;
}
