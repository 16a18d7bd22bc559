// FrameTimes: every frame's time summed up in a fixed amount of memory however long the run goes,
// for the run report's median, P99 and worst. The worst frame is kept exactly; the others in a
// histogram exact to the microsecond up to 1024 µs and within 0.1 % above (up to over an hour a
// frame, where it stops: a longer frame counts as that long).
#pragma once

#include <cstdint>
#include <vector>

class FrameTimes {
public:
    FrameTimes();

    // One frame's time, in seconds; below zero counts as zero.
    void add(double seconds);
    std::uint64_t count() const { return count_; }
    // The time in seconds that `share` (0 to 1) of the frames take at most, by nearest rank; 0
    // with no frames.
    double rank(double share) const;
    double worst() const { return worst_; }

private:
    static constexpr std::uint64_t kExactMicroseconds = 1024;  // one bucket per microsecond below
    static constexpr std::uint64_t kStepsPerDoubling = 512;    // steps of 0.2 % at most
    static constexpr int kDoublings = 22;                      // from 1024 µs to 2^32 µs

    static std::size_t bucketOf(std::uint64_t microseconds);
    // The middle of a bucket, in microseconds.
    static double middleOf(std::size_t bucket);

    std::vector<std::uint64_t> counts_;
    std::uint64_t count_ = 0;
    double worst_ = 0.0;
};
