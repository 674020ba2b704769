#include "editor/FileLineEnds.h"

#include <QHash>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Characters the editor starts a new paragraph at, besides CR and LF.
bool isParagraphBreak(QChar c) {
    return c == QChar::ParagraphSeparator || c == QChar(0xfdd0) || c == QChar(0xfdd1);
}

using Pairs = std::vector<std::pair<int, int>>;

// The longest common subsequence of a and b as index pairs, by Myers'
// difference algorithm: time (n + m) times the number of differences. More
// than maxD differences give no pairs at all: the caller then treats the lines
// as new, which costs only their line ends.
Pairs commonLines(const int* a, int n, const int* b, int m, int maxD) {
    Pairs out;
    const int limit = std::min(n + m, maxD);
    std::vector<int> v(static_cast<size_t>(2 * limit + 3), 0);
    auto V = [&](int k) -> int& { return v[static_cast<size_t>(k + limit + 1)]; };
    std::vector<std::vector<int>> trace;  // trace[d][k + d]: V(k) after step d
    int found = -1;
    for (int d = 0; d <= limit && found < 0; ++d) {
        for (int k = -d; k <= d; k += 2) {
            int x = (k == -d || (k != d && V(k - 1) < V(k + 1))) ? V(k + 1) : V(k - 1) + 1;
            int y = x - k;
            while (x < n && y < m && a[x] == b[y]) {
                ++x;
                ++y;
            }
            V(k) = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
        trace.emplace_back(v.begin() + (limit + 1 - d), v.begin() + (limit + 2 + d));
    }
    if (found < 0)
        return out;
    int x = n;
    int y = m;
    for (int d = found; d > 0; --d) {
        const std::vector<int>& prev = trace[static_cast<size_t>(d - 1)];
        auto P = [&](int k) { return prev[static_cast<size_t>(k + d - 1)]; };
        const int k = x - y;
        const bool down = k == -d || (k != d && P(k - 1) < P(k + 1));
        const int prevK = down ? k + 1 : k - 1;
        const int prevX = P(prevK);
        const int snakeStart = down ? prevX : prevX + 1;
        while (x > snakeStart) {
            --x;
            --y;
            out.emplace_back(x, y);
        }
        x = prevX;
        y = prevX - prevK;
    }
    while (x > 0 && y > 0) {
        --x;
        --y;
        out.emplace_back(x, y);
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// For each line of edited, the index of the original line it stands for, or -1
// for a new line. Lines both texts hold in the same order are matched; between
// two matches, as many changed lines as were there before stand for them one
// by one (a line edited in place).
std::vector<int> matchLines(const QStringList& original, const QStringList& edited) {
    QHash<QString, int> ids;
    auto idsOf = [&](const QStringList& lines) {
        std::vector<int> out;
        out.reserve(static_cast<size_t>(lines.size()));
        for (const QString& line : lines) {
            auto it = ids.constFind(line);
            if (it == ids.constEnd())
                it = ids.insert(line, static_cast<int>(ids.size()));
            out.push_back(it.value());
        }
        return out;
    };
    const std::vector<int> a = idsOf(original);
    const std::vector<int> b = idsOf(edited);
    const int n = static_cast<int>(a.size());
    const int m = static_cast<int>(b.size());

    int prefix = 0;
    while (prefix < n && prefix < m && a[prefix] == b[prefix])
        ++prefix;
    int suffix = 0;
    while (suffix < n - prefix && suffix < m - prefix && a[n - 1 - suffix] == b[m - 1 - suffix])
        ++suffix;

    Pairs pairs;
    for (int i = 0; i < prefix; ++i)
        pairs.emplace_back(i, i);
    const int middleA = n - prefix - suffix;
    const int middleB = m - prefix - suffix;
    // The work stays within some ten million steps however large the text.
    const int maxD = std::max(256, 10'000'000 / std::max(1, middleA + middleB));
    for (const auto& [i, j] :
         commonLines(a.data() + prefix, middleA, b.data() + prefix, middleB, maxD))
        pairs.emplace_back(prefix + i, prefix + j);
    for (int i = suffix; i > 0; --i)
        pairs.emplace_back(n - i, m - i);

    std::vector<int> match(static_cast<size_t>(m), -1);
    int lastA = -1;
    int lastB = -1;
    auto pairGap = [&](int endA, int endB) {
        if (endA - lastA == endB - lastB)
            for (int i = 1; lastB + i < endB; ++i)
                match[static_cast<size_t>(lastB + i)] = lastA + i;
    };
    for (const auto& [i, j] : pairs) {
        pairGap(i, j);
        match[static_cast<size_t>(j)] = i;
        lastA = i;
        lastB = j;
    }
    pairGap(n, m);
    return match;
}

}  // namespace

FileLineEnds::FileLineEnds() : mLines{QString()}, mCommon(QStringLiteral("\n")) {}

FileLineEnds::FileLineEnds(const QString& text) {
    int crlf = 0;
    int lf = 0;
    int cr = 0;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        QString end;
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') {
            end = QStringLiteral("\r\n");
            ++crlf;
        } else if (c == u'\n') {
            end = QStringLiteral("\n");
            ++lf;
        } else if (c == u'\r') {
            end = QStringLiteral("\r");
            ++cr;
        } else if (isParagraphBreak(c)) {
            end = QString(c);
        } else {
            continue;
        }
        mLines.append(text.mid(start, i - start));
        mEnds.append(end);
        i += end.size() - 1;
        start = i + 1;
    }
    mLines.append(text.mid(start));

    // The most common; of equally common ones, the one that came first.
    const int most = std::max({crlf, lf, cr});
    mCommon = QStringLiteral("\n");
    for (const QString& e : std::as_const(mEnds)) {
        const int count = e == QLatin1String("\r\n") ? crlf
                          : e == QLatin1String("\n") ? lf
                          : e == QLatin1String("\r") ? cr
                                                     : 0;
        if (most > 0 && count == most) {
            mCommon = e;
            break;
        }
    }
}

QString FileLineEnds::rejoin(const QString& editorText) const {
    const QStringList edited = editorText.split(QChar::ParagraphSeparator);
    const std::vector<int> match = matchLines(mLines, edited);
    QString out;
    out.reserve(editorText.size() + edited.size());
    for (qsizetype i = 0; i < edited.size(); ++i) {
        out += edited.at(i);
        if (i + 1 == edited.size())
            break;
        const int j = match[static_cast<size_t>(i)];
        out += j >= 0 && j < mEnds.size() ? mEnds.at(j) : mCommon;
    }
    return out;
}
