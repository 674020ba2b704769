#pragma once

#include "connections/SavedConnection.h"

#include <QString>
#include <cstdint>

// What the Connect dialog hands to a new Database window's Connect.
struct ConnectRequest {
    QString cnStr;
    QString user;
    QString password;  // kept in memory only
    QString caption;
    // The saved connection's group, if any: Close Group closes the window with it.
    QString group;
    bool loadSchema = false;
    // The colour sample: background and text of the window's records grid.
    std::uint32_t backColor = SavedConnection::kDefaultBackColor;
    std::uint32_t foreColor = SavedConnection::kDefaultForeColor;
};
