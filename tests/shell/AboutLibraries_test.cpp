// The About box's list of libraries: each asked at run time, from the
// modules the build made.
#include "shell/AboutLibraries.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

namespace {

TEST(AboutLibraries, EveryLibraryTellsItsVersionAndLicence) {
    const QList<LibraryVersion> libraries = AboutLibraries();
    ASSERT_EQ(libraries.size(), 6);
    EXPECT_EQ(libraries[0].name, QStringLiteral("Qt"));
    EXPECT_EQ(libraries[0].version, QString::fromLatin1(qVersion()));
    static const QRegularExpression numbered(QStringLiteral(R"(^\d+\.\d+)"));
    // Qt, SQLite, libpq, unixODBC and libxlsxwriter each have a number.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(libraries[i].name.toStdString());
        EXPECT_TRUE(libraries[i].unavailable.isEmpty()) << libraries[i].unavailable.toStdString();
        EXPECT_TRUE(numbered.match(libraries[i].version).hasMatch())
            << libraries[i].version.toStdString();
    }
    for (const LibraryVersion& l : libraries)
        EXPECT_FALSE(l.licence.isEmpty()) << l.name.toStdString();
}

TEST(AboutLibraries, ALineNamesVersionAndLicenceOrWhyNot) {
    EXPECT_EQ(AboutLibraryLine({"SQLite", "3.40.1", "public domain", {}}),
              QStringLiteral("SQLite 3.40.1 (public domain)"));
    EXPECT_EQ(AboutLibraryLine({"QtKeychain", {}, "BSD 3-Clause", {}}),
              QStringLiteral("QtKeychain (BSD 3-Clause)"));
    EXPECT_EQ(AboutLibraryLine({"libpq", {}, "PostgreSQL Licence", "libpq.so.5: not found"}),
              QStringLiteral("libpq: not available (libpq.so.5: not found)"));
}

}  // namespace
