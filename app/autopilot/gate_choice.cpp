/*
 * Turns gate text into an operation, works out the ball count that operation leaves, and picks one
 * gate index for each row ahead. RoadView::scoreGates passes its labels through readGateLabel,
 * then asks bestGates or leftmostGates for the indices. It then carries the count from row to row
 * with countAfter, the same arithmetic the search uses, so both agree on what a gate is worth.
 * Nothing is kept between calls.
 */
#include "app/autopilot/gate_choice.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace autopilot {

namespace {

// Counts are kept far below the overflow of the arithmetic whatever the labels say.
constexpr long long kCountCap = 1LL << 40;

std::optional<float> readNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use and accepts "inf" and "nan", so "10a"
    // and both of those are refused here.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

long long wholePart(float factor) {
    const double whole = std::trunc(static_cast<double>(factor));
    // The clamp comes before the cast because converting a double outside the range of long long
    // is undefined.
    return static_cast<long long>(
        std::clamp(whole, -static_cast<double>(kCountCap), static_cast<double>(kCountCap)));
}

// The best final count from `row` on, and the gate to take in `row` for it.
std::pair<long long, std::size_t> bestFrom(long long count, const std::vector<GateRow>& rows,
                                           std::size_t row) {
    // Tries each combination of gates by recursion, so the work multiplies with every row;
    // scoreGates passes at most four. Only the final count is compared: with 10 balls, a row of +1
    // and +5 followed by a row of just -100 ends at 0 either way, and the first gate is kept.
    if (row == rows.size()) return {count, 0};
    if (rows[row].empty()) return {bestFrom(count, rows, row + 1).first, 0};
    long long best = std::numeric_limits<long long>::min();
    std::size_t chosen = 0;
    for (std::size_t gate = 0; gate < rows[row].size(); ++gate) {
        const std::optional<GateLabel>& label = rows[row][gate];
        const long long after = label ? countAfter(count, *label) : count;
        const long long final = bestFrom(after, rows, row + 1).first;
        if (final > best) {
            best = final;
            chosen = gate;
        }
    }
    return {best, chosen};
}

}  // namespace

std::optional<GateLabel> readGateLabel(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    struct Prefix {
        std::string_view text;
        GateSign sign;
    };
    // "1/" before the others: it is the only prefix that starts with a digit.
    for (const Prefix& prefix : {Prefix{"1/", GateSign::Divide}, Prefix{"+", GateSign::Add},
                                 Prefix{"-", GateSign::Subtract}, Prefix{"x", GateSign::Multiply},
                                 Prefix{"X", GateSign::Multiply}}) {
        if (text.substr(0, prefix.text.size()) != prefix.text) continue;
        const std::optional<float> factor = readNumber(text.substr(prefix.text.size()));
        if (!factor) return std::nullopt;
        return GateLabel{prefix.sign, *factor};
    }
    return std::nullopt;
}

// `count` must not be negative, since std::clamp needs an upper bound no lower than its lower one.
long long countAfter(long long count, const GateLabel& label) {
    const long long n = wholePart(label.factor);
    long long after = count;
    switch (label.sign) {
        case GateSign::Add:
            after = count + std::max(0LL, n);
            break;
        case GateSign::Subtract:
            after = count - std::clamp(n, 0LL, count);
            break;
        case GateSign::Multiply:
            // Comparing with the cap divided by n keeps the product from overflowing, and testing
            // n <= 1 first keeps that division away from zero.
            after = n <= 1 ? count : count > kCountCap / n ? kCountCap : count * n;
            break;
        case GateSign::Divide:
            // Division drops the remainder: 7 balls through "1/2" leave 3.
            after = n == 0 ? 0 : std::clamp(count / n, 0LL, count);
            break;
    }
    return std::min(after, kCountCap);
}

std::vector<std::size_t> bestGates(long long count, const std::vector<GateRow>& rows) {
    std::vector<std::size_t> choice;
    long long carried = std::min(count, kCountCap);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // bestFrom reports the gate of its first row only, so the search runs again from each row
        // with the count carried so far.
        const std::size_t gate = bestFrom(carried, rows, row).second;
        choice.push_back(gate);
        // An empty row also yields index 0, so the size check must come before the indexing.
        if (gate < rows[row].size() && rows[row][gate])
            carried = countAfter(carried, *rows[row][gate]);
    }
    return choice;
}

std::optional<GateStrategy> readGateStrategy(std::string_view name) {
    if (name == "best") return GateStrategy::Best;
    if (name == "leftmost") return GateStrategy::Leftmost;
    return std::nullopt;
}

std::vector<std::size_t> leftmostGates(const std::vector<std::vector<float>>& across) {
    std::vector<std::size_t> choice;
    for (const std::vector<float>& row : across) {
        const auto leftmost = std::min_element(row.begin(), row.end());
        choice.push_back(leftmost == row.end() ? 0
                                               : static_cast<std::size_t>(leftmost - row.begin()));
    }
    return choice;
}

}  // namespace autopilot
