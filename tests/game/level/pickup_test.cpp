/*
 * Rolls the glass ball through pick-ups on a road, and lets spawners make, limit and reuse copies.
 * In the pick-up tests a contact is announced through the static Collectible::onCollideWithPlayer,
 * and the fixture's handler records who was collected, for how much and when. The tests then
 * compare that record with the totals in PlayerData and time the removal of the pick-up from the
 * first entry. The spawner tests need no glass ball: they advance the clock and count the copies
 * by the Collectible each one carries.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/ball/inside_ball_handler.h"
#include "game/core/player_data.h"
#include "game/level/ball.h"
#include "game/level/coin.h"
#include "game/level/collectible.h"
#include "game/level/spawner.h"
#include "kiln/anim/animator.h"
#include "kiln/core/load_context.h"
#include "kiln/render/particle_system.h"
#include "kiln/ui/text.h"
#include "track_fixture.h"

namespace {

using kiln::Ref;

// The pick-up controller of the game's coins in brief: a trigger takes it from idling to its
// collect clip.
constexpr const char* kPickUpController = R"({
    "triggers": ["trigPickUp"],
    "states": [{"name": "Idle"}, {"name": "PickUp", "clip": "collect"}],
    "transitions": [{"from": "Idle", "to": "PickUp", "trigger": "trigPickUp"}],
    "clips": [{"name": "collect", "length": 1, "tracks": []}]
})";

// Each test starts with a road, the glass ball and fresh player totals, and then places its own
// pick-ups. TearDown undoes the listener and the PlayerData set-up because both are static and
// would carry over into the next test.
class PickUpTest : public orbel_test::TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        handler = addRoadWithBall().insideBallHandler.get();
        PlayerData::Initialize(false);  // with the coin listener
        Collectible::onCollideWithPlayer.add(this, &PickUpTest::OnCollide);
    }
    void TearDown() override {
        Collectible::onCollideWithPlayer.remove(this, &PickUpTest::OnCollide);
        PlayerData::Uninitialize();
    }

    // A pick-up of kind T on the road at `z`, with a part to hide and its animator on a child.
    template <class T>
    T& addPickUp(float z, int amount) {
        // The volume is 0.3 m thick along the road. At 8 m/s the ball moves about 0.13 m in a
        // frame of 1/60 s, so it spends several frames inside and cannot skip over it.
        T& pickUp = addVolume<T>("Pick-up", {0, 0.6f, z}, {1.2f, 1.2f, 0.3f});
        kiln::SceneObject& object = pickUp.gameObject();
        pickUp.amount = amount;
        // A child stands in for the visible part, so hiding it leaves the pick-up's own object and
        // volume active.
        kiln::SceneObject& shine = engine->createObject("Shine", &object.node());
        pickUp.objectsToHide.emplace_back(&shine);
        kiln::SceneObject& animated = engine->createObject("Animated", &object.node());
        auto& animator = animated.addComponent<kiln::Animator>();
        kiln::LoadContext context(*engine, "pick-up controller");
        animator.controller =
            kiln::AnimatorController::parse(nlohmann::json::parse(kPickUpController), context);
        pickUp.animator = Ref<kiln::Animator>(&animator);
        return pickUp;
    }
    Coin& addCoin(float z, int amount) {
        Coin& coin = addPickUp<Coin>(z, amount);
        kiln::SceneObject& burst = engine->createObject("Burst", &coin.node());
        // Off at first, so that a test can see the collection switch it on.
        burst.setActive(false);
        coin.goPickUpVFX = Ref<kiln::ParticleSystem>(&burst.addComponent<kiln::ParticleSystem>());
        return coin;
    }
    Ball& addBallPickUp(float z, int amount) {
        Ball& pickUp = addPickUp<Ball>(z, amount);
        pickUp.animator->gameObject().setActive(false);  // the "+N" pops up on collection
        // The label hangs under the animator's node, so it appears and moves together with it.
        kiln::SceneObject& label = engine->createObject("Label", &pickUp.animator->node());
        pickUp.txtAmount = Ref<kiln::ui::Text>(&label.addComponent<kiln::ui::Text>());
        return pickUp;
    }

    // Runs until `seconds` after the first collection.
    void runUntilAfterCollection(double seconds) {
        // A failed ASSERT leaves this helper only, not the test that called it; it is here to keep
        // front() from being read on an empty list.
        ASSERT_FALSE(collectedAt.empty());
        // Turns a moment counted from the first collection into a time to run from now: collected
        // at 0.3 s with the clock at 1.1 s, a request for 1.2 s runs 0.4 s. Successive calls must
        // therefore ask for later moments.
        engine->runFor(static_cast<float>(collectedAt.front() + seconds - engine->time().time));
    }

    // The three lists grow together, so one index describes the same collection in each.
    void OnCollide(Collectible* p_collectible, int p_amount) {
        collected.push_back(p_collectible);
        amounts.push_back(p_amount);
        collectedAt.push_back(engine->time().time);
    }

    InsideBallHandler* handler = nullptr;
    std::vector<Collectible*> collected;
    std::vector<int> amounts;
    std::vector<double> collectedAt;
};

TEST_F(PickUpTest, ACoinPaysOnceBurstsAndIsGoneAfterASecondAndAQuarter) {
    Coin& coin = addCoin(3.0f, 10);
    // The Ref turns false once the coin is destroyed, which a plain reference cannot show; after
    // that, coin must not be touched.
    const Ref<Coin> watched(&coin);
    roll({0, 0, 8}, 0.5f);  // through it
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0], &coin);
    EXPECT_EQ(amounts[0], 10);
    EXPECT_EQ(PlayerData::currentMoney, 10);
    EXPECT_TRUE(coin.goPickUpVFX->gameObject().activeSelf());
    EXPECT_TRUE(coin.goPickUpVFX->isPlaying());
    EXPECT_EQ(coin.animator->currentState(), "PickUp");
    EXPECT_FALSE(coin.objectsToHide.front()->activeSelf());

    // The three rolls last 1.1 s together, less than the 1.25 s the coin stays, so both passes
    // meet a coin that still exists.
    roll({0, 0, -8}, 0.3f);  // back through it while its volume is still there
    roll({0, 0, 8}, 0.3f);
    EXPECT_EQ(collected.size(), 1u) << "a coin pays once";
    EXPECT_EQ(PlayerData::currentMoney, 10);

    // 1.2 s and 1.3 s leave three frames on either side of the removal at 1.25 s.
    runUntilAfterCollection(1.2);
    EXPECT_TRUE(watched) << "still there 1.2 s after";
    runUntilAfterCollection(1.3);
    EXPECT_FALSE(watched) << "gone 1.25 s after";
    EXPECT_EQ(PlayerData::currentMoney, 10);
}

TEST_F(PickUpTest, ACoinThatHidesItsOwnObjectCountsOnce) {
    Coin& coin = addCoin(3.0f, 10);
    // Collecting now switches off the coin's own object as well, and the payment must still come
    // through, exactly once.
    coin.objectsToHide.emplace_back(&coin.gameObject());
    roll({0, 0, 8}, 0.5f);
    roll({0, 0, -8}, 0.3f);
    EXPECT_EQ(collected.size(), 1u);
    EXPECT_EQ(PlayerData::currentMoney, 10);
}

TEST_F(PickUpTest, ABallPickUpShowsItsAmountAndAddsThatManyBalls) {
    Ball& pickUp = addBallPickUp(3.0f, 3);
    const Ref<Ball> watched(&pickUp);
    roll({0, 0, 8}, 0.5f);
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(amounts[0], 3);
    EXPECT_TRUE(pickUp.animator->gameObject().activeSelf());
    EXPECT_EQ(pickUp.txtAmount->text(), "+3");
    EXPECT_FALSE(pickUp.objectsToHide.front()->activeSelf());
    roll({0, 0, -8}, 0.3f);  // back through it
    engine->runFrames(5);
    EXPECT_EQ(collected.size(), 1u) << "a ball pick-up gives its balls once";
    EXPECT_EQ(handler->BallCount(), 3);
    EXPECT_EQ(PlayerData::currentBalls, 3);
    EXPECT_EQ(PlayerData::currentMoney, 0) << "balls are not money";

    // Its "+N" goes with the glass ball that took it, not left on the road for the camera that
    // follows the ball to run into.
    roll({0, 0, 8}, 0.8f);
    const glm::vec3 ballAt = glassBall->node().position();
    // The ball has to be well past the pick-up first; otherwise a label left on the road could
    // also be close to it.
    EXPECT_GT(ballAt.z, pickUp.node().position().z + 2.0f);
    EXPECT_NEAR(glm::distance(pickUp.animator->node().position(), ballAt), 0.0f, 1e-3f);

    // The rolls and frames above add up to less than 1.7 s, so the 1.95 s mark is still ahead.
    runUntilAfterCollection(1.95);
    EXPECT_TRUE(watched);
    runUntilAfterCollection(2.05);
    EXPECT_FALSE(watched) << "gone 2 s after";
}

TEST_F(PickUpTest, ColouredBallsAndOtherBodiesCollectNothing) {
    Coin& coin = addCoin(3.0f, 10);
    Ball& pickUp = addBallPickUp(3.0f, 3);
    // Moved 2.5 m aside to give each pick-up its own lane: the coloured ball meets the coin and
    // the crate meets this one.
    pickUp.node().setPosition({2.5f, 0.6f, 3.0f});
    kiln::SceneObject& coloured = addColouredBall({0, 0.09f, 1}).gameObject();
    coloured.getComponent<kiln::Rigidbody>()->setVelocity({0, 0, 8});
    kiln::SceneObject& crate = engine->createObject("Crate");
    crate.node().setPosition({2.5f, 0.5f, 1});
    crate.addComponent<kiln::Rigidbody>().setVelocity({0, 0, 8});
    crate.addComponent<kiln::BoxCollider>().setMaterial({0, 0, 0});
    const Ref<Coin> watchedCoin(&coin);
    const Ref<Ball> watchedBall(&pickUp);
    // Long enough for both bodies to pass and for the removal delays of 1.25 s and 2 s to run out,
    // had a collection begun.
    engine->runFor(3.0f);
    // Without these two checks, bodies that stopped short would make the empty lists below look
    // like success.
    ASSERT_GT(coloured.node().position().z, 4.0f) << "it went through the coin";
    ASSERT_GT(crate.node().position().z, 4.0f);
    EXPECT_TRUE(collected.empty());
    EXPECT_TRUE(watchedCoin);
    EXPECT_TRUE(watchedBall);
    EXPECT_TRUE(coin.objectsToHide.front()->activeSelf());
    EXPECT_EQ(PlayerData::currentMoney, 0);
}

// The amount of 5 is announced but changes neither total, so what a pick-up gives depends on its
// kind and not on its amount.
TEST_F(PickUpTest, APlainCollectibleAnnouncesItselfAndGivesNothing) {
    Collectible& plain = addPickUp<Collectible>(3.0f, 5);
    const Ref<Collectible> watched(&plain);
    roll({0, 0, 8}, 0.5f);
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0], &plain);
    EXPECT_EQ(amounts[0], 5);
    engine->runFor(3.0f);
    EXPECT_EQ(PlayerData::currentMoney, 0);
    EXPECT_EQ(handler->BallCount(), 0);
    EXPECT_TRUE(watched) << "it removes nothing";
    EXPECT_TRUE(plain.objectsToHide.front()->activeSelf());
}

// The prototype is an inactive child of the spawner. It carries a Collectible as the mark by which
// copies are found, and the spawner is turned by 90 degrees so that a copy made without its
// rotation would be noticed.
class SpawnerTest : public orbel_test::TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        kiln::SceneObject& object = engine->createObject("Spawner");
        object.node().setPosition({2, 3, 4});
        object.node().setEulerAngles({0, 90, 0});
        spawner = &object.addComponent<Spawner>();
        kiln::SceneObject& prototype = engine->createObject("Prototype", &object.node());
        prototype.setActive(false);
        prototype.addComponent<Collectible>();
        spawner->spawnTemplate = Ref<kiln::SceneNode>(&prototype.node());
        spawner->timeToSpawn = 0.5f;
        spawner->randomRange = 0.5f;
    }
    // Lists only what is switched on: the prototype has a Collectible too but stays out, and so
    // does a fallen copy until it is put back.
    std::vector<Collectible*> copies() const { return engine->findObjectsOfType<Collectible>(); }

    Spawner* spawner = nullptr;
};

TEST_F(SpawnerTest, MakesACopyEveryIntervalNearItselfAndSwitchesItOn) {
    engine->runFor(0.45f);
    EXPECT_TRUE(copies().empty()) << "the first copy comes one interval after the start";
    engine->runFor(0.1f);
    ASSERT_EQ(copies().size(), 1u);
    const kiln::SceneNode& copy = copies()[0]->node();
    EXPECT_TRUE(copy.object().activeInHierarchy());
    EXPECT_LE(glm::distance(copy.position(), glm::vec3(2, 3, 4)), 0.5f + 1e-4f);
    // A quaternion and its negative are the same rotation, so a dot product of -1 is as good as 1.
    EXPECT_NEAR(std::abs(glm::dot(copy.rotation(), spawner->node().rotation())), 1.0f, 1e-5f);
    // The clock now stands at 1.55 s, past the due times 0.5, 1.0 and 1.5.
    engine->runFor(1.0f);
    EXPECT_EQ(copies().size(), 3u);
}

// Copies stay in the spawner's part of the tree, so they go with the level that holds it.
TEST_F(SpawnerTest, CopiesArePlacedBesideTheSpawnerOrUnderItAtTheRoot) {
    engine->runFor(0.55f);
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_EQ(copies()[0]->node().parent(), &spawner->node()) << "a spawner at the root";

    kiln::SceneObject& group = engine->createObject("Group");
    group.node().setPosition({10, 0, 0});
    // Keeping the world place leaves the spawner at (2, 3, 4) while its local position becomes
    // (-8, 3, 4), so a copy placed by local coordinates in the world would land 10 m away.
    spawner->node().setParent(&group.node(), true);
    engine->runFor(0.5f);
    ASSERT_EQ(copies().size(), 2u);
    const kiln::SceneNode& copy = copies()[1]->node();
    EXPECT_EQ(copy.parent(), &group.node());
    EXPECT_LE(glm::distance(copy.position(), glm::vec3(2, 3, 4)), 0.5f + 1e-4f)
        << "at the spawner's world place";
}

TEST_F(SpawnerTest, AFrameLongerThanTheIntervalMakesOneCopyAndRestartsTheCount) {
    spawner->timeToSpawn = 0.05f;
    // One frame of 0.1 s covers two intervals of 0.05 s, yet a single copy comes and the timer
    // goes back to 0 instead of keeping the rest.
    engine->frame(0.1f);
    EXPECT_EQ(copies().size(), 1u);
    EXPECT_EQ(spawner->timer, 0.0f);
}

TEST_F(SpawnerTest, KeepsAtMostItsCopiesOutAndMakesANewOneWhenOneGoes) {
    spawner->maxCopies = 3;
    engine->runFor(3.05f);
    ASSERT_EQ(copies().size(), 3u) << "six intervals, three copies";
    engine->DestroyImmediate(copies()[0]->gameObject());  // collected and gone
    // The next copy is due at 3.5 s and the clock reaches 3.55 s, so the freed place is filled
    // once.
    engine->runFor(0.5f);
    EXPECT_EQ(copies().size(), 3u);
}

TEST_F(SpawnerTest, TakesBackACopyThatFellOffTheTrackAndPutsItBackAtRest) {
    kiln::SceneObject& prototype = spawner->spawnTemplate->object();
    // Added to the prototype before the first copy is due, so that the copies fall too.
    prototype.addComponent<kiln::Rigidbody>();  // falls: there is no ground under the spawner
    prototype.addComponent<kiln::BoxCollider>().setSize({0.2f, 0.2f, 0.2f});
    spawner->yLimit = 1.0f;  // 2 m below the spawner: 0.64 s of falling
    spawner->randomRange = 0.0f;
    engine->runFor(0.55f);
    ASSERT_EQ(copies().size(), 1u);
    kiln::SceneObject& first = copies()[0]->gameObject();
    // The first copy, made at 0.5 s, passes the limit at about 1.14 s; at 1.3 s it is off, while
    // the second, made at 1.0 s, is still above the limit.
    engine->runFor(0.75f);
    EXPECT_FALSE(first.activeSelf()) << "switched off once below the limit";
    engine->runFor(0.25f);  // the copy due at 1.5 s is the fallen one, put back
    ASSERT_TRUE(first.activeSelf());
    EXPECT_EQ(copies().size(), 2u) << "the first, back, and the second, still falling";
    // Falling again from rest for a few frames, not at the speed it fell off with.
    EXPECT_LT(glm::distance(first.node().position(), glm::vec3(2, 3, 4)), 0.2f);
    // Put back at 1.5 s and looked at by 1.55 s, it has gained about 0.5 m/s; it had passed the
    // limit at over 6 m/s, so a kept velocity would show.
    EXPECT_LT(glm::length(first.getComponent<kiln::Rigidbody>()->velocity()), 1.5f);
}

}  // namespace
