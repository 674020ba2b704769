// The folders of src/ are layers: they include each other without a circle
// (each ui/ folder counted apart from its folder), the ground floor (app/)
// includes nothing above it, and no window reaches into the data layer's
// connection, records or row writer. Read from the source tree itself, so a
// change that breaks a layer fails here rather than in a later review.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <map>
#include <set>

namespace {

const QString kSourceRoot = QStringLiteral(DORVEX_SOURCE_DIR "/src");

struct Include {
    QString file;    // relative to src/
    QString target;  // as written, resolved relative to src/
};

// The folder of a path relative to src/ ("query/ui/frmRecords.cpp" -> "query/ui").
QString folderOf(const QString& relative) {
    const int slash = relative.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral(".") : relative.left(slash);
}

// Every quoted include of the program's own files.
QList<Include> programIncludes() {
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    const QDir root(kSourceRoot);
    QList<Include> found;
    QDirIterator it(kSourceRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        const QString relative = root.relativeFilePath(path);
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const QString written = m.next().captured(1);
            // Program headers are named from src/; a bare name is a sibling.
            QString target = written;
            if (!root.exists(target))
                target = QDir::cleanPath(folderOf(relative) + QLatin1Char('/') + written);
            if (root.exists(target))
                found.append({relative, target});
        }
    }
    return found;
}

using Graph = std::map<QString, std::set<QString>>;

Graph folderGraph(const QList<Include>& includes) {
    Graph graph;
    for (const Include& i : includes) {
        const QString from = folderOf(i.file);
        const QString to = folderOf(i.target);
        if (from != to)
            graph[from].insert(to);
    }
    return graph;
}

bool reaches(const Graph& graph, const QString& from, const QString& to) {
    std::set<QString> seen;
    QStringList open{from};
    while (!open.isEmpty()) {
        const QString at = open.takeLast();
        if (at == to)
            return true;
        const auto next = graph.find(at);
        if (next == graph.end())
            continue;
        for (const QString& n : next->second)
            if (seen.insert(n).second)
                open.append(n);
    }
    return false;
}

TEST(SourceLayers, TheSourceTreeIsRead) {
    // A wrong root would make every other case pass vacuously.
    EXPECT_GT(programIncludes().size(), 500);
}

TEST(SourceLayers, FoldersIncludeEachOtherWithoutACircle) {
    const QList<Include> includes = programIncludes();
    const Graph graph = folderGraph(includes);
    QStringList circles;
    for (const Include& i : includes) {
        const QString from = folderOf(i.file);
        const QString to = folderOf(i.target);
        if (from != to && reaches(graph, to, from))
            circles.append(i.file + QStringLiteral(" -> ") + i.target);
    }
    EXPECT_TRUE(circles.isEmpty()) << circles.join(QLatin1Char('\n')).toStdString();
}

TEST(SourceLayers, TheGroundFloorIncludesNothingAboveIt) {
    QStringList upward;
    for (const Include& i : programIncludes())
        if (i.file.startsWith(QLatin1String("app/")) && !i.target.startsWith(QLatin1String("app/")))
            upward.append(i.file + QStringLiteral(" -> ") + i.target);
    EXPECT_TRUE(upward.isEmpty()) << upward.join(QLatin1Char('\n')).toStdString();
}

TEST(SourceLayers, NoWindowIncludesTheDataLayersConnectionRecordsOrWriter) {
    const QStringList dataLayer{QStringLiteral("db/Connection.h"), QStringLiteral("db/Recordset.h"),
                                QStringLiteral("db/RowWriter.h")};
    QStringList reaching;
    for (const Include& i : programIncludes())
        if ((i.file.contains(QLatin1String("/ui/")) ||
             i.file.startsWith(QLatin1String("shell/"))) &&
            dataLayer.contains(i.target))
            reaching.append(i.file + QStringLiteral(" -> ") + i.target);
    EXPECT_TRUE(reaching.isEmpty()) << reaching.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
