#include "kiln/core/subscriptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kiln/core/engine.h"
#include "kiln/core/log.h"
#include "kiln/core/type_registry.h"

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

// A component with an event of its own, which others reach through a reference.
class Bell : public Component {
public:
    Event<int> rung;
};

// Hears the bell its designer-set field names, and its own event.
class BellListener : public Component {
public:
    static void describe(TypeBuilder<BellListener>& type) {
        type.field("bell", &BellListener::bell);
    }

    Ref<Bell> bell;
    Event<int> echoed;
    void OnEnable() override { journal.push_back("OnEnable"); }
    void OnRung(int times) { journal.push_back("rung " + std::to_string(times)); }
    void OnEcho(int times) { journal.push_back("echo " + std::to_string(times)); }

private:
    Subscriptions m_subscriptions{this,
                                  {
                                      {&BellListener::bell, &Bell::rung, &BellListener::OnRung},
                                      {&BellListener::echoed, &BellListener::OnEcho},
                                  }};
};

// Holds the links of another component's methods, for as long as it says.
class Holder : public Component {
public:
    TargetSubscriptions links{{Events::scored, &Listener::OnScored},
                              {Events::reset, &Listener::OnReset}};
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

TEST_F(SubscriptionsTest, ALinkThroughAReferenceStaysWithTheObjectItWasMadeTo) {
    Bell& first = engine.createObject("first").addComponent<Bell>();
    Bell& second = engine.createObject("second").addComponent<Bell>();
    SceneObject& object = engine.createObject("listener");
    object.setActive(false);
    BellListener& listener = object.addComponent<BellListener>();
    listener.bell = Ref<Bell>(&first);
    object.setActive(true);

    first.rung.raise(1);
    listener.echoed.raise(2);
    listener.bell = Ref<Bell>(&second);  // changed while linked: the link stays with `first`
    first.rung.raise(3);
    second.rung.raise(4);
    object.setActive(false);
    first.rung.raise(5);
    listener.echoed.raise(6);

    EXPECT_THAT(journal, ElementsAre("OnEnable", "rung 1", "echo 2", "rung 3"));
    EXPECT_EQ(first.rung.size(), 0u);
    EXPECT_EQ(second.rung.size(), 0u);
    EXPECT_EQ(listener.echoed.size(), 0u);
}

TEST_F(SubscriptionsTest, AnEmptyReferenceFailsAsInOnEnableWhichStillRuns) {
    TypeRegistry::global().add<BellListener>("BellListener");
    LogCapture capture;
    SceneObject& object = engine.createObject("listener");
    object.addComponent<BellListener>();
    EXPECT_EQ(capture.countLevel(LogLevel::Error), 1u) << ::testing::PrintToString(capture.texts());
    EXPECT_EQ(capture.countContaining("field 'bell'"), 1u)
        << ::testing::PrintToString(capture.texts());
    EXPECT_THAT(journal, ElementsAre("OnEnable"));
    object.setActive(false);
    EXPECT_EQ(capture.countLevel(LogLevel::Error), 1u) << "nothing to remove, nothing to report";
}

TEST_F(SubscriptionsTest, AReferencedObjectDestroyedWhileLinkedIsLeftAlone) {
    Bell& bell = engine.createObject("bell").addComponent<Bell>();
    SceneObject& object = engine.createObject("listener");
    object.setActive(false);
    object.addComponent<BellListener>().bell = Ref<Bell>(&bell);
    object.setActive(true);
    engine.DestroyImmediate(bell.gameObject());
    LogCapture capture;
    object.setActive(false);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(SubscriptionsTest, TargetLinksLastFromLinkUntilUnlinkOrTheHoldersEnd) {
    Listener& target = engine.createObject("target").addComponent<Listener>();
    Listener& other = engine.createObject("other").addComponent<Listener>();
    other.tag = "o";
    SceneObject& holderObject = engine.createObject("holder");
    Holder& holder = holderObject.addComponent<Holder>();
    journal.clear();

    holder.links.link(target);
    Events::scored.raise(1);   // the target's own link, the other's, then the held one
    holder.links.link(other);  // the target's held link goes
    Events::scored.raise(2);
    holder.links.unlink();
    Events::scored.raise(3);
    holder.links.link(target);
    engine.Destroy(holderObject);
    engine.frame();  // the holder is gone, and its links with it
    Events::reset.raise();

    EXPECT_THAT(journal,
                ElementsAre("l.scored 1", "o.scored 1", "l.scored 1", "l.scored 2", "o.scored 2",
                            "o.scored 2", "l.scored 3", "o.scored 3", "l.reset", "o.reset"));
}

TEST_F(SubscriptionsTest, TargetLinksOfADestroyedTargetAreNeitherCalledNorRemovedTwice) {
    Listener& target = engine.createObject("target").addComponent<Listener>();
    Holder& holder = engine.createObject("holder").addComponent<Holder>();
    holder.links.link(target);
    engine.DestroyImmediate(target.gameObject());
    journal.clear();
    Events::scored.raise(1);
    holder.links.unlink();
    EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace kiln::testing
