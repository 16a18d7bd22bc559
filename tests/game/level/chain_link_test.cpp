/*
 * Hangs a chain of four hinged links and checks what sets it loose. A glass ball that touches a
 * link has the parent kick every active link with the same impulse and move it to another layer,
 * while a coloured ball changes nothing. The tests reach this by rolling a ball into the chain, by
 * calling KillAllChains directly, or through OnBallTouched, which kicks once per pass. Gravity is
 * off for the links, so they hang still until something pushes them.
 */
#include "game/level/chain_link.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/level/chain_parent.h"
#include "kiln/base/log.h"
#include "kiln/physics/hinge_joint.h"
#include "physics_step_fixture.h"

namespace {

// Turns an impulse into the speed to expect: 4 upward on 0.5 kg is 8 m/s, and 1 sideways is 2 m/s.
constexpr float kLinkMass = 0.5f;

// A chain hung across the track: three links in a row under the parent, the last one holding a
// fourth below it, each hinged to the link above (the first to the world).
class ChainLinkTest : public orbel_test::PhysicsStepFixture {
protected:
    void SetUp() override {
        PhysicsStepFixture::SetUp();
        kiln::SceneObject& root = engine->createObject("Chain");
        root.setActive(false);
        chain = &root.addComponent<ChainParent>();
        root.node().setPosition({0, 3, 0});
        for (int i = 0; i < 4; ++i) {
            // Link 3 goes under link 2 and the others under the root, so the listing has to look
            // deeper than the direct children.
            kiln::SceneNode* parent = i == 3 ? &links.back()->node() : &root.node();
            kiln::SceneObject& link = engine->createObject("Link " + std::to_string(i), parent);
            link.node().setPosition({0, 2.5f - 0.6f * i, 0});
            auto& body = link.addComponent<kiln::Rigidbody>();
            body.setMass(kLinkMass);
            body.setUseGravity(false);
            addBox(link, {0.2f, 0.5f, 0.2f}, true);  // the link makes it solid
            auto& hinge = link.addComponent<kiln::HingeJoint>();
            // Half of the 0.6 m between two centres, which puts the hinge midway between a link
            // and the one above.
            hinge.setAnchor({0, 0.3f, 0});
            // The helper is named with its class because the local variable body hides it here.
            // Link 0 gets no connected body and so hangs from the world.
            if (i > 0) hinge.setConnectedBody(&PhysicsStepFixture::body(*links.back()));
            links.push_back(&link.addComponent<ChainLink>());
        }
        chain->GetAllChains();
        root.setActive(true);
        engine->frame();
    }
    static kiln::HingeJoint& hinge(ChainLink& link) {
        return *link.gameObject().getComponent<kiln::HingeJoint>();
    }
    static kiln::Rigidbody& body(kiln::Component& link) { return PhysicsStepFixture::body(link); }

