#include "app/autopilot/gate_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using autopilot::bestGates;
using autopilot::countAfter;
using autopilot::GateRow;
using autopilot::readGateLabel;

GateRow row(const std::vector<std::string>& labels) {
    GateRow gates;
    for (const std::string& label : labels) gates.push_back(readGateLabel(label));
    return gates;
}

TEST(GateChoiceTest, ReadsTheFourLabelsAndNothingElse) {
    struct Case {
        const char* text;
        bool readable;
        autopilot::GateSign sign;
        float factor;
    };
    for (const Case& c : std::vector<Case>{
             {"+10", true, autopilot::GateSign::Add, 10.0f},
             {"-3", true, autopilot::GateSign::Subtract, 3.0f},
             {"x2", true, autopilot::GateSign::Multiply, 2.0f},
             {"x1.5", true, autopilot::GateSign::Multiply, 1.5f},
             {"1/2", true, autopilot::GateSign::Divide, 2.0f},
             {" 1/3 ", true, autopilot::GateSign::Divide, 3.0f},
             {"", false, {}, 0.0f},
             {"BONUS", false, {}, 0.0f},
             {"x", false, {}, 0.0f},
             {"+1e400", false, {}, 0.0f},
             {"x2 balls", false, {}, 0.0f},
         }) {
        const auto label = readGateLabel(c.text);
        ASSERT_EQ(label.has_value(), c.readable) << '"' << c.text << '"';
        if (!label) continue;
        EXPECT_EQ(label->sign, c.sign) << c.text;
        EXPECT_EQ(label->factor, c.factor) << c.text;
    }
}

// The count after a gate follows the game's arithmetic: whole factors, never below zero.
TEST(GateChoiceTest, CountsAfterAGateAsTheGameDoes) {
    struct Case {
        long long count;
        const char* label;
        long long after;
    };
    for (const Case& c : std::vector<Case>{
             {5, "+10", 15},
             {5, "x2", 10},
             {5, "-3", 2},
             {2, "-3", 0},
             {7, "1/2", 3},
             {1, "1/2", 0},
             {6, "x1.5", 6},
             {6, "x0", 6},
             {6, "1/0", 0},
             {0, "x5", 0},
             {4, "+2.9", 6},
             {1LL << 39, "x1000000", 1LL << 40},
         }) {
        EXPECT_EQ(countAfter(c.count, *readGateLabel(c.label)), c.after)
            << c.count << " through " << c.label;
    }
}

// Which gate of a row, for the count the ball carries now: the obvious choice is not always the
// best one.
TEST(GateChoiceTest, ChoosesTheGateThatLeavesTheMostBalls) {
    struct Case {
        long long count;
        std::vector<std::string> row;
        std::size_t best;
    };
    for (const Case& c : std::vector<Case>{
             {5, {"x2", "+10"}, 1},   // below ten balls adding wins
             {15, {"x2", "+10"}, 0},  // above ten doubling does
             {10, {"+10", "x2"}, 0},  // a tie keeps the earlier gate
             {8, {"1/2", "-3"}, 1},   // 8/2 = 4 < 8-3 = 5
             {4, {"1/2", "-3"}, 0},   // 4/2 = 2 > 4-3 = 1
             {0, {"x3", "+1"}, 1},    // nothing to multiply
             {12, {"-6", "x3", "+8"}, 1},
             {3, {"BONUS", "-1"}, 0},  // an unreadable label changes nothing
         }) {
        const std::vector<std::size_t> choice = bestGates(c.count, {row(c.row)});
        ASSERT_EQ(choice.size(), 1u);
        EXPECT_EQ(choice[0], c.best) << c.count << " balls, gate " << c.row[c.best];
    }
}

// A choice looks at the rows after it: adding first pays when a multiply follows.
TEST(GateChoiceTest, WeighsTheRowsAheadTogether) {
    // 5 balls: x2 then +10 gives 20; +10 then x2 gives 30; only the second row sees that.
    EXPECT_EQ(bestGates(5, {row({"x2", "+10"}), row({"+10", "x2"})}),
              (std::vector<std::size_t>{1, 1}));
    // A row that divides later does not change what is best now.
    EXPECT_EQ(bestGates(20, {row({"+5", "x2"}), row({"1/2"})}), (std::vector<std::size_t>{1, 0}));
    EXPECT_TRUE(bestGates(3, {}).empty());
}

// The plainly wrong player takes the gate furthest left in every row, whatever its label says.
TEST(GateChoiceTest, TheLeftmostStrategyTakesTheGateFurthestLeft) {
    EXPECT_EQ(
        autopilot::leftmostGates({{-2.0f, 2.0f}, {2.5f, 0.0f, -2.5f}, {1.0f}, {}, {3.0f, 3.0f}}),
        (std::vector<std::size_t>{0, 2, 0, 0, 0}));
    EXPECT_EQ(autopilot::readGateStrategy("best"), autopilot::GateStrategy::Best);
    EXPECT_EQ(autopilot::readGateStrategy("leftmost"), autopilot::GateStrategy::Leftmost);
    EXPECT_FALSE(autopilot::readGateStrategy("Leftmost"));
    EXPECT_FALSE(autopilot::readGateStrategy(""));
}

}  // namespace
