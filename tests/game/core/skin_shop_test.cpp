// The skins on offer: a skin bought with the saved coins is kept and the one chosen is worn, both
// across a restart of the game; a purchase the coins do not cover is refused and changes nothing;
// and the glass ball in play wears the chosen skin: its glass tinted, every coloured ball in one of
// the skin's materials, dressed afresh when the player chooses again.
#include "game/core/skin_shop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ball/ball_skin.h"
#include "game/ball/colorful_ball.h"
#include "game/ball/inside_ball_handler.h"
#include "game/core/player_data.h"
#include "game/core/skin.h"
#include "game_test_env.h"
#include "kiln/base/preferences.h"
#include "kiln/core/object_template.h"
#include "kiln/render/material.h"
#include "kiln/render/mesh_renderer.h"
#include "kiln/render/render_system.h"

namespace {

using kiln::Ref;

struct Offer {
    const char* title;
    int price;
};

// Each test can restart the game by calling startGame() again: the engine and shop are new, while
// env, and with it the saved preferences, stays the same.
class SkinShopTest : public ::testing::Test {
protected:
    void SetUp() override { startGame(); }

    // The game starts on what the preferences file holds: a shop of three skins, free, 100 and
    // 300 coins, each with two ball materials of its own.
    void startGame() {
        // The shop belongs to the old engine's scene, so the pointer is dropped with it. The old
        // engine is destroyed before the next one is made on the same env.
        shop = nullptr;
        engine.reset();
        kiln::registerRenderTypes();
        engine = env.makeEngine();
        // PlayerData is static and outlives the engine, so it is initialised again for the new
        // one.
        PlayerData::Initialize(true);
        kiln::SceneObject& holder = engine->createObject("Skins");
        // The holder stays inactive until all three skins are listed, so the shop does not become
        // active with a partial list.
        holder.setActive(false);
        shop = &holder.addComponent<SkinShop>();
        for (const Offer& offer : {Offer{"Classic", 0}, {"Ruby", 100}, {"Midnight", 300}}) {
            kiln::SceneObject& object = engine->createObject(offer.title, &holder.node());
            Skin& skin = object.addComponent<Skin>();
            skin.title = offer.title;
            skin.price = offer.price;
            // Red grows with the price, 0, 0.1 and 0.3 for the three skins, so the glass colour
            // alone tells which one is worn.
            skin.glassColor = {0.1f * static_cast<float>(offer.price) / 100.0f, 0.5f, 0.5f, 0.3f};
            for (const char* colour : {"A", "B"}) {
                skin.ballMaterials.push_back(
                    std::make_shared<kiln::Material>(nullptr, std::string(offer.title) + colour));
            }
            shop->skins.emplace_back(skin);
        }
        holder.setActive(true);
    }
    // Sets the player's coins as if saved earlier. The preference is written first and PlayerData
    // initialised after it, so that currentMoney agrees with the saved amount.
    void saveMoney(int coins) {
        engine->preferences().setInt("currentMoney", coins);
        engine->preferences().save();
        PlayerData::Initialize(true);
    }

    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine;
    SkinShop* shop = nullptr;
};

TEST_F(SkinShopTest, ASkinBoughtAndChosenIsKeptAndWornAfterARestart) {
    EXPECT_TRUE(shop->Owns(0)) << "the free skin";
    EXPECT_EQ(shop->Chosen(), 0);
    saveMoney(250);
    ASSERT_TRUE(shop->Buy(1));
    // 250 coins less the price of 100.
    EXPECT_EQ(PlayerData::SavedMoney(), 150);
    EXPECT_EQ(PlayerData::currentMoney, 150);
    ASSERT_TRUE(shop->Choose(1));
    EXPECT_TRUE(shop->Buy(1)) << "already the player's";
    EXPECT_EQ(PlayerData::SavedMoney(), 150) << "paid for once";

    // What holds from here on can only have come from the preferences, since the shop and its
    // skins are new objects.
    startGame();
    EXPECT_TRUE(shop->Owns(1));
    EXPECT_EQ(shop->Chosen(), 1);
    EXPECT_EQ(PlayerData::currentMoney, 150);
    ASSERT_TRUE(shop->Choose(0)) << "back to the free one, the bought one kept";
    EXPECT_TRUE(shop->Owns(1));
}

TEST_F(SkinShopTest, APurchaseTheCoinsDoNotCoverIsRefusedAndChangesNothing) {
    saveMoney(250);
    // Skin 2 costs 300, more than the 250 saved.
    EXPECT_FALSE(shop->CanAfford(2));
    EXPECT_FALSE(shop->Buy(2));
    EXPECT_FALSE(shop->Owns(2));
    EXPECT_EQ(PlayerData::SavedMoney(), 250);
    EXPECT_EQ(PlayerData::currentMoney, 250);
    EXPECT_FALSE(shop->Choose(2)) << "a skin not owned cannot be worn";
    EXPECT_EQ(shop->Chosen(), 0);
    // Plain subtraction would turn 250 into 255, so a negative amount has to be refused.
    EXPECT_FALSE(PlayerData::SpendMoney(-5)) << "no coins made by spending";
}

TEST_F(SkinShopTest, ADamagedOrStaleChoiceWearsTheFirstSkin) {
    // Valid indices are 0 to 2: -1 lies below them, 3 is the first past the end and 7 is well past
    // it.
    for (int saved : {-1, 3, 7, 2}) {  // 2: on the list, never bought
        engine->preferences().setInt("skinChosen", saved);
        EXPECT_EQ(shop->Chosen(), 0) << saved;
    }
}

TEST_F(SkinShopTest, TheGlassBallInPlayWearsTheChosenSkin) {
    env.assets().write("templates/coloured.json", R"({"object": {"name": "Coloured Ball",
        "components": [{"type": "MeshRenderer"}, {"type": "ColorfulBall"}]}})");
    const kiln::ObjectTemplate* coloured = engine->loadTemplate("templates/coloured.json");
    ASSERT_NE(coloured, nullptr);
    kiln::SceneObject& glass = engine->createObject("Glass Ball");
    // Inactive while its parts are wired together, so that BallSkin has its renderer and ball
    // handler set by the time it is activated.
    glass.setActive(false);
    auto& renderer = glass.addComponent<kiln::MeshRenderer>();
    renderer.setSharedMaterial(std::make_shared<kiln::Material>(nullptr, "Glass"));
    auto& keeper = glass.addComponent<InsideBallHandler>();
    keeper.ballsToInstantiate = {
        kiln::TemplateRef<ColorfulBall>(*coloured->root().getComponent<ColorfulBall>())};
    keeper.insideParent =
        Ref<kiln::SceneNode>(&engine->createObject("Inside", &glass.node()).node());
    auto& skin = glass.addComponent<BallSkin>();
    skin.glassRenderer = Ref<kiln::MeshRenderer>(renderer);
    skin.insideBallHandler = Ref<InsideBallHandler>(keeper);
    // Enough for both purchases below: 500 - 300 = 200, then 200 - 100 = 100.
    saveMoney(500);
    // Chosen before the glass ball is active, so the ball has to pick up a choice made earlier.
    // Buying comes first because a skin that is not owned cannot be chosen.
    ASSERT_TRUE(shop->Buy(2) && shop->Choose(2));
    glass.setActive(true);

    // Balls are added by a task over the following frames, so the skin also has to reach balls
    // that appear after the glass was dressed.
    keeper.startTask(keeper.AddBallInside(6));
    engine->runFrames(10);
    const auto wears = [&](int skinIndex) {
        const Skin& worn = shop->At(skinIndex);
        if (renderer.material()->getColor("_Color") != worn.glassColor) return false;
        for (const Ref<ColorfulBall>& ball : keeper.instantiatedBalls()) {
            const auto& shared =
                ball->gameObject().getComponent<kiln::MeshRenderer>()->sharedMaterial();
            // Compares material pointers, not contents. Every skin has its own two, so a ball
            // still in another skin's material fails.
            if (shared != worn.ballMaterials[0] && shared != worn.ballMaterials[1]) return false;
        }
        return true;
    };
    // Without this count an empty handler would pass, as the loop in wears() would have nothing to
    // reject.
    ASSERT_EQ(keeper.BallCount(), 6);
    EXPECT_TRUE(wears(2));

    // The same six balls are already in play, so this covers changing the materials of balls
    // dressed before.
    ASSERT_TRUE(shop->Buy(1) && shop->Choose(1));
    engine->frame();
    EXPECT_TRUE(wears(1)) << "dressed afresh at once";
}

}  // namespace
