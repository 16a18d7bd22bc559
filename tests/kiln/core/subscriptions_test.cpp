#include "kiln/core/subscriptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kiln/core/engine.h"

namespace kiln::testing {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> journal;

struct Events {
    static inline Event<int> scored;
    static inline Event<> reset;
};

// Listens through one Subscriptions member and journals what it hears, and its own OnEnable
// and OnDisable, so the order of the links against those callbacks shows.
class Listener : public Component {
public:
    std::string tag = "l";
    void OnEnable() override {
        journal.push_back(tag + ".OnEnable scored=" + std::to_string(Events::scored.size()));
    }
    void OnDisable() override {
        journal.push_back(tag + ".OnDisable scored=" + std::to_string(Events::scored.size()));
    }
    void OnScored(int points) { journal.push_back(tag + ".scored " + std::to_string(points)); }
    void OnReset() { journal.push_back(tag + ".reset"); }

private:
    Subscriptions m_subscriptions{this,
                                  {
                                      {Events::scored, &Listener::OnScored},
                                      {Events::reset, &Listener::OnReset},
                                  }};
};

// Destroys the other listener when it hears a score, before that listener's turn.
class Destroyer : public Component {
public:
    Listener* victim = nullptr;
    void OnScored(int) {
        journal.push_back("destroyer.scored");
        kiln::engine().DestroyImmediate(victim->gameObject());
    }

private:
    Subscriptions m_subscriptions{this, {{Events::scored, &Destroyer::OnScored}}};
};

class SubscriptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        Events::scored.clear();
        Events::reset.clear();
    }
    Engine engine;
};

TEST_F(SubscriptionsTest, LinksFollowEnableAndDisableAroundTheComponentsOwnCallbacks) {
    SceneObject& object = engine.createObject("listener");
    Listener& listener = object.addComponent<Listener>();
    // Already linked when OnEnable runs, still linked when OnDisable runs.
    EXPECT_THAT(journal, ElementsAre("l.OnEnable scored=1"));

    Events::scored.raise(3);
    Events::reset.raise();
    listener.setEnabled(false);
    Events::scored.raise(4);
    EXPECT_EQ(Events::scored.size(), 0u);
    listener.setEnabled(true);
    Events::scored.raise(5);
    object.setActive(false);
    Events::reset.raise();

    EXPECT_THAT(journal,
                ElementsAre("l.OnEnable scored=1", "l.scored 3", "l.reset", "l.OnDisable scored=1",
                            "l.OnEnable scored=1", "l.scored 5", "l.OnDisable scored=1"));
}

TEST_F(SubscriptionsTest, ADestroyedListenerLeavesNoLinkBehind) {
    SceneObject& object = engine.createObject("listener");
    object.addComponent<Listener>();
    engine.Destroy(object);
    engine.frame();
    EXPECT_EQ(Events::scored.size(), 0u);
    EXPECT_EQ(Events::reset.size(), 0u);
}

TEST_F(SubscriptionsTest, AListenerDestroyedMidRaiseIsNotCalledAndLeavesNoLink) {
    Destroyer& destroyer = engine.createObject("destroyer").addComponent<Destroyer>();
    Listener& victim = engine.createObject("victim").addComponent<Listener>();
    destroyer.victim = &victim;
    journal.clear();

    Events::scored.raise(1);
    EXPECT_THAT(journal, ElementsAre("destroyer.scored", "l.OnDisable scored=2"));
    EXPECT_EQ(Events::scored.size(), 1u) << "only the destroyer is still linked";
    EXPECT_EQ(Events::reset.size(), 0u);
}

}  // namespace
}  // namespace kiln::testing
