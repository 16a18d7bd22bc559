/*
 * Counts frame times in a fixed table of 12288 buckets and answers rank queries by walking it from
 * the shortest time up. Short times have a bucket per microsecond; above that each doubling is
 * split into 512 equal steps, so the bucket width grows with the time. The two bucket conversions
 * mirror each other and must change together.
 */
#include "app/frame_times.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// The cap lands in the last bucket, 12287, so no index leaves the table.
constexpr std::uint64_t kLongest = (std::uint64_t{1} << 32) - 1;  // microseconds

}  // namespace

FrameTimes::FrameTimes() : counts_(kExactMicroseconds + kDoublings * kStepsPerDoubling, 0) {}

std::size_t FrameTimes::bucketOf(std::uint64_t microseconds) {
    if (microseconds < kExactMicroseconds) return static_cast<std::size_t>(microseconds);
    // The doubling it lies in, and its step within it: the top ten bits.
    const int doubling = std::bit_width(microseconds) - std::bit_width(kExactMicroseconds);
    // For 3000 µs the doubling is 1 and the step 750 - 512 = 238, giving bucket 1774; middleOf
    // turns that back into 3000 + 2 = 3002.
    const std::uint64_t step = (microseconds >> (doubling + 1)) - kStepsPerDoubling;
    return static_cast<std::size_t>(kExactMicroseconds + doubling * kStepsPerDoubling + step);
}

double FrameTimes::middleOf(std::size_t bucket) {
    if (bucket < kExactMicroseconds) return static_cast<double>(bucket);
    const std::uint64_t past = bucket - kExactMicroseconds;
    const int shift = static_cast<int>(past / kStepsPerDoubling) + 1;
    const std::uint64_t start = (kStepsPerDoubling + past % kStepsPerDoubling) << shift;
    return static_cast<double>(start) + static_cast<double>(std::uint64_t{1} << shift) / 2.0;
}

void FrameTimes::add(double seconds) {
    const double clamped = std::max(0.0, seconds);
    worst_ = std::max(worst_, clamped);
    const double microseconds = std::min(std::round(clamped * 1e6), double(kLongest));
    ++counts_[bucketOf(static_cast<std::uint64_t>(microseconds))];
    ++count_;
}

double FrameTimes::rank(double share) const {
    if (count_ == 0) return 0.0;
    // At least 1, so a share of 0 gives the shortest frame.
    const auto wanted = std::clamp<std::uint64_t>(
        static_cast<std::uint64_t>(std::ceil(share * static_cast<double>(count_))), 1, count_);
    std::uint64_t seen = 0;
    for (std::size_t bucket = 0; bucket < counts_.size(); ++bucket) {
        seen += counts_[bucket];
        // The worst frame bounds every rank: the middle of its bucket may lie beyond it.
        if (seen >= wanted) return std::min(middleOf(bucket) / 1e6, worst_);
    }
    return worst_;
}
