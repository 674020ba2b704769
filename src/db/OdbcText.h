#pragma once

#include <QString>

namespace db {

// A length a driver returned, kept within the buffer it was given.
inline qsizetype clampLength(qsizetype len, qsizetype max) {
    return len < 0 ? 0 : len > max ? max : len;
}

// Text the driver wrote as UTF-16 (SQLWCHAR).
inline QString fromWide(const void* p, qsizetype chars) {
    return QString::fromUtf16(static_cast<const char16_t*>(p), chars);
}

}  // namespace db
