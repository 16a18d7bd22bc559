// Gate choice: what a gate's label promises and which gate of a row gives the most coloured
// balls. Pure arithmetic, no engine: the autopilot reads the labels and the count, this decides.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace autopilot {

enum class GateSign { Add, Subtract, Multiply, Divide };

// What one gate label says: "+10", "-3", "x2", "1/2".
struct GateLabel {
    GateSign sign = GateSign::Add;
    float factor = 0.0f;
};

// The label as shown on the gate; nothing for a label that is none of the four forms (a gate
// with no operation keeps its designer text and changes no count).
std::optional<GateLabel> readGateLabel(std::string_view text);

// The count after rolling through a gate with `label` while carrying `count` balls. The game
// counts with the whole part of the factor: "x1.5" acts as x1. It never takes more balls than
// there are, and a multiply or add below zero makes none.
long long countAfter(long long count, const GateLabel& label);

// One row of gates side by side; an unreadable label is a gate that changes nothing.
using GateRow = std::vector<std::optional<GateLabel>>;

// How the autopilot picks the gate of a row: the one that leaves the most balls, or, as a plainly
// wrong player would, always the leftmost one (what the level maker's certifier plays to show
// that a level's gate choices matter).
enum class GateStrategy { Best, Leftmost };

// The strategy named "best" or "leftmost"; nothing for any other name.
std::optional<GateStrategy> readGateStrategy(std::string_view name);

// For the rows ahead, in the order the ball meets them, the gate to take in each so that the
// count after the last row is largest; ties go to the earlier gate of a row (a steadier line).
// Rows without gates get index 0.
std::vector<std::size_t> bestGates(long long count, const std::vector<GateRow>& rows);

// For rows of gates given by how far right of the road's middle each gate stands, the leftmost
// gate of each row (the first of a row where two stand level). Empty rows get index 0.
std::vector<std::size_t> leftmostGates(const std::vector<std::vector<float>>& across);

}  // namespace autopilot
