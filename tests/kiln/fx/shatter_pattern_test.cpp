/*
 * Checks the geometry of the fragments that shatterPattern() cuts a pane into. One parameterized
 * test runs over several panes and proves that the outlines are convex, stay inside the pane and
 * cover it without gaps or overlaps; two plain tests look at how fragment size depends on the
 * impact and at repeatability for a seed.
 */
#include "kiln/fx/shatter_pattern.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace kiln::testing {
namespace {

struct Case {
    glm::vec2 size;
    glm::vec2 impact;
    int pieces;
};

// GoogleTest calls this to name a failing case; the impact is not printed.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.size.x << "x" << c.size.y << " pane, " << c.pieces << " pieces";
}

class ShatterPattern : public ::testing::TestWithParam<Case> {};

TEST_P(ShatterPattern, FragmentsAreConvexAndTogetherCoverThePaneOnce) {
    const Case c = GetParam();
    const auto fragments = shatterPattern(c.size, c.impact, c.pieces, 7u);
    // Whole-number division rounds down: 12 pieces need at least 10 fragments, and 1 piece needs
    // at least 0.
    ASSERT_GE(static_cast<int>(fragments.size()), c.pieces * 9 / 10);
    float total = 0.0f;
    for (const ShatterFragment& fragment : fragments) {
        ASSERT_GE(fragment.outline.size(), 3u);
        EXPECT_GT(fragment.area, 0.0f);
        total += fragment.area;
        // Convex and counter-clockwise: every turn is to the left.
        const auto& o = fragment.outline;
        for (std::size_t i = 0; i < o.size(); ++i) {
            const glm::vec2 a = o[i], b = o[(i + 1) % o.size()], d = o[(i + 2) % o.size()];
            const glm::vec2 e1 = b - a, e2 = d - b;
            // The cross product of two successive edges is positive for a left turn; the small
            // negative limit lets nearly straight corners pass despite rounding.
            EXPECT_GE(e1.x * e2.y - e1.y * e2.x, -1e-5f);
        }
        for (glm::vec2 p : o) {
            EXPECT_LE(std::fabs(p.x), c.size.x * 0.5f + 1e-4f);
            EXPECT_LE(std::fabs(p.y), c.size.y * 0.5f + 1e-4f);
        }
    }
    EXPECT_NEAR(total, c.size.x * c.size.y, 0.02f * c.size.x * c.size.y);

    // Sample points of the pane: each lies in exactly one fragment.
    auto contains = [](const ShatterFragment& f, glm::vec2 p) {
        for (std::size_t i = 0; i < f.outline.size(); ++i) {
            const glm::vec2 a = f.outline[i], b = f.outline[(i + 1) % f.outline.size()];
            // A point to the right of one edge is outside. This works only for convex,
            // counter-clockwise outlines, which the loop above has checked. A point exactly on an
            // edge counts as inside.
            if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) return false;
        }
        return true;
    };
    for (float u = -0.45f; u <= 0.45f; u += 0.1f) {
        for (float v = -0.45f; v <= 0.45f; v += 0.1f) {
            // The small uneven offsets move the samples off round coordinates, where a shared edge
            // could give a point two owners.
            const glm::vec2 p{u * c.size.x + 0.0013f, v * c.size.y + 0.0017f};
            int owners = 0;
            for (const auto& f : fragments) owners += contains(f, p) ? 1 : 0;
            EXPECT_EQ(owners, 1) << "at " << p.x << ", " << p.y;
        }
    }
}

// Besides a plain pane, the cases hold an impact close to a corner, one far outside the pane, and
// a pane left in a single piece.
INSTANTIATE_TEST_SUITE_P(Panes, ShatterPattern,
                         ::testing::Values(Case{{2, 3}, {0, 0}, 30}, Case{{4, 1}, {1.9f, 0.4f}, 40},
                                           Case{{1, 1}, {5, 5}, 12}, Case{{3, 2}, {0, 0}, 1}));

TEST(ShatterPatternShape, SmallerFragmentsGatherAroundTheImpact) {
    const auto fragments = shatterPattern({4, 4}, {-1, -1}, 60, 3u);
    float nearArea = 0, farArea = 0;
    int nearCount = 0, farCount = 0;
    for (const auto& f : fragments) {
        // Fragments between 1 and 2.5 from the impact count for neither group, which keeps the two
        // averages well apart.
        if (glm::length(f.centroid - glm::vec2(-1, -1)) < 1.0f) {
            nearArea += f.area;
            ++nearCount;
        } else if (glm::length(f.centroid - glm::vec2(-1, -1)) > 2.5f) {
            farArea += f.area;
            ++farCount;
        }
    }
    ASSERT_GT(nearCount, 0);
    ASSERT_GT(farCount, 0);
    EXPECT_LT(nearArea / nearCount, farArea / farCount);
}

TEST(ShatterPatternShape, TheSameSeedGivesTheSameFragments) {
    const auto a = shatterPattern({2, 2}, {0.3f, 0}, 20, 11u);
    const auto b = shatterPattern({2, 2}, {0.3f, 0}, 20, 11u);
    ASSERT_EQ(a.size(), b.size());
    // Outlines are compared exactly, without a tolerance.
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].outline, b[i].outline);
}

}  // namespace
}  // namespace kiln::testing
