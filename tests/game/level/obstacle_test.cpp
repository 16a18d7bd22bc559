/*
 * Checks what a touch by the glass ball costs and does, first by calling ProcessCollision directly
 * and later through real contacts in the physics step. The tests compare three things: the totals
 * announced through the static Obstacle::onHitPlayer, the damage written to the log, and the hit
 * points PlayerData has left. PlayerData is static as well, so SetUp resets it and registers its
 * listeners before a test and TearDown unregisters them.
 */
#include "game/level/obstacle.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/ball/orbel_controller.h"
#include "game/core/player_data.h"
#include "game/level/level.h"
#include "game/level/side_wall.h"
#include "game/level/spawner.h"
#include "game_fixture.h"
#include "kiln/base/log.h"
#include "kiln/physics/box_collider.h"
#include "kiln/physics/rigidbody.h"

namespace {

// The game's own glass ball, floating still with no level around it. Its speed table is set so
// that a ball at rest (a mean velocity of 0) takes 1 point of speed damage, or none.
class ObstacleTest : public orbel_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        addGlassBall().RigidBody().setUseGravity(false);
        PlayerData::Initialize(true);
        PlayerData::RegisterEventListeners();
        Obstacle::onHitPlayer.add(this, &ObstacleTest::OnHit);
        engine->frame();
    }
    void TearDown() override {
        Obstacle::onHitPlayer.remove(this, &ObstacleTest::OnHit);
        PlayerData::UnregisterEventListeners();
    }
    void OnHit(float total) { announced.push_back(total); }
    // With a first limit of -1, a mean of 0 lies between -1 and 1 and costs one point; with 15 it
    // lies below all four limits and costs nothing.
    void withSpeedDamage(bool on) {
        glassBall->speedDamageMeans = on ? glm::vec4(-1, 1, 2, 3) : glm::vec4(15, 19, 25, 30);
    }
    // The object gets no collider, so nothing touches it by itself: a hit comes from a direct
    // ProcessCollision call unless the test adds a volume.
    template <class T = Obstacle>
    T& obstacle(float damage) {
        kiln::SceneObject& object = engine->createObject("Obstacle");
        T& made = object.addComponent<T>();
        made.damage = damage;
        return made;
    }

    std::vector<float> announced;
};

TEST_F(ObstacleTest, AHitCostsTheSpeedDamageAndTheObstaclesOwnByTheirWholePart) {
    struct Case {
        bool speedDamage;
        float damage;
        const char* logged;
        int hpLeft;
    };
    // Speed damage and own damage are added, and only the whole part is taken from 4 hit points: 1
    // + 1 = 2 leaves 2, 0 + 0.5 takes nothing, and 1 + 0.5 = 1.5 takes 1 and leaves 3.
    const Case cases[] = {{true, 1.0f, "Player damage taken: 2", 2},
                          {false, 0.5f, "Player damage taken: 0.5", 4},
                          {true, 0.5f, "Player damage taken: 1.5", 3}};
    for (const Case& c : cases) {
        PlayerData::Initialize(true);
        announced.clear();
        withSpeedDamage(c.speedDamage);
        kiln::LogCapture capture;
        obstacle(c.damage).ProcessCollision(*glassBall, false);
        EXPECT_EQ(capture.count(c.logged), 1u) << c.logged;
        // A hit is announced once even when its whole part is 0, as in the second case.
        ASSERT_EQ(announced.size(), 1u);
        EXPECT_EQ(PlayerData::currentHP, c.hpLeft) << c.logged;
    }
}

TEST_F(ObstacleTest, AThrowBackStopsTheBallAndOnlyThenPausesTheObstacle) {
    Obstacle& pausing = obstacle(0.0f);
    pausing.pauseOnHit = true;
    pausing.ProcessCollision(*glassBall, false);
    EXPECT_FALSE(pausing.isOnPause) << "no pause without a throw-back";

    pausing.movePlayerBack = true;
    pausing.ProcessCollision(*glassBall, false);
    EXPECT_TRUE(pausing.isOnPause);
    EXPECT_GT(glm::length(glassBall->RigidBody().velocity()), 5.0f) << "thrown back";
    // 1.4 s and then 1.6 s in all put the 1.5 s pause between two checks, with 0.1 s to spare on
    // each side.
    engine->runFor(1.4f);
    EXPECT_TRUE(pausing.isOnPause);
    engine->runFor(0.2f);
    EXPECT_FALSE(pausing.isOnPause) << "live again after 1.5 s";
}

