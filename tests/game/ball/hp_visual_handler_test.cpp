/*
 * Checks how a glass ball shows lost hit points as cracks, shatters, and is made whole again. The
 * tests raise static player, controller and level events or call the handler directly; the handler
 * then changes the crack settings on the ball's own material, or hides the whole glass and shows
 * its pre-broken copy. Listeners in the first fixture record when the death and the end of the
 * breaking are announced. That fixture builds a small ball from simple parts, while the second
 * loads the shipped glass, crack maps and pieces.
 */
#include "game/ball/hp_visual_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ball/destructible_ball.h"
#include "game/ball/orbel_controller.h"
#include "game/ball/shattered_glass_piece.h"
#include "game/core/player_data.h"
#include "game/level/level.h"
#include "game_fixture.h"
#include "kiln/base/log.h"
#include "kiln/core/object_template.h"
#include "kiln/physics/box_collider.h"
#include "kiln/physics/mesh_collider.h"
#include "kiln/physics/physics_system.h"
#include "kiln/physics/rigidbody.h"
#include "kiln/physics/sphere_collider.h"
#include "kiln/render/material.h"
#include "kiln/render/mesh_renderer.h"
#include "kiln/render/primitives.h"
#include "kiln/render/render_assets.h"
#include "kiln/render/render_system.h"
#include "kiln/render/shader.h"
#include "kiln/render/texture.h"

namespace {

using kiln::Ref;

struct Pose {
    glm::vec3 position;
    glm::vec3 euler;
};

// A glass ball whose pre-broken copy has a few box pieces; the crack maps are plain colours
// told apart by name.
class HPVisualHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        kiln::registerRenderTypes();
        engine = env.makeEngine();
        glassMaterial = std::make_shared<kiln::Material>(kiln::Shader::builtin("Glass"), "Glass");
        for (int hp = 0; hp < PlayerData::MAX_HP; ++hp) {
            // The textures have the same colour, so the tests tell them apart by pointer. Entries
            // are indexed by hit points left, 0 to MAX_HP - 1; full hit points have no entry.
            cracks.push_back(kiln::Texture::solid("crack " + std::to_string(hp), glm::vec4(1.0f)));
        }
        handler = &makeBall("Glass Ball", {0, 5, 0});
        // Both events are static and outlive the fixture, so TearDown removes the listeners; a
        // later test's event would otherwise reach a destroyed fixture.
        HPVisualHandler::onDead.add(this, &HPVisualHandlerTest::OnDead);
        HPVisualHandler::onDoneBreaking.add(this, &HPVisualHandlerTest::OnDoneBreaking);
        engine->frame();
    }
    void TearDown() override {
        HPVisualHandler::onDead.remove(this, &HPVisualHandlerTest::OnDead);
        HPVisualHandler::onDoneBreaking.remove(this, &HPVisualHandlerTest::OnDoneBreaking);
    }
    void OnDead() {
        deaths.push_back(engine->time().time);
        // The death is announced before the glass breaks.
        intactAtDeath.push_back(!handler->goDestructibleGlass->activeSelf() &&
                                handler->meshRenderer->enabled());
    }
    void OnDoneBreaking(glm::vec3 p_position) {
        doneBreaking.emplace_back(engine->time().time, p_position);
    }

    HPVisualHandler& makeBall(const std::string& name, glm::vec3 at) {
        kiln::SceneObject& ball = engine->createObject(name);
        // Inactive while it is wired up: the handler's fields are filled in below before the ball
        // is activated, so it does not start with empty references.
        ball.setActive(false);
        ball.node().setPosition(at);
        auto& renderer = ball.addComponent<kiln::MeshRenderer>();
        renderer.setMesh(kiln::primitives::sphere());
        renderer.setSharedMaterial(glassMaterial);
        auto& collider = ball.addComponent<kiln::SphereCollider>();
        kiln::SceneObject& broken = engine->createObject("Broken Glass", &ball.node());
        // The copy has its own inactive flag, so activating the ball later leaves it hidden until
        // the handler shows it.
        broken.setActive(false);
        auto& destructible = broken.addComponent<DestructibleBall>();
        destructible.goCrack =
            Ref<kiln::SceneObject>(&engine->createObject("Crack", &broken.node()));
        // The three pieces get different poses, x = -0.3, 0 and 0.3 and a first angle of 0, 10 and
        // 20 degrees, so a piece put back in another's place would be noticed.
        for (int i = 0; i < 3; ++i) {
            kiln::SceneObject& piece = engine->createObject("Piece", &broken.node());
            piece.node().setLocalPosition({0.3f * static_cast<float>(i - 1), 0.2f, 0.0f});
            piece.node().setLocalEulerAngles({10.0f * static_cast<float>(i), 20.0f, 0.0f});
            piece.addComponent<kiln::Rigidbody>();
            piece.addComponent<kiln::BoxCollider>().setSize(glm::vec3(0.1f));
            piece.addComponent<ShatteredGlassPiece>();
        }
        auto& added = ball.addComponent<HPVisualHandler>();
        added.textureBaseOnHP = cracks;
        added.meshRenderer = Ref<kiln::MeshRenderer>(&renderer);
        added.goDestructibleGlass = Ref<kiln::SceneObject>(&broken);
        added.glassCollider = Ref<kiln::Collider>(&collider);
        ball.setActive(true);
        return added;
    }

    // Reads the material used for drawing, which is the ball's own copy once cracks were set;
    // glassMaterial stays the shared one. Needs a non-empty meshRenderer.
    const kiln::Material& drawn() const { return *handler->meshRenderer->drawnMaterial(); }
    bool cracked() const { return drawn().getInt("_Use_Crack") == 1; }
    std::shared_ptr<kiln::Texture> crackMap() const { return drawn().getTexture("_Crack_Map_bw"); }
    kiln::SceneObject& broken() const { return *handler->goDestructibleGlass; }
    // Passing true includes inactive objects, which is needed because the tests list the pieces
    // while the copy is still hidden.
    std::vector<kiln::SceneObject*> pieces() const {
        std::vector<kiln::SceneObject*> found;
        for (auto* piece : broken().getComponentsInChildren<ShatteredGlassPiece>(true)) {
            found.push_back(&piece->gameObject());
        }
        return found;
    }
    std::vector<Pose> localPoses() const {
        std::vector<Pose> poses;
        for (kiln::SceneObject* piece : pieces()) {
            poses.push_back({piece->node().localPosition(), piece->node().localEulerAngles()});
        }
        return poses;
    }
    void expectWholeAndClear() const {
        EXPECT_FALSE(broken().activeSelf());
        EXPECT_TRUE(handler->meshRenderer->enabled());
        EXPECT_TRUE(handler->glassCollider->enabled());
        EXPECT_FALSE(cracked());
    }

    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine;
    std::shared_ptr<kiln::Material> glassMaterial;
    std::vector<std::shared_ptr<kiln::Texture>> cracks;
    HPVisualHandler* handler = nullptr;
    std::vector<double> deaths;
    std::vector<bool> intactAtDeath;
    std::vector<std::pair<double, glm::vec3>> doneBreaking;
};

