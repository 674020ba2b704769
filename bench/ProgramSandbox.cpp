/*
 * Builds a self-contained place for the program to run in: its files are linked or copied into a
 * target folder, private home and runtime folders are made, and an environment is composed that
 * points to them. The environment merely names the folders under root, so makePrivateHome must be
 * called with the same root before the program starts.
 */
#include "ProgramSandbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

// A hard link of from at to, or a copy where linking is not possible.
bool linkOrCopy(const QString& from, const QString& to) {
    // link fails across file systems, among other cases, and the copy takes over. A linked file
    // shares its content with the original, so writing into it in place would change the build's
    // file too.
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    return QFile::copy(from, to) && QFile::setPermissions(to, QFile(from).permissions());
}

}  // namespace

bool copyProgramFolder(const QString& bin, const QString& target) {
    if (!QDir().mkpath(target))
        return false;
    QStringList files{QStringLiteral("dorvex")};
    // Files are picked by name, so anything else in the bin folder, such as settings, stays
    // behind.
    files += QDir(bin).entryList({QStringLiteral("libdorvex_*.so")}, QDir::Files);
    for (const QString& f : files) {
        if (!linkOrCopy(bin + u'/' + f, target + u'/' + f))
            return false;
    }
    const QString help = bin + QStringLiteral("/Dorvex.help");
    QDirIterator it(help, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to =
            target + QStringLiteral("/Dorvex.help/") + QDir(help).relativeFilePath(from);
        if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !linkOrCopy(from, to))
            return false;
    }
    return true;
}

bool makePrivateHome(const QString& root) {
    // The runtime folder is restricted to its owner, as the XDG rules demand of XDG_RUNTIME_DIR.
    return QDir().mkpath(root + QStringLiteral("/home")) &&
           QDir().mkpath(root + QStringLiteral("/runtime")) &&
           QFile::setPermissions(root + QStringLiteral("/runtime"),
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

std::vector<std::string> programEnvironment(const std::string& display, const QString& root) {
    // These are prefixes: "HOME=" leaves a variable like HOMEPAGE alone, while "XDG_" drops the
    // whole family. Old entries are removed because a lookup could otherwise find them ahead of
    // the ones appended below.
    const std::vector<std::string> replaced{
        "DISPLAY=", "WAYLAND_DISPLAY=", "XAUTHORITY=", "QT_QPA_PLATFORM=", "HOME=", "XDG_"};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        bool keep = true;
        for (const std::string& r : replaced)
            keep = keep && std::strncmp(*e, r.c_str(), r.size()) != 0;
        if (keep)
            env.emplace_back(*e);
    }
    const std::string r = QFile::encodeName(root).toStdString();
    env.push_back("DISPLAY=" + display);
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("HOME=" + r + "/home");
    env.push_back("XDG_CONFIG_HOME=" + r + "/home/.config");
    env.push_back("XDG_DATA_HOME=" + r + "/home/.local/share");
    env.push_back("XDG_CACHE_HOME=" + r + "/home/.cache");
    env.push_back("XDG_STATE_HOME=" + r + "/home/.local/state");
    env.push_back("XDG_RUNTIME_DIR=" + r + "/runtime");
    // Where no session bus runs, none is named, as the program does for
    // itself: a plain Qt program would launch one (dbus-launch) at every
    // start, which costs it the launch and outlives it.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        env.push_back("DBUS_SESSION_BUS_ADDRESS=disabled:");
    return env;
}
