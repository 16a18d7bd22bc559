// The bookkeeping that turns manifold notices into enter and exit reports.
#include "kiln/physics/contact_tracker.h"

#include <gtest/gtest.h>

#include <map>

namespace kiln {
namespace {

using Change = ContactTracker::Change;

// Stands in for the physics world: incarnation maps a collider's slot to its current number, and a
// test changes that number to show that the slot has moved on.
class Tracker : public ::testing::Test {
protected:
    // Each call closes one step. The tracker asks for the current incarnations through the lambda
    // and can so tell which pairs are out of date.
    std::vector<ContactTracker::Report> finish() {
        std::vector<ContactTracker::Report> out;
        tracker.finish([this](std::uint32_t slot) { return incarnation[slot]; }, out);
        return out;
    }
    ContactTracker::Party party(std::uint32_t slot) { return {slot, incarnation[slot]}; }
    // Built from the incarnations at the time of the call, so the key of an old pair must be taken
    // before its number changes.
    std::uint64_t pair(std::uint32_t a, std::uint32_t b) {
        return ContactTracker::key(incarnation[a], incarnation[b]);
    }

    ContactTracker tracker;
    std::map<std::uint32_t, std::uint32_t> incarnation{{1, 10}, {2, 20}, {3, 30}};
};

TEST_F(Tracker, ReportsATriggerEnterThenItsExit) {
    tracker.started(party(1), party(2), true);
    auto enter = finish();
    ASSERT_EQ(enter.size(), 1u);
    EXPECT_EQ(enter[0].change, Change::TriggerEnter);
    // A pair that goes on touching is not reported again.
    EXPECT_TRUE(finish().empty());
    tracker.ended(pair(1, 2));
    auto exit = finish();
    ASSERT_EQ(exit.size(), 1u);
    EXPECT_EQ(exit[0].change, Change::TriggerExit);
    EXPECT_EQ(tracker.pairCount(), 0u);
}

TEST_F(Tracker, SolidPairsReportOnlyTheirEnter) {
    tracker.started(party(1), party(2), false);
    ASSERT_EQ(finish().size(), 1u);
    tracker.ended(pair(1, 2));
    // Solid pairs end silently, unlike triggers.
    EXPECT_TRUE(finish().empty());
}

TEST_F(Tracker, ASolidPairTouchingAgainWithinItsGraceIsTheSameContact) {
    tracker.started(party(1), party(2), false);
    ASSERT_EQ(finish().size(), 1u);
    tracker.ended(pair(1, 2));
    for (int step = 0; step < ContactTracker::kSolidGrace; ++step) EXPECT_TRUE(finish().empty());
    tracker.started(party(1), party(2), false);
    EXPECT_TRUE(finish().empty()) << "a bounce within the grace is no new enter";
    // Apart for longer than the grace, the next touch is a new contact.
    tracker.ended(pair(1, 2));
    // The <= makes one more step than the grace, and that step drops the pair.
    for (int step = 0; step <= ContactTracker::kSolidGrace; ++step) finish();
    EXPECT_EQ(tracker.pairCount(), 0u);
    tracker.started(party(1), party(2), false);
    auto again = finish();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].change, Change::CollisionEnter);
}

TEST_F(Tracker, APairTouchesWhileAnyOfItsManifoldsHasPoints) {
    tracker.started(party(1), party(2), true);
    // The second manifold names the parties the other way round and still counts towards the same
    // pair, so it takes two ends to separate them.
    tracker.started(party(2), party(1), true);
    EXPECT_EQ(finish().size(), 1u);
    tracker.ended(pair(1, 2));
    EXPECT_TRUE(finish().empty());
    tracker.ended(pair(1, 2));
    EXPECT_EQ(finish().size(), 1u);
}

TEST_F(Tracker, ATouchThatEndsWithinTheStepReportsNothing) {
    tracker.started(party(1), party(3), true);
    // Start and end cancel out before finish() looks, so neither an enter nor an exit appears.
    tracker.ended(pair(1, 3));
    EXPECT_TRUE(finish().empty());
}

TEST_F(Tracker, AManifoldReplacedWithinTheStepKeepsThePairQuiet) {
    tracker.started(party(1), party(2), true);
    finish();
    // The pair is briefly without a manifold, but the state is judged at finish(), when it touches
    // again.
    tracker.ended(pair(1, 2));
    tracker.started(party(1), party(2), true);
    EXPECT_TRUE(finish().empty());
}

TEST_F(Tracker, APairWhoseColliderMovedOnIsForgottenWithoutAnExit) {
    tracker.started(party(1), party(2), true);
    finish();
    // Saved now, because after the change below pair(1, 2) would give the key with 21 in place of
    // 20.
    std::uint64_t before = pair(1, 2);
    incarnation[2] = 21;
    tracker.ended(before);
    EXPECT_TRUE(finish().empty());
    EXPECT_EQ(tracker.pairCount(), 0u);
    // Meeting again under the new incarnation is a fresh enter.
    tracker.started(party(1), party(2), true);
    auto again = finish();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].change, Change::TriggerEnter);
}

TEST_F(Tracker, ReportsInTheOrderThePairsChanged) {
    tracker.started(party(1), party(3), true);
    tracker.started(party(1), party(2), false);
    auto out = finish();
    ASSERT_EQ(out.size(), 2u);
    // The order is that of the calls, not of the slots or kinds: slot 3 was started first.
    EXPECT_EQ(out[0].b.collider, 3u);
    EXPECT_EQ(out[1].b.collider, 2u);
}

}  // namespace
}  // namespace kiln