TEST_F(HPVisualHandlerTest, CracksShowTheHitPointsOnTheBallsOwnMaterial) {
    struct Step {
        int hp;
        bool cracked;
        int map;  // entry of the crack maps shown, -1 for none
    };
    // The rows run in order on one ball, so the result depends on what came before: 4 hit points
    // on a clear ball leave it clear, but after 1 hit point the cracks and entry 1 remain.
    const Step steps[] = {{4, false, -1},
                          {3, true, 3},
                          {2, true, 2},
                          {1, true, 1},
                          {4, true, 1} /* full hit points leave the cracks as they are */};
    for (const Step& step : steps) {
        SCOPED_TRACE("hit points " + std::to_string(step.hp));
        PlayerData::onPlayerReduceHP.raise(step.hp);
        EXPECT_EQ(cracked(), step.cracked);
        if (step.map >= 0) {
            EXPECT_EQ(crackMap(), cracks[step.map]);
        }
        EXPECT_FALSE(broken().activeSelf());
    }
    EXPECT_TRUE(deaths.empty());
    EXPECT_NE(handler->meshRenderer->drawnMaterial(), glassMaterial.get()) << "its own copy";
    EXPECT_EQ(glassMaterial->getInt("_Use_Crack"), 0) << "the shared glass stays clear";
    EXPECT_NE(glassMaterial->getTexture("_Crack_Map_bw"), cracks[1]);
}

TEST_F(HPVisualHandlerTest, ATwoPointHitFromFullShowsEntryTwoAtOnce) {
    // Going from 4 straight to 2 skips entry 3: the map follows from the hit points left, not from
    // the number of hits.
    PlayerData::onPlayerReduceHP.raise(2);
    EXPECT_TRUE(cracked());
    EXPECT_EQ(crackMap(), cracks[2]);
}

