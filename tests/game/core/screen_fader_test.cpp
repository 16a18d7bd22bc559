/*
 * Checks the fades of ScreenFader by stepping the engine through them and reading the alpha,
 * colour and visibility of its image. The callbacks made by note() record the frame and the
 * image's state at the moment they run, which pins down both the timing and what has already been
 * applied by then. SetUp leaves the engine at frame 1, and a fade asked for there advances from
 * frame 2 on, so one of 0.6 s at 60 frames a second ends in frame 1 + 36 = 37.
 */
#include "game/core/screen_fader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_test_env.h"
#include "kiln/ui/image.h"

namespace {

using ::testing::ElementsAre;

class ScreenFaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        // The fader sits among other UI; its image starts half transparent and grey.
        env.assets().write("scenes/main.json", R"({"objects": [{"name": "UI", "children": [
            {"name": "Menu"},
            {"name": "Fader", "components": [
                {"type": "ScreenFader", "fields": {"m_blackScreenImg": "UI/Fader/Black"}}],
             "children": [{"name": "Black", "components": [
                {"type": "Image", "fields": {"color": [0.5, 0.5, 0.5, 0.5]}}]}]},
            {"name": "Hud"}]}]})");
        ASSERT_TRUE(engine->loadScene("main"));
        engine->frame();
        fader = ScreenFader::instance(*engine).get();
        image = engine->findObject("Black")->getComponent<kiln::ui::Image>();
        ASSERT_NE(image, nullptr);
    }

    ScreenFader::Callback note(std::string what) {
        return [this, what] {
            // The alpha is cut to two decimals: 0.5 gives "0.50", and "0.00" stands for anything
            // below 0.01.
            journal.push_back(what + " @" + std::to_string(engine->time().frameCount) + " alpha " +
                              std::to_string(image->alpha()).substr(0, 4) +
                              (image->gameObject().activeSelf() ? " shown" : " hidden"));
        };
    }

    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine = env.makeEngine();
    ScreenFader* fader = nullptr;
    kiln::ui::Image* image = nullptr;
    std::vector<std::string> journal;
};

TEST_F(ScreenFaderTest, FadeToClearDrawsOverTheSiblingsAndHidesTheImageBeforeDone) {
    // Starts hidden, so the "shown" in the start entry proves that the fade activates the image
    // before it calls back.
    image->gameObject().setActive(false);
    image->setAlpha(1.0f);
    // Menu is 0, Fader 1 and Hud 2, so moving last gives index 2.
    ASSERT_EQ(fader->node().siblingIndex(), 1);

    fader->FadeToClear(0.6f, note("done"), note("start"));

    EXPECT_EQ(fader->node().siblingIndex(), 2) << "last among its siblings";
    EXPECT_THAT(journal, ElementsAre("start @1 alpha 1.00 shown"));
    engine->runFor(0.3f);
    EXPECT_NEAR(image->alpha(), 0.5f, 0.02f);
    engine->runFor(0.4f);
    // 0.6 s of tween from frame 2 on: the 36th frame after the call ends it.
    EXPECT_THAT(journal, ElementsAre("start @1 alpha 1.00 shown", "done @37 alpha 0.00 hidden"));
}

TEST_F(ScreenFaderTest, FadeToSolidStartsFromTheCurrentAlphaAndStaysShown) {
    image->gameObject().setActive(false);
    fader->FadeToSolid(0.6f, note("done"), note("start"));
    EXPECT_THAT(journal, ElementsAre("start @1 alpha 0.50 shown"));
    engine->runFor(0.3f);
    // Halfway from 0.5 to 1 is 0.75. The fade takes its full 0.6 s even though it has only half
    // the range to cover.
    EXPECT_NEAR(image->alpha(), 0.75f, 0.02f);
    engine->runFor(0.5f);
    EXPECT_THAT(journal, ElementsAre("start @1 alpha 0.50 shown", "done @37 alpha 1.00 shown"));
    EXPECT_EQ(fader->node().siblingIndex(), 1) << "a fade to solid keeps the order";
    EXPECT_EQ(image->alpha(), 1.0f);
    EXPECT_TRUE(image->gameObject().activeSelf());
}

TEST_F(ScreenFaderTest, FadeToSolidThenClearTurnsAtHalfTime) {
    image->setAlpha(0.0f);
    // Each half gets 0.5 s, or 30 frames: solid in frame 1 + 30 = 31, clear again in frame 61.
    fader->FadeToSolidThenClear(1.0f, note("middle"), note("done"));
    engine->runFor(1.2f);
    EXPECT_THAT(journal, ElementsAre("middle @31 alpha 1.00 shown", "done @61 alpha 0.00 hidden"));
}

TEST_F(ScreenFaderTest, FromInstantSolidSetsOpaqueBlackFirst) {
    fader->FadeToClearFromInstantSolid(0.6f, note("done"), note("start"));
    // Read before another frame runs: the grey, half transparent image has to be black and opaque
    // as soon as the call returns.
    EXPECT_EQ(image->color(), glm::vec4(0, 0, 0, 1));
    engine->runFor(0.7f);
    EXPECT_THAT(journal, ElementsAre("start @1 alpha 1.00 shown", "done @37 alpha 0.00 hidden"));
    // The fade changes the alpha alone; the black set at the start is still there once the image
    // is clear.
    EXPECT_EQ(glm::vec3(image->color()), glm::vec3(0, 0, 0));
}

TEST_F(ScreenFaderTest, SetToSolidIsOpaqueBlack) {
    fader->SetToSolid();
    EXPECT_EQ(image->color(), glm::vec4(0, 0, 0, 1));
}

TEST_F(ScreenFaderTest, EmptyCallbacksAreSkipped) {
    // Both the turn at 0.1 s and the end at 0.2 s are passed without a callback, and the fade must
    // still reach its end.
    fader->FadeToSolidThenClear(0.2f, {}, {});
    engine->runFor(0.3f);
    EXPECT_FALSE(image->gameObject().activeSelf());
    EXPECT_EQ(image->alpha(), 0.0f);
}

}  // namespace
