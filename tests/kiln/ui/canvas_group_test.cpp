/*
 * Checks how canvas groups pass alpha and interactability down to what lies beneath them. A table
 * of settings is applied to an outer and an inner group with a button under both. The outcome is
 * read in two places: the alpha of the quad written to a sprite batch, and the button's
 * isInteractable(). Separate tests cover a disabled group and a tween that fades a group.
 */
#include "kiln/ui/canvas_group.h"

#include <gtest/gtest.h>

#include "kiln/render/sprite_batch.h"
#include "kiln/tween/tween.h"
#include "ui_fixture.h"

namespace kiln::test {
namespace {

struct GroupChainCase {
    const char* name;
    // Outer and inner group settings; the image sits under the inner one.
    float outerAlpha, innerAlpha;
    bool outerInteractable, innerInteractable, innerIgnoresParents;
    // The combined alpha of the groups alone. The test multiplies in the image's own 0.5.
    float drawnAlpha;
    bool interactable;
};

void PrintTo(const GroupChainCase& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const GroupChainCase kChains[] = {
    {"AlphasMultiply", 0.5f, 0.4f, true, true, false, 0.2f, true},
    {"OuterNotInteractable", 1.0f, 1.0f, false, true, false, 1.0f, false},
    {"InnerNotInteractable", 1.0f, 1.0f, true, false, false, 1.0f, false},
    {"IgnoringParentsStartsAfresh", 0.5f, 0.4f, false, true, true, 0.4f, true},
    {"AlphaClamped", 2.0f, -1.0f, true, true, false, 0.0f, true},
};
// clang-format on

class GroupChainTest : public UiTest, public ::testing::WithParamInterface<GroupChainCase> {};

// With alphas 0.5 and 0.4 the groups give 0.2, and the image's 0.5 brings the quad to 0.1. When
// the inner group ignores its parents only 0.4 counts, so the quad has 0.2. Alphas of 2 and -1 are
// clamped to 1 and 0, which gives 0.
TEST_P(GroupChainTest, GroupsAboveAGraphicAddUp) {
    const GroupChainCase& c = GetParam();
    ui::Canvas& canvas = overlay({1080, 1920});
    SceneObject& outer = engine.createObject("Outer", &canvas.node());
    auto& outerGroup = outer.addComponent<ui::CanvasGroup>();
    outerGroup.setAlpha(c.outerAlpha);
    outerGroup.setInteractable(c.outerInteractable);
    SceneObject& inner = engine.createObject("Inner", &outer.node());
    auto& innerGroup = inner.addComponent<ui::CanvasGroup>();
    innerGroup.setAlpha(c.innerAlpha);
    innerGroup.setInteractable(c.innerInteractable);
    innerGroup.setIgnoreParentGroups(c.innerIgnoresParents);
    ui::Button& b = button(inner.node(), "Play", {0, 0}, {100, 100});
    b.setColors(glm::vec4(1), glm::vec4(1), glm::vec4(1));  // only the groups fade it
    b.gameObject().getComponent<ui::Image>()->setColor({1, 1, 1, 0.5f});
    SpriteBatch batch;
    ui().buildOverlayBatch(batch);
    // This holds for the case with alpha 0 too: a fully faded image still produces its quad.
    ASSERT_EQ(batch.quads().size(), 1u);
    EXPECT_NEAR(batch.quads()[0].color.a, 0.5f * c.drawnAlpha, 1e-6f);
    EXPECT_EQ(b.isInteractable(), c.interactable);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupChainTest, ::testing::ValuesIn(kChains),
                         [](const auto& info) { return std::string(info.param.name); });

class CanvasGroupTest : public UiTest {};

TEST_F(CanvasGroupTest, DisabledGroupHasNoEffect) {
    ui::Canvas& canvas = overlay({1080, 1920});
    SceneObject& panel = engine.createObject("Panel", &canvas.node());
    auto& group = panel.addComponent<ui::CanvasGroup>();
    // Either setting would show in the checks below if the disabled group still counted.
    group.setAlpha(0.0f);
    group.setInteractable(false);
    group.setEnabled(false);
    ui::Button& b = button(panel.node(), "Play", {0, 0}, {100, 100});
    SpriteBatch batch;
    ui().buildOverlayBatch(batch);
    ASSERT_EQ(batch.quads().size(), 1u);
    EXPECT_FLOAT_EQ(batch.quads()[0].color.a, 1.0f);
    EXPECT_TRUE(b.isInteractable());
}

TEST_F(CanvasGroupTest, AlphaTweenFadesTheGroup) {
    ui::Canvas& canvas = overlay({1080, 1920});
    auto& group = canvas.gameObject().addComponent<ui::CanvasGroup>();
    // Halfway through, only a value strictly between 0 and 1 is required, so the test does not
    // depend on the easing curve. The second run brings the total to 0.75 s, past the 0.5 s
    // duration, and the alpha must rest at exactly 0.
    tween::alpha(group, 0.0f, 0.5f);
    engine.runFor(0.25f);
    EXPECT_GT(group.alpha(), 0.0f);
    EXPECT_LT(group.alpha(), 1.0f);
    engine.runFor(0.5f);
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
}

}  // namespace
}  // namespace kiln::test
