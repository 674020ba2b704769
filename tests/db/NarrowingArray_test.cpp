// Values kept in 32 bits while they fit: the first one that does not widens
// the array without changing a value, also for a reader on another thread,
// and a column store's integers and texts read the same either way.
#include "db/NarrowingArray.h"
#include "db/ColumnStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

using db::ColumnStore;
using db::NarrowingArray;

namespace {

// Checks that an array holding 64-bit values in 32-bit slots gives back exactly what was appended,
// before and after it switches to full width. expectReadsBack drives one array through appends,
// indexed reads, reads with the preceding value and dropRetired, on sequences from valuesWith
// whose one large value sits at a chosen index. Further tests cover assign, a reader running
// beside the writer, values counted in steps, and a six-column store whose expected cells are
// recomputed from the row number.
constexpr size_t kValues = 300000;  // past several chunks of either width

template <typename Wide, typename Narrow>
void expectReadsBack(const std::vector<Wide>& values, bool widens) {
    NarrowingArray<Wide, Narrow> a;
    for (Wide v : values)
        a.push_back(v);
    EXPECT_EQ(a.size(), values.size());
    EXPECT_EQ(a.wide(), widens);
    for (size_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(a[i], values[i]) << "at " << i;
        // The value before index 0 reads as 0, so a first end offset pairs with its start without
        // a special case.
        const auto [previous, value] = a.withPrevious(i);
        ASSERT_EQ(previous, i == 0 ? Wide(0) : values[i - 1]) << "before " << i;
        ASSERT_EQ(value, values[i]) << "with the one before at " << i;
    }
    // Runs after the last append and with no other thread reading; the second pass shows that the
    // values in use do not depend on what is dropped.
    a.dropRetired();
    for (size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(a[i], values[i]) << "after dropRetired at " << i;
}

// Small values, then (when given) a large one at `at`, then small ones again.
template <typename Wide>
std::vector<Wide> valuesWith(size_t at, Wide large) {
    std::vector<Wide> v(kValues);
    // For a signed type the odd indices turn negative: 0 - i wraps in size_t and the cast brings
    // it back, so i = 3 gives -3. Unsigned types keep plain i, since a wrapped value would widen
    // the array at once.
    for (size_t i = 0; i < kValues; ++i)
        v[i] = static_cast<Wide>(i % 2 == 0 || std::is_unsigned_v<Wide> ? i : 0 - i);
    if (at < kValues)
        v[at] = large;
    return v;
}

}  // namespace

TEST(NarrowingArray, KeepsEveryValueWhereverTheFirstWideOneComes) {
    struct Case {
        const char* what;
        size_t at;  // kValues: none
        qint64 large;
    };
    // The 32-bit limits are 2147483647 and -2147483648, so 2147483648 and -2147483649 are the
    // nearest values that must widen.
    const Case cases[] = {
        {"all fit", kValues, 0},
        {"the first value too large", 0, qint64(1) << 40},
        {"one past the largest that fits", 70000, qint64(std::numeric_limits<qint32>::max()) + 1},
        {"one below the smallest that fits", 200000,
         qint64(std::numeric_limits<qint32>::min()) - 1},
        {"the last value", kValues - 1, std::numeric_limits<qint64>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectReadsBack<qint64, qint32>(valuesWith<qint64>(c.at, c.large), c.at < kValues);
    }
    // End offsets of a column's texts past 4 GiB.
    expectReadsBack<quint64, quint32>(valuesWith<quint64>(kValues, 0), false);
    expectReadsBack<quint64, quint32>(valuesWith<quint64>(100000, quint64(1) << 32), true);
}

TEST(NarrowingArray, AssignStartsNarrowAgainOrWideForAWideValue) {
    NarrowingArray<qint64, qint32> a;
    a.push_back(qint64(1) << 35);
    ASSERT_TRUE(a.wide());
    // Replaces the contents instead of appending: the size becomes 5, not 6, and the wide value
    // that forced 64 bits is gone.
    a.assign(5, 7);
    EXPECT_FALSE(a.wide());
    EXPECT_EQ(a.size(), 5u);
    EXPECT_EQ(a[4], 7);
    a.assign(3, qint64(1) << 33);
    EXPECT_TRUE(a.wide());
    EXPECT_EQ(a[2], qint64(1) << 33);
}

TEST(NarrowingArray, AReaderReadsTheSameValuesWhileTheArrayWidens) {
    NarrowingArray<qint64, qint32> a;
    const std::vector<qint64> values = valuesWith<qint64>(kValues / 2, qint64(5) << 40);
    std::atomic<size_t> published{0};
    std::thread writer([&] {
        for (size_t i = 0; i < values.size(); ++i) {
            a.push_back(values[i]);
            // Stored only after push_back returns. The release pairs with the reader's acquire, so
            // each index below the loaded count is written before the reader touches it.
            published.store(i + 1, std::memory_order_release);
        }
    });
    // A mismatch is noted here instead of asserted in the loop: an ASSERT would return with the
    // writer still joinable, and destroying such a thread ends the program.
    std::string failure;
    std::mt19937_64 random(30);
    size_t checked = 0;
    while (failure.empty() && checked < values.size()) {
        const size_t count = published.load(std::memory_order_acquire);
        for (; checked < count && failure.empty(); ++checked)
            if (a[checked] != values[checked])
                failure = "value at " + std::to_string(checked);
        // Rereads 64 random published indices per pass, so that old values are also read around
        // the moment of widening. The count > 0 test keeps the modulo from dividing by zero.
        for (int i = 0; i < 64 && count > 0 && failure.empty(); ++i) {
            const size_t at = random() % count;
            if (a[at] != values[at])
                failure = "earlier value at " + std::to_string(at);
        }
    }
    writer.join();
    EXPECT_EQ(failure, std::string());
    EXPECT_TRUE(a.wide());
}

TEST(NarrowingArray, ValuesCountedInStepsWidenAtTheFirstOffTheStepOrTooLarge) {
    struct Case {
        const char* what;
        qint64 odd;  // appended at row 1000 of whole seconds
        bool widens;
    };
    const Case cases[] = {
        {"whole seconds only", 1000 * 1000, false},
        {"a millisecond off the second", 1000 * 1000 + 1, true},
        {"whole seconds past 2038", (qint64(1) << 31) * 1000, true},
        {"whole seconds before 1901", -((qint64(1) << 31) + 1) * 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NarrowingArray<qint64, qint32> a;
        // Starts empty with a step of 1000, so 5000000 can be kept as 5000. A value widens the
        // array when it is no multiple of 1000 or when its quotient does not fit 32 bits.
        a.assign(0, 0, 1000);
        std::vector<qint64> values;
        // The largest ordinary quotient is 1600000000 + 4999 * 37 = 1600184963, below 2147483647,
        // so only row 1000 can cause widening.
        for (qint64 i = 0; i < 5000; ++i)
            values.push_back(i == 1000 ? c.odd : (1600000000 + i * 37) * 1000 * (i % 2 ? 1 : -1));
        for (qint64 v : values)
            a.push_back(v);
        EXPECT_EQ(a.wide(), c.widens);
        for (size_t i = 0; i < values.size(); ++i)
            ASSERT_EQ(a[i], values[i]) << "at " << i;
    }
}

TEST(NarrowingArray, AStoreReadsItsValuesTheSameInEitherWidth) {
    // Integers that outgrow 32 bits, dates, times, doubles, texts and
    // date-times that leave whole seconds, with nulls, and a column that
    // turns mixed after its numbers widened.
    ColumnStore s(6);
    const qint64 n = 100000;
    const qint64 wideFrom = 60000;
    auto integer = [&](qint64 r) { return r < wideFrom ? r - 500 : r * (qint64(1) << 33); };
    // Whole seconds, then milliseconds.
    auto dateTime = [&](qint64 r) { return (1600000000 + r * 37) * 1000 + (r < wideFrom ? 0 : 7); };
    for (qint64 r = 0; r < n; ++r) {
        if (r % 11 == 0)
            s.appendNull(0);
        else
            s.appendInt64(0, integer(r));
        s.appendDate(1, r - 40000);
        // Wraps at one day of milliseconds: row 86660 gives 86400020, which becomes 20.
        s.appendTime(2, (r * 997) % 86400000);
        s.appendDouble(3, r * 0.25);
        s.appendDateTime(5, dateTime(r));
        // Texts begin at row 80002, well after column 4 received its first wide integer at row
        // 60000.
        if (r > 80000 && r % 2 == 0) {
            const QByteArray t = QByteArray::number(r);
            s.appendText(4, t.constData(), t.size());
        } else {
            s.appendInt64(4, integer(r));
        }
        s.finishRow();
    }
    s.dropRetired();
    for (qint64 r = 0; r < n; ++r) {
        ASSERT_EQ(s.isNull(r, 0), r % 11 == 0) << r;
        if (r % 11 != 0) {
            ASSERT_EQ(s.int64At(r, 0), integer(r)) << r;
        }
        ASSERT_EQ(s.int64At(r, 1), r - 40000) << r;
        ASSERT_EQ(s.int64At(r, 2), (r * 997) % 86400000) << r;
        ASSERT_EQ(s.doubleAt(r, 3), r * 0.25) << r;
        ASSERT_EQ(s.int64At(r, 5), dateTime(r)) << r;
        if (r > 80000 && r % 2 == 0) {
            ASSERT_EQ(s.bytesAt(r, 4), QByteArray::number(r)) << r;
        } else {
            ASSERT_EQ(s.int64At(r, 4), integer(r)) << r;
        }
    }
    EXPECT_EQ(s.columnKind(4), ColumnStore::Kind::Mixed);
    EXPECT_EQ(s.text(n - 1, 0), QString::number(integer(n - 1)));
    EXPECT_EQ(s.text(0, 5), QStringLiteral("2020-09-13 12:26:40"));
    // The last row lies 99999 * 37 = 3699963 seconds after the first, which is 42 days 19:46:03,
    // and its 7 ms appear as a fraction that whole seconds do not show.
    EXPECT_EQ(s.text(n - 1, 5), QStringLiteral("2020-10-26 08:12:43.007"));
}
