// Dead zones and the fall checker in a small scene with real gravity: a glass ball drops through
// trigger volumes stacked under its starting point.
#include "game/level/dead_zone.h"

#include "game/level/free_fall_checker.h"
#include "track_fixture.h"

namespace {

// Counts the two ways a ball's hit points are taken.
struct DamageRecorder {
    int reductions = 0;
    int lastHP = -1;
    int falls = 0;
    void OnReduceHP(int hp) {
        ++reductions;
        lastHP = hp;
    }
    void OnFall() { ++falls; }
};

class DeadZoneTest : public orbel_test::TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        PlayerData::onPlayerReduceHP.add(&damage, &DamageRecorder::OnReduceHP);
        PlayerData::onPlayerFall.add(&damage, &DamageRecorder::OnFall);
    }
    void TearDown() override {
        PlayerData::onPlayerReduceHP.remove(&damage, &DamageRecorder::OnReduceHP);
        PlayerData::onPlayerFall.remove(&damage, &DamageRecorder::OnFall);
    }
    // Two dead zones, one under the other, both under the ball's starting point at (0, 0, 0).
    void addTwoDeadZones() {
        addVolume<DeadZone>("Upper Dead Zone", {0, -3, 0}, {10, 1, 10});
        addVolume<DeadZone>("Lower Dead Zone", {0, -8, 0}, {10, 1, 10});
    }
    // A new ball at the start with full hit points, its own fall checker set to `fallLimit`,
    // down through every volume; a dead zone that deals its damage freezes it where it is.
    void fallFromTheStart(bool caught, float fallLimit = -1000.0f) {
        placeGlassBall({0, 0, 0});
        fallChecker().yLimit = fallLimit;
        PlayerData::currentHP = PlayerData::MAX_HP;
        engine->runFor(2.0f);
        EXPECT_EQ(glassBall->node().position().y > -10.0f, caught) << "caught by a dead zone";
    }

    FreeFallChecker& fallChecker() const {
        return *glassBall->gameObject().getComponent<FreeFallChecker>();
    }

    DamageRecorder damage;
};

TEST_F(DeadZoneTest, TheDeadZonesOfALevelDealTheirDamageOnceInAllAndReArmOnTheNextLoad) {
    addTwoDeadZones();
    startLevel();

    fallFromTheStart(true);
    EXPECT_EQ(damage.reductions, 1) << "the lower zone found the shared flag set";
    EXPECT_EQ(damage.lastHP, 0);
    EXPECT_TRUE(DeadZone::IsDead);

    fallFromTheStart(false);
    EXPECT_EQ(damage.reductions, 1) << "spent until the level loads again";

    startLevel();
    EXPECT_FALSE(DeadZone::IsDead);
    fallFromTheStart(true);
    EXPECT_EQ(damage.reductions, 2) << "a fresh load re-arms them, once more in all";
    EXPECT_EQ(damage.falls, 0);
}

TEST_F(DeadZoneTest, OnlyTheGlassBallSetsADeadZoneOff) {
    addTwoDeadZones();
    startLevel();
    addColouredBall({0, 0, 0});
    engine->runFor(2.0f);
    EXPECT_EQ(damage.reductions, 0);
    EXPECT_FALSE(DeadZone::IsDead);
}

TEST_F(DeadZoneTest, ABallBrokenByOtherDamageIsNotHurtAgainByAZoneOrAFall) {
    addTwoDeadZones();
    placeGlassBall({0, 0, 0});
    fallChecker().yLimit = -5.0f;
    startLevel();
    PlayerData::DoDirectDamage(4.0f);  // an obstacle takes the last hit point
    ASSERT_EQ(damage.reductions, 1);

    // The broken ball is frozen where it broke; carried into a dead zone and below the limit.
    glassBall->node().setPosition({0, -3, 0});
    step(3);
    glassBall->node().setPosition({0, -20, 0});
    step(3);
    EXPECT_EQ(damage.reductions, 1);
    EXPECT_EQ(damage.falls, 0);
}

TEST_F(DeadZoneTest, AFallSpendsOnlyTheCheckerSoADeadZoneBelowStillEndsTheRun) {
    addVolume<DeadZone>("Dead Zone", {0, -8, 0}, {10, 1, 10});
    startLevel();

    fallFromTheStart(true, -5.0f);
    EXPECT_EQ(damage.falls, 1) << "the fall was announced once";
    EXPECT_EQ(damage.reductions, 1) << "and the dead zone below still dealt its damage";
    EXPECT_EQ(damage.lastHP, 0);
}

TEST_F(DeadZoneTest, ADeathInADeadZoneSpendsTheFallChecker) {
    addVolume<DeadZone>("Dead Zone", {0, -3, 0}, {10, 1, 10});
    startLevel();

    // Frozen in the zone, then dropped below the limit by hand.
    fallFromTheStart(true, -6.0f);
    glassBall->node().setPosition({0, -20, 0});
    step(2);
    EXPECT_EQ(damage.reductions, 1);
    EXPECT_EQ(damage.falls, 0) << "no fall damage below the limit after the dead zone's";
}

// The checker on a node held still at a chosen height, so the limit itself can be met exactly.
TEST_F(DeadZoneTest, AFallCountsAtTheLimitItselfOncePerLifeAndAgainAfterALevelLoad) {
    struct Case {
        float height;
        int falls;
    };
    const Case cases[] = {{-4.999f, 0}, {-5.0f, 1}, {-60.0f, 1}};
    for (const Case& c : cases) {
        kiln::SceneObject& holder = engine->createObject("Checker");
        holder.node().setPosition({0, c.height, 0});
        FreeFallChecker& checker = holder.addComponent<FreeFallChecker>();
        checker.yLimit = -5.0f;
        damage.falls = 0;
        step(3);
        EXPECT_EQ(damage.falls, c.falls) << "at height " << c.height;
        engine->DestroyImmediate(holder);
    }

    // Already below the limit when the level loads: it falls in the first frame after the reset.
    kiln::SceneObject& holder = engine->createObject("Checker");
    holder.node().setPosition({0, -6, 0});
    holder.addComponent<FreeFallChecker>().yLimit = -5.0f;
    step(1);
    damage.falls = 0;
    startLevel();
    EXPECT_EQ(damage.falls, 0);
    step(1);
    EXPECT_EQ(damage.falls, 1);
}

}  // namespace
