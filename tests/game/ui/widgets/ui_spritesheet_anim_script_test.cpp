#include "game/ui/widgets/ui_spritesheet_anim_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "kiln/base/log.h"
#include "kiln/render/render_assets.h"
#include "kiln/render/sprite_sheet.h"
#include "ui/widgets/ui_test_fixture.h"

namespace {

using ::testing::ElementsAreArray;

class SpriteSheetAnimTest : public orbel_test::UiFixture {
protected:
    // The game's own sheet, copied into the test's assets folder.
    void shipTheSheet() {
        ship({"resources/tick-icon_spritesheet.json", "resources/tick-icon_spritesheet.png"});
        sheet = kiln::RenderAssets::of(*engine).spriteSheet(
            UI_spritesheet_anim_script::kSpriteSheetResource);
        ASSERT_NE(sheet, nullptr);
    }

    // An image with its own rest sprite and the animation on the same object.
    void makeIcon(float speed, bool loop) {
        kiln::SceneObject& canvas = overlay();
        icon = &image(canvas.node(), "Tick", {128, 128});
        rest = std::make_shared<kiln::Sprite>();
        icon->setSprite(rest);
        anim = &icon->gameObject().addComponent<UI_spritesheet_anim_script>();
        anim->_Speed = speed;
        anim->_Loop = loop;
    }

    // The index of the sheet's sprite the image shows, or -1 for its own.
    int shownSprite() const {
        for (std::size_t i = 0; i < sheet->sprites().size(); ++i) {
            if (icon->sprite().get() == &sheet->sprites()[i]) return static_cast<int>(i);
        }
        return -1;
    }

    // (frame, sprite shown) at every change of the shown sprite over `frames` frames, frames
    // counted from 1 for the animation's first.
    std::vector<std::pair<int, int>> changesOver(int frames) {
        std::vector<std::pair<int, int>> changes;
        int last = shownSprite();
        for (int frame = 1; frame <= frames; ++frame) {
            engine->frame();
            if (shownSprite() != last) {
                last = shownSprite();
                changes.emplace_back(frame, last);
            }
        }
        return changes;
    }

    std::shared_ptr<kiln::SpriteSheet> sheet;
    std::shared_ptr<kiln::Sprite> rest;
    kiln::ui::Image* icon = nullptr;
    UI_spritesheet_anim_script* anim = nullptr;
};

TEST_F(SpriteSheetAnimTest, TheGamesSheetHasTwelveFrames) {
    shipTheSheet();
    EXPECT_EQ(sheet->sprites().size(), 12u);
}

TEST_F(SpriteSheetAnimTest, AdvancesOneSpriteWhenAFrameIntervalHasGatheredAndStopsAtTheEnd) {
    shipTheSheet();
    struct Case {
        float speed;
        int every;  // frames between advances at 60 frames per second
    };
    for (const Case& c : {Case{1.0f, 3}, Case{2.0f, 2}}) {
        SCOPED_TRACE(c.speed);
        makeIcon(c.speed, false);
        std::vector<std::pair<int, int>> expected;
        // Sprite 0 is never stepped to: the image keeps its own sprite until sprite 1.
        for (int sprite = 1; sprite < 12; ++sprite) expected.emplace_back(sprite * c.every, sprite);
        EXPECT_THAT(changesOver(12 * c.every + 10), ElementsAreArray(expected));
        EXPECT_EQ(anim->currentFrame(), 12);
        EXPECT_FALSE(anim->enabled()) << "switched off after the last sprite";
        EXPECT_EQ(shownSprite(), 11);
        engine->DestroyImmediate(icon->gameObject());
    }
}

TEST_F(SpriteSheetAnimTest, ALoopHoldsTheLastSpriteForTwoStepsAndStartsAgainAtSpriteOne) {
    shipTheSheet();
    makeIcon(1.0f, true);
    const auto changes = changesOver(40);
    ASSERT_EQ(changes.size(), 12u);
    EXPECT_EQ(changes[10], std::make_pair(33, 11));
    // The 12th step (frame 36) returns to index 0 without a new sprite.
    EXPECT_EQ(changes[11], std::make_pair(39, 1));
    EXPECT_TRUE(anim->enabled());
    EXPECT_EQ(anim->currentFrame(), 1);
}

TEST_F(SpriteSheetAnimTest, PlayAfterTheEndSwitchesOnUntilItsNextStepAndShowsNothingNew) {
    shipTheSheet();
    makeIcon(2.0f, false);
    engine->runFrames(30);
    ASSERT_FALSE(anim->enabled());
    anim->Play();
    EXPECT_TRUE(anim->enabled());
    engine->frame();
    EXPECT_TRUE(anim->enabled()) << "a step needs a whole frame interval";
    engine->frame();
    EXPECT_FALSE(anim->enabled());
    EXPECT_EQ(anim->currentFrame(), 13);
    EXPECT_EQ(shownSprite(), 11);
}

TEST_F(SpriteSheetAnimTest, AMissingSheetLogsFailedAndStaysSwitchedOff) {
    makeIcon(1.0f, true);
    kiln::LogCapture log;
    engine->runFrames(10);
    EXPECT_EQ(log.count("Failed"), 1u);
    EXPECT_FALSE(anim->enabled());
    EXPECT_EQ(anim->spriteCount(), 0u);
    EXPECT_EQ(icon->sprite(), rest);
}

}  // namespace