TEST_F(HPVisualHandlerTest, OneBallsCracksLeaveAnotherBallWithTheSameGlassClear) {
    HPVisualHandler& other = makeBall("Other Ball", {5, 5, 0});
    // Called directly because the static hit-point event would reach both handlers.
    handler->TakeDamage(1);
    EXPECT_TRUE(cracked());
    EXPECT_EQ(other.meshRenderer->drawnMaterial()->getInt("_Use_Crack"), 0);
    EXPECT_EQ(glassMaterial->getInt("_Use_Crack"), 0);
    handler->DisableCracks();
    EXPECT_FALSE(cracked());
}

TEST_F(HPVisualHandlerTest, NoHitPointsLeftAnnounceTheDeathThenShatterTheGlass) {
    const std::vector<kiln::SceneObject*> all = pieces();
    std::vector<float> heights;
    for (kiln::SceneObject* piece : all) heights.push_back(piece->node().position().y);

    PlayerData::onPlayerReduceHP.raise(0);
    EXPECT_EQ(deaths.size(), 1u);
    EXPECT_EQ(intactAtDeath, std::vector<bool>{true}) << "announced before the shatter";
    EXPECT_TRUE(broken().activeSelf());
    EXPECT_FALSE(handler->meshRenderer->enabled());
    EXPECT_FALSE(handler->glassCollider->enabled());
    for (kiln::SceneObject* piece : all) {
        EXPECT_FALSE(piece->getComponent<kiln::Rigidbody>()->isKinematic());
        EXPECT_TRUE(piece->getComponent<kiln::BoxCollider>()->enabled());
    }
    // Free fall for 0.5 s under ordinary gravity is about 1.2 m, well over the 0.5 m asked for.
    engine->runFor(0.5f);
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_LT(all[i]->node().position().y, heights[i] - 0.5f) << "the pieces fall";
    }
    EXPECT_EQ(deaths.size(), 1u);
    EXPECT_TRUE(doneBreaking.empty()) << "a death lets nothing out";
}

TEST_F(HPVisualHandlerTest, AFallAnnouncesTheDeathAndLeavesTheGlassAsItWas) {
    // Cracks first, so that the checks below can tell untouched glass from glass that was reset or
    // shattered.
    PlayerData::onPlayerReduceHP.raise(2);
    PlayerData::onPlayerFall.raise();
    EXPECT_EQ(deaths.size(), 1u);
    EXPECT_FALSE(broken().activeSelf());
    EXPECT_TRUE(handler->meshRenderer->enabled());
    EXPECT_TRUE(cracked());
    EXPECT_EQ(crackMap(), cracks[2]);
}

TEST_F(HPVisualHandlerTest, TheBreakOpenShattersAndLetsTheBallsOutASecondLater) {
    const glm::vec3 release(1.0f, -2.0f, 30.0f);
    const double brokeAt = engine->time().time;
    // The position travels with the event and must come back unchanged in onDoneBreaking about a
    // second later.
    OrbelController::onBreakBall.raise(release);
    EXPECT_TRUE(broken().activeSelf());
    EXPECT_FALSE(handler->meshRenderer->enabled());
    EXPECT_TRUE(deaths.empty()) << "breaking open is no death";
    // At 0.95 s it is still too early and 1.05 s is past the second, which brackets the delay. The
    // tolerance below is one frame at 60 frames a second, since the end is noticed on a frame.
    engine->runFor(0.95f);
    EXPECT_TRUE(doneBreaking.empty());
    engine->runFor(0.1f);
    ASSERT_EQ(doneBreaking.size(), 1u);
    EXPECT_NEAR(doneBreaking[0].first - brokeAt, 1.0, 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(doneBreaking[0].second, release);
    engine->runFor(2.0f);
    EXPECT_EQ(doneBreaking.size(), 1u);
}

// The pieces subscribe to the level start when the copy is shown, after the handler; a handler
// that was switched off and on again runs after them. Either way the glass ends whole.
class LevelStartTest : public HPVisualHandlerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LevelStartTest, ALevelStartAfterAShatterMakesTheGlassWholeWithThePiecesInPlace) {
    const std::vector<Pose> before = localPoses();
    // Cracked with entry 1 before it shatters, so finding entry 2 after the level start proves
    // that the start itself sets that map.
    PlayerData::onPlayerReduceHP.raise(1);
    PlayerData::onPlayerReduceHP.raise(0);
    engine->runFor(0.5f);
    if (GetParam()) {
        handler->setEnabled(false);
        handler->setEnabled(true);
    }
    kiln::SceneNode& start = engine->createObject("Start").node();
    Level::onLevelLoaded.raise(start);
    expectWholeAndClear();
    EXPECT_EQ(crackMap(), cracks[2]) << "entry 2 stays loaded while the cracks are off";
    // Read straight after the event, with no frame run: the pieces must be back in place by the
    // time the event returns.
    const std::vector<Pose> after = localPoses();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(glm::distance(after[i].position, before[i].position), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(after[i].euler, before[i].euler), 0.0f, 1e-3f);
        kiln::SceneObject& piece = *pieces()[i];
        EXPECT_TRUE(piece.getComponent<kiln::Rigidbody>()->isKinematic());
        EXPECT_FALSE(piece.getComponent<kiln::BoxCollider>()->enabled());
    }

    engine->frame();
    PlayerData::onPlayerReduceHP.raise(0);  // and it breaks again, from its place
    EXPECT_TRUE(broken().activeSelf());
    // A second break has to release the bodies again: pieces that stayed kinematic would hang in
    // place.
    for (kiln::SceneObject* piece : pieces()) {
        EXPECT_FALSE(piece->getComponent<kiln::Rigidbody>()->isKinematic());
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, LevelStartTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "PiecesFirst" : "HandlerFirst";
                         });

