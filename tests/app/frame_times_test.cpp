/*
 * Feeds durations in seconds to FrameTimes and checks its count, its worst frame and its
 * nearest-rank values. The ranks come from a histogram and may be slightly off, so they are
 * compared within a tolerance with exactRank(), which sorts the full list; the count and the worst
 * must match exactly.
 */
#include "app/frame_times.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// The nearest-rank value of every frame kept, as the report once computed it.
double exactRank(std::vector<double> sorted, double share) {
    // Needs at least one frame. With four frames, a share of 0.5 gives ceil(2) = 2, the second
    // smallest; a share of 0 gives 0, which the clamp raises to 1, the smallest.
    std::sort(sorted.begin(), sorted.end());
    const auto index = static_cast<std::size_t>(std::ceil(share * double(sorted.size())));
    return sorted[std::clamp<std::size_t>(index, 1, sorted.size()) - 1];
}

TEST(FrameTimes, NoFramesGiveZero) {
    const FrameTimes times;
    EXPECT_EQ(times.count(), 0u);
    EXPECT_EQ(times.rank(0.5), 0.0);
    EXPECT_EQ(times.worst(), 0.0);
}

TEST(FrameTimes, RanksStayWithinATenthOfAPercentOfEveryFrameKept) {
    struct Spread {
        const char* name;
        double fromSeconds, toSeconds;
    };
    const Spread spreads[] = {
        {"fast frames, under a millisecond", 50e-6, 900e-6},
        {"ordinary frames", 0.8e-3, 20e-3},
        {"with long stalls", 1e-3, 3.0},
    };
    std::mt19937 random(7);
    for (const Spread& spread : spreads) {
        std::lognormal_distribution<double> draw(0.0, 1.0);
        std::vector<double> frames;
        FrameTimes times;
        for (int i = 0; i < 20000; ++i) {
            // The draw has a median of 1, so about half the frames are raised to fromSeconds and
            // the rest form a long tail of slower ones.
            const double t =
                std::clamp(spread.fromSeconds * draw(random), spread.fromSeconds, spread.toSeconds);
            frames.push_back(t);
            times.add(t);
        }
        EXPECT_EQ(times.count(), frames.size()) << spread.name;
        EXPECT_EQ(times.worst(), *std::max_element(frames.begin(), frames.end())) << spread.name;
        for (double share : {0.0, 0.5, 0.9, 0.99, 1.0}) {
            const double exact = exactRank(frames, share);
            // To the microsecond (half of one, rounded) below 1024 µs, else within 0.1 %.
            const double tolerance = std::max(0.5e-6, exact * 1e-3);
            EXPECT_NEAR(times.rank(share), exact, tolerance) << spread.name << " at " << share;
        }
    }
}

TEST(FrameTimes, MicrosecondsBelowAMillisecondAreExact) {
    FrameTimes times;
    for (double t : {0.000250, 0.000250, 0.000731, 0.001023}) times.add(t);
    // Of four frames, these shares pick the second, third and fourth smallest.
    EXPECT_DOUBLE_EQ(times.rank(0.5), 0.000250);
    EXPECT_DOUBLE_EQ(times.rank(0.75), 0.000731);
    EXPECT_DOUBLE_EQ(times.rank(1.0), 0.001023);
}

TEST(FrameTimes, OddFramesCountWithoutHarm) {
    FrameTimes times;
    times.add(-1.0);  // a clock that went back: no time
    times.add(1e9);   // beyond the histogram: counted at its end, kept as the worst
    times.add(0.002);
    EXPECT_EQ(times.count(), 3u);
    EXPECT_EQ(times.rank(0.0), 0.0);
    EXPECT_NEAR(times.rank(0.5), 0.002, 0.002e-3);
    EXPECT_EQ(times.worst(), 1e9);
    // The top rank is read from the histogram's last place, so it is only bounded here: far below
    // 1e9, yet over 4000 s.
    EXPECT_GT(times.rank(1.0), 4000.0) << "over an hour";
    EXPECT_LE(times.rank(1.0), times.worst());
}

}  // namespace