    ChainParent* chain = nullptr;
    std::vector<ChainLink*> links;
};

TEST_F(ChainLinkTest, GetAllChainsListsEveryLinkBelowTheParentInHierarchyOrder) {
    // Link 3 hangs below link 2, so this switches both off.
    links[2]->gameObject().setActive(false);
    chain->allChains.clear();
    // A leftover entry that would make five, or spoil the order, if the new list were added to the
    // old one.
    chain->allChains.emplace_back(links[1]);
    chain->GetAllChains();
    ASSERT_EQ(chain->allChains.size(), 4u) << "the old list is replaced; off links are listed";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(chain->allChains[i].get(), links[i]);
}

TEST_F(ChainLinkTest, TheGlassBallTouchingOneLinkKicksEveryLinkOfTheChain) {
    for (ChainLink* link : links) {
        EXPECT_FALSE(link->gameObject().getComponent<kiln::Collider>()->isTrigger());
    }
    OrbelController& ball = makeGlassBall({-3.0f, 2.5f - 0.6f, 0});  // level with link 1
    body(ball).setVelocity({6, 0, 0});
    kiln::LogCapture capture;
    // Stops in the frame of the hit, so the speeds are read before the hinges and further contacts
    // can change them much.
    for (int i = 0; i < 60 && capture.count("HIT!!!!!!!!!!!!!!!!") == 0; ++i) engine->frame();
    EXPECT_EQ(capture.count("HIT!!!!!!!!!!!!!!!!"), 1u);
    for (ChainLink* link : links) {
        EXPECT_EQ(link->gameObject().layer(), layer("Balls")) << link->gameObject().name();
        EXPECT_GT(body(*link).velocity().y, 1.0f) << link->gameObject().name() << " kicked up";
    }
    EXPECT_EQ(hinge(*links[1]).connectedBody(), nullptr) << "the touched link hangs on the world";
    EXPECT_EQ(hinge(*links[2]).connectedBody(), &body(*links[1])) << "the others stay joined";
    EXPECT_EQ(hinge(*links[3]).connectedBody(), &body(*links[2]));
}

TEST_F(ChainLinkTest, AColouredBallTouchingALinkLeavesTheChainHanging) {
    ColorfulBall& ball = makeColouredBall({-2.0f, 2.5f, 0});
    body(ball).setVelocity({6, 0, 0});
    engine->runFrames(40);
    // A kicked link moves to the Balls layer, so one still on Default was not kicked.
    for (ChainLink* link : links) EXPECT_EQ(link->gameObject().layer(), layer("Default"));
}

TEST_F(ChainLinkTest, EveryKickIsTheSameImpulseAtAFixedWorldPointAgainAndAgain) {
    links[0]->gameObject().setActive(false);  // a switched-off link is passed over
    for (int kick = 0; kick < 2; ++kick) {
        std::vector<glm::vec3> before, spinBefore;
        for (ChainLink* link : links) {
            before.push_back(body(*link).velocity());
            spinBefore.push_back(body(*link).angularVelocity());
        }
        chain->KillAllChains();
        for (std::size_t i = 1; i < links.size(); ++i) {
            // Read straight after the call with no frame between, so the difference is the impulse
            // alone, without hinge forces.
            const glm::vec3 change = body(*links[i]).velocity() - before[i];
            EXPECT_NEAR(change.x, 1.0f / kLinkMass, 1e-3f) << "kick " << kick << ", link " << i;
            EXPECT_NEAR(change.y, 4.0f / kLinkMass, 1e-3f);
            EXPECT_NEAR(change.z, 1.0f / kLinkMass, 1e-3f);
            const glm::vec3 spin = body(*links[i]).angularVelocity() - spinBefore[i];
            EXPECT_GT(glm::length(spin), 0.1f) << "pushed off its centre, the link spins";
            EXPECT_LE(glm::length(body(*links[i]).angularVelocity()), 7.0f + 1e-3f)
                << "but no faster than a body may spin";
        }
        // Moves the links between the kicks, so the second one meets them in new places and must
        // still give the same change of speed.
        engine->frame();
    }
}

// The glass ball meets two links in one step: one kick for the pass, not one for each touch, or
// every link would be sped up twice over.
TEST_F(ChainLinkTest, TheBallKicksTheChainOncePerPass) {
    // Links 1 and 2 are centred at 1.9 and 1.3 and are 0.5 m tall, which leaves a gap from 1.55 to
    // 1.65. A ball at 1.6 meets both edges at once.
    const float between = (links[1]->node().position().y + links[2]->node().position().y) / 2;
    OrbelController& ball = makeGlassBall({-1.0f, between, 0});
    body(ball).setVelocity({6, 0, 0});
    kiln::LogCapture capture;
    for (int i = 0; i < 30 && capture.count("HIT!!!!!!!!!!!!!!!!") == 0; ++i) engine->frame();
    ASSERT_EQ(capture.count("HIT!!!!!!!!!!!!!!!!"), 2u) << "both links touched in one step";
    // One kick gives 8 m/s; a kick for each touch would give 16.
    EXPECT_NEAR(body(*links[0]).velocity().y, 4.0f / kLinkMass, 0.5f) << "kicked once";

    // Stops the links, so that any upward speed read below comes from a new kick.
    for (ChainLink* link : links) body(*link).setVelocity({0, 0, 0});
    engine->runFor(0.5f);
    chain->OnBallTouched();  // the same pass
    EXPECT_LT(std::abs(body(*links[0]).velocity().y), 1.0f);
    // Makes two seconds since the kick in all, by which time a touch counts as a new pass; half a
    // second was still too soon.
    engine->runFor(1.5f);
    chain->OnBallTouched();  // a pass of its own
    EXPECT_GT(body(*links[0]).velocity().y, 4.0f);
}

}  // namespace
