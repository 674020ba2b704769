#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <vector>

// Times of a measured run and its baseline, taken pair by pair in alternating
// order (so a change of the machine's load falls on both), as medians.
struct PairedTimes {
    double baseline = 0;  // median of the baseline's times
    double measured = 0;  // median of the measured times
    double ratio = 0;     // median of the pairs' measured / baseline
    double spread = 0;    // median absolute deviation of the pairs' ratios from ratio
};

inline double medianOf(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t mid = v.size() / 2;
    return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// Runs pairs pairs; each function returns its own time.
inline PairedTimes pairedMedians(int pairs, const std::function<double()>& baseline,
                                 const std::function<double()>& measured) {
    std::vector<double> base, ours, ratios;
    for (int i = 0; i < pairs; ++i) {
        double b, m;
        if (i % 2 == 0) {
            b = baseline();
            m = measured();
        } else {
            m = measured();
            b = baseline();
        }
        base.push_back(b);
        ours.push_back(m);
        ratios.push_back(b > 0 ? m / b : 0);
    }
    const double ratio = medianOf(ratios);
    std::vector<double> deviations;
    for (double r : ratios)
        deviations.push_back(r > ratio ? r - ratio : ratio - r);
    return {medianOf(base), medianOf(ours), ratio, medianOf(deviations)};
}

// The best of runs timed runs, in seconds, after one to warm the caches up.
inline double bestSecondsOf(int runs, const std::function<void()>& run) {
    run();
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}