TEST_F(ObstacleTest, ASideWallNeverCostsHitPointsAndStopsAndStraightensOnlyASlowBall) {
    withSpeedDamage(true);
    SideWall& wall = obstacle<SideWall>(2.0f);
    glassBall->RigidBody().setVelocity({3, 0, 4});

    glassBall->slowWallMean = -1.0f;  // a touch at a mean of 0 counts as fast
    kiln::LogCapture fast;
    wall.ProcessCollision(*glassBall, false);
    // The wall's own 2 and the speed damage of 1 are logged as 3, but nothing is announced and no
    // hit points go.
    EXPECT_EQ(fast.count("Player damage taken: 3"), 1u);
    EXPECT_EQ(fast.count("Ave velocity: 0"), 1u);
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(PlayerData::currentHP, PlayerData::MAX_HP);
    EXPECT_EQ(glassBall->RigidBody().velocity(), glm::vec3(3, 0, 4)) << "a fast touch only logs";

    // A mean equal to the limit counts as slow, so the same touch at 0 now takes the other branch.
    glassBall->slowWallMean = 0.0f;
    // Turned a quarter away, so that the straightening has something to undo.
    glassBall->node().setLocalEulerAngles({0, 90, 0});
    wall.ProcessCollision(*glassBall, false);
    EXPECT_EQ(glassBall->RigidBody().velocity(), glm::vec3(0)) << "a slow touch stops the ball";
    engine->runFor(0.25f);
    const glm::vec3 turned = glassBall->node().eulerAngles();
    EXPECT_NEAR(turned.y, 0.0f, 0.1f);
    EXPECT_NEAR(turned.z, 1.0f, 0.1f) << "straightened to (0, 0, 1)";
    glassBall->RigidBody().setVelocity({0, 0, 2});
    engine->runFor(0.1f);
    EXPECT_GT(glassBall->RigidBody().velocity().z, 1.0f) << "resumed: not asleep, not paused";
    EXPECT_TRUE(announced.empty());
}

TEST_F(ObstacleTest, OnlyTheGlassBallsContactsCountAndOnlyOnLiveObstacles) {
    withSpeedDamage(false);
    auto gateAt = [&](float z) -> Obstacle& {
        Obstacle& gate = obstacle(1.0f);
        auto& volume = gate.gameObject().addComponent<kiln::BoxCollider>();
        volume.setTrigger(true);
        volume.setSize({4, 4, 1});
        gate.node().setPosition({0, 0, z});
        return gate;
    };
    // This gate must exist before startLevel, because the level's announcement is what makes an
    // obstacle live.
    gateAt(3.0f);
    startLevel();
    // Enabled after the level announced itself: never live.
    gateAt(6.0f);

    // Something else passes through the live one, then the ball through both.
    kiln::SceneObject& other = engine->createObject("Crate");
    other.node().setPosition({0, 0, 1});
    other.addComponent<kiln::Rigidbody>().setUseGravity(false);
    other.addComponent<kiln::BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
    engine->frame();
    // At 5 m/s from z = 1 it gets to about z = 6 in a second, right through the live gate, which
    // spans 2.5 to 3.5.
    other.getComponent<kiln::Rigidbody>()->setVelocity({0, 0, 5});
    engine->runFor(1.0f);
    EXPECT_TRUE(announced.empty()) << "only the glass ball counts";

    glassBall->ResumeRigidbody();
    // A second of free fall would take the ball about 5 m down, out of volumes that reach 2 m
    // below their centre.
    glassBall->RigidBody().setUseGravity(false);
    glassBall->RigidBody().setVelocity({0, 0, 5});
    engine->runFor(2.0f);
    // The far gate ends at z = 6.5, so being past 7 proves that the ball crossed both; without
    // this a single hit would say little.
    EXPECT_GT(glassBall->node().position().z, 7.0f);
    EXPECT_EQ(announced.size(), 1u) << "one hit, from the live obstacle";
}

// A level's crate drop: the shipped crate copied by a spawner once the level has loaded, dropped
// onto the ball waiting below, hurts it like a crate placed in the level.
TEST_F(ObstacleTest, ACrateSpawnedInALoadedLevelHitsTheBall) {
    withSpeedDamage(false);
    kiln::SceneObject& root = engine->createObject("Crate Level");
    root.setActive(false);
    Level& crateLevel = root.addComponent<Level>();
    crateLevel.trBallStartingPos = kiln::Ref<kiln::SceneNode>(start);
    crateLevel.trFinishLine = kiln::Ref<kiln::SceneNode>(&engine->createObject("Finish").node());
    kiln::SceneObject& drop = engine->createObject("Crate Drop", &root.node());
    drop.node().setPosition(glassBall->node().position() + glm::vec3(0, 3, 0));
    Spawner& spawner = drop.addComponent<Spawner>();
    spawner.randomRange = 0.0f;
    spawner.timeToSpawn = 0.5f;
    spawner.maxCopies = 1;
    const kiln::ObjectTemplate* crate = engine->loadTemplate("templates/level/crate.json");
    ASSERT_NE(crate, nullptr);
    kiln::SceneObject& prototype = engine->instantiate(crate->root(), &drop.node());
    // Switched off, the prototype cannot hit the ball itself, so a hit must come from the copy.
    prototype.setActive(false);
    spawner.spawnTemplate = kiln::Ref<kiln::SceneNode>(&prototype.node());
    root.setActive(true);

    engine->runFor(0.2f);
    // Checked before the copy is due at 0.5 s, so the crate really is created after the level
    // announced itself.
    ASSERT_TRUE(crateLevel.HasLoaded());
    glassBall->RigidBody().setVelocity({0, 0, 0});
    // Falling 3 m takes about 0.78 s, so the crate lands some 1.3 s after the start, inside the
    // 1.7 s run in all.
    engine->runFor(1.5f);  // the copy comes 0.5 s after the start and falls 3 m
    ASSERT_EQ(announced.size(), 1u) << "the spawned crate is live";
    EXPECT_FLOAT_EQ(announced[0], 0.5f);
}

}  // namespace