TEST_F(HPVisualHandlerTest, ListensOnlyWhileEnabled) {
    // Disabling unsubscribes from both events; otherwise the first would shatter the glass and
    // each would announce a death.
    handler->setEnabled(false);
    PlayerData::onPlayerReduceHP.raise(0);
    PlayerData::onPlayerFall.raise();
    EXPECT_TRUE(deaths.empty());
    EXPECT_FALSE(broken().activeSelf());
}

TEST_F(HPVisualHandlerTest, WiringFaultsAreOneErrorLineEachAndChangeNothing) {
    kiln::LogCapture log;
    // Entries 0 and 1 remain, so 3 hit points ask for an entry that does not exist. The later
    // raise of 1 has a valid entry, which leaves the empty renderer as its one fault.
    handler->textureBaseOnHP.resize(2);
    PlayerData::onPlayerReduceHP.raise(3);
    EXPECT_EQ(log.countContaining("field 'textureBaseOnHP'"), 1u);
    // Has to stand before the renderer reference is cleared, since cracked() goes through it.
    EXPECT_FALSE(cracked()) << "a crack map that is not there turns nothing on";

    handler->meshRenderer = Ref<kiln::MeshRenderer>();
    PlayerData::onPlayerReduceHP.raise(1);
    EXPECT_EQ(log.countContaining("field 'meshRenderer'"), 1u);
    EXPECT_EQ(log.countLevel(kiln::LogLevel::Error), 2u);
}

// The shipped glass ball's glass: its material, the crack maps for one to three hit points and its
// pre-broken copy, held still at its start as a level start leaves it.
class GlassAssetsTest : public orbel_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        kiln::RenderAssets& assets = kiln::RenderAssets::of(*engine);
        std::string error;
        material = assets.material("materials/glass_ball.json", error);
        ASSERT_NE(material, nullptr) << error;
        // Keeps the index equal to the hit points left. With MAX_HP at 4 the list becomes none,
        // crack_3, crack_2, crack_1.
        maps.push_back(nullptr);  // no crack map at 0 hit points: the glass has shattered
        // crack_n.png is drawn for n hits taken: 3 hit points left show crack_1.
        for (int hp = 1; hp < PlayerData::MAX_HP; ++hp) {
            const int hits = PlayerData::MAX_HP - hp;
            maps.push_back(
                assets.texture("textures/cracks/crack_" + std::to_string(hits) + ".png", error));
            ASSERT_NE(maps.back(), nullptr) << error;
        }
        start->setPosition({0, 3, 0});
        addCameras();
        addGlassBall();
        handler = glassBall->gameObject().getComponent<HPVisualHandler>();
        ASSERT_NE(handler, nullptr);
        broken = &*handler->goDestructibleGlass;
        startLevel();
        engine->frame();
    }

    std::shared_ptr<kiln::Material> material;
    std::vector<std::shared_ptr<kiln::Texture>> maps;
    kiln::SceneObject* broken = nullptr;
    HPVisualHandler* handler = nullptr;
};

