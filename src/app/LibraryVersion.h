#pragma once

#include <QString>

// A library the program is built on, as the About box names it: its name,
// the version found at run time (empty when it has none to tell), its
// licence, and why it could not be asked (empty when it could).
struct LibraryVersion {
    QString name;
    QString version;
    QString licence;
    QString unavailable;
};
