#pragma once

#include <QString>

#include <string>
#include <vector>

// The program as a user has it, for the cases that run it from outside: a
// copy of its folder (hard links where the file system allows) and a home
// and XDG folders of its own, all in a folder the case owns (a temporary
// one), so it finds no settings of anyone's and writes none where a user
// would look.

// Copies the executable, its driver modules and its help from bin to target,
// without the settings the build folder may hold.
bool copyProgramFolder(const QString& bin, const QString& target);

// Makes root/home and the private runtime folder root/runtime.
bool makePrivateHome(const QString& root);

// The environment the program starts with: this one, with the display, the
// xcb platform, the home and the XDG folders of root replaced.
std::vector<std::string> programEnvironment(const std::string& display, const QString& root);