TEST_F(GlassAssetsTest, TheBallWearsTheGlassAndItsCrackMaps) {
    // Compared by pointer: the ball must hold the very objects that the engine's assets returned
    // for these paths, not equal copies.
    EXPECT_EQ(handler->meshRenderer->sharedMaterial(), material);
    EXPECT_EQ(handler->textureBaseOnHP, maps);
    EXPECT_EQ(&*handler->glassCollider, collider);
}

TEST_F(GlassAssetsTest, TheCrackMapsOfOneToThreeHitPointsLieOnTheGlass) {
    EXPECT_EQ(material->getInt("_Use_Crack"), 0);
    // Runs from 3 down to 1, so maps[hp + 1] is the map with one hit fewer.
    for (int hp = 3; hp >= 1; --hp) {
        handler->TakeDamage(hp);
        const kiln::Material& drawn = *handler->meshRenderer->drawnMaterial();
        EXPECT_EQ(drawn.getInt("_Use_Crack"), 1);
        EXPECT_EQ(drawn.getTexture("_Crack_Map_bw"), maps[hp]);
        // More hits, more cracks: each map has more white than the one before.
        auto white = [](const kiln::Texture& map) {
            long sum = 0;
            // The step of 4 takes one channel per pixel, enough to rank the maps by brightness.
            for (std::size_t i = 0; i < map.pixels().size(); i += 4) sum += map.pixels()[i];
            return sum;
        };
        // Starts at 2 hit points because maps ends at index 3, so at 3 there is no maps[4] to
        // compare with.
        if (hp < 3) {
            EXPECT_GT(white(*maps[hp]), white(*maps[hp + 1]));
        }
    }
    EXPECT_EQ(material->getInt("_Use_Crack"), 0) << "the shared glass stays clear";
}

TEST_F(GlassAssetsTest, ThePreBrokenCopyFallsApartAndGoesBackWhole) {
    // Collected while the copy is hidden; the pointers are used again after the shatter and the
    // level start, which move the pieces rather than make new ones.
    const std::vector<ShatteredGlassPiece*> pieces =
        broken->getComponentsInChildren<ShatteredGlassPiece>(true);
    ASSERT_GE(pieces.size(), 24u) << "a few dozen pieces";
    std::vector<glm::vec3> starts;
    for (ShatteredGlassPiece* piece : pieces) {
        kiln::SceneObject& object = piece->gameObject();
        ASSERT_NE(object.getComponent<kiln::Rigidbody>(), nullptr);
        ASSERT_NE(object.getComponent<kiln::MeshRenderer>(), nullptr);
        const auto* hull = object.getComponent<kiln::MeshCollider>();
        ASSERT_NE(hull, nullptr);
        EXPECT_TRUE(hull->convex());
        // Every piece lies in the glass, between its inner and outer surface.
        const float reach = glm::length(object.node().localPosition());
        EXPECT_GT(reach, 0.4f);
        EXPECT_LT(reach, 0.5f);
        // World positions, unlike the local ones above, since the later checks measure how far a
        // piece has travelled.
        starts.push_back(object.node().position());
    }

    kiln::LogCapture log;
    handler->TakeDamage(0);
    engine->runFor(0.1f);
    auto* destructible = broken->getComponent<DestructibleBall>();
    ASSERT_NE(destructible, nullptr);
    EXPECT_TRUE(destructible->goCrack->activeSelf()) << "the crack bursts first";
    engine->runFor(1.0f);
    EXPECT_FALSE(destructible->goCrack->activeSelf());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_GT(glm::distance(pieces[i]->node().position(), starts[i]), 1.0f)
            << "piece " << i << " fell away";
    }
    EXPECT_EQ(log.countLevel(kiln::LogLevel::Error), 0u);

    // The level start puts the ball and its pieces back where the one in SetUp had left them,
    // which is why world positions can be compared with the stored ones.
    startLevel();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_NEAR(glm::distance(pieces[i]->node().position(), starts[i]), 0.0f, 1e-4f);
    }
    EXPECT_TRUE(handler->meshRenderer->enabled());
    EXPECT_EQ(handler->meshRenderer->drawnMaterial()->getTexture("_Crack_Map_bw"), maps[2]);
}

}  // namespace
