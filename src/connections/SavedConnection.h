#pragma once

#include <QString>
#include <cstdint>

// One saved connection: a row of the Connect dialog's list and an entry of the
// settings file. Colours are 0x00BBGGRR or 0x80000000 + a system colour index.
// group names the set of connections it is opened and closed with (Connect
// Group); empty for none.
struct SavedConnection {
    static constexpr std::uint32_t kDefaultBackColor = 0x80000005;  // window background
    static constexpr std::uint32_t kDefaultForeColor = 0x80000008;  // window text

    QString caption;
    QString connectionString;
    std::uint32_t backColor = kDefaultBackColor;
    std::uint32_t foreColor = kDefaultForeColor;
    QString group = {};

    bool operator==(const SavedConnection&) const = default;
};
